# The ACM family and its access exports, and the WMA writer family. The companions' interface headers come
# from companions/av; their libraries are loaded by name at run time, never linked.
target_sources(KorvaneACMCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AcmBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcmPlugIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AcmWaveHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmaPlugIn.cpp
)
target_link_libraries(KorvaneACMCore PRIVATE QuorvelAvInterface)
