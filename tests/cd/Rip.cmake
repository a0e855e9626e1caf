# The rip driver and the audio pool over the test drives; the MP3 and Ogg Vorbis files they make are judged
# by ffprobe, ogginfo and mutagen.
quorvel_test(RipTests
  SOURCES RipTrackTest.cpp RipEncodeTest.cpp PoolRunnerTest.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelCd QuorvelTestSupport)
add_dependencies(RipTests wnaspi32 lame_enc vorb_enc)

quorvel_test(PoolTests SOURCES PoolQueueTest.cpp OnTheFlySettingsTest.cpp LIBS QuorvelCd)

# The batch the crash test kills and starts again.
add_executable(RipBatchProgram RipBatchProgram.cpp)
target_link_libraries(RipBatchProgram PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelCd QuorvelTestSupport)
set_target_properties(RipBatchProgram PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
quorvel_test(PoolCrashTests SOURCES PoolCrashTest.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelCd QuorvelTestSupport)
target_compile_definitions(PoolCrashTests PRIVATE RIP_BATCH_PROGRAM="$<TARGET_FILE:RipBatchProgram>")
add_dependencies(PoolCrashTests RipBatchProgram wnaspi32 lame_enc)

quorvel_test(RipWindowTests SOURCES RipProgressWindowTest.cpp LIBS QuorvelRipUi)
