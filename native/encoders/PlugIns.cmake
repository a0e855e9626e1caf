# The plug-in contract, the Blade, LAME, Ogg Vorbis and Xing families and the GOGO pass-through. The encoder
# libraries are loaded at run time; only their interface headers are shared.
target_sources(KorvaneACMCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BladeConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BladeExports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BladeFamilies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GogoExports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlugInContract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XingPlugIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XingServer.cpp
)
target_link_libraries(KorvaneACMCore PUBLIC QuorvelBladeInterface QuorvelXingInterface)
