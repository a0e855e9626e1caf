# Journeys through the real main window over an image drive, a loopback CDDB server and the MP3 encoder,
# judged by ffprobe and mutagen.
quorvel_test(JourneyTests
  SOURCES JourneyCdTest.cpp JourneyQueueTest.cpp JourneyTagEditorTest.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelShell QuorvelTestSupport QuorvelCddbTestServer Qt6::Test)
add_dependencies(JourneyTests wnaspi32 lame_enc)

# The first run once per locale; the locale must be in place when the program starts.
add_executable(JourneyFirstRunTests JourneyFirstRunTest.cpp)
target_link_libraries(JourneyFirstRunTests PRIVATE GTest::gtest GTest::gtest_main
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelShell QuorvelTestSupport Qt6::Test)
set_target_properties(JourneyFirstRunTests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
foreach(run "English;en_US.UTF-8;1" "Spanish;es_ES.UTF-8;0")
  list(GET run 0 language)
  list(GET run 1 locale)
  list(GET run 2 index)
  add_test(NAME JourneyFirstRun.${language} COMMAND JourneyFirstRunTests)
  set_tests_properties(JourneyFirstRun.${language} PROPERTIES LABELS shell
    ENVIRONMENT "LC_ALL=${locale};LANG=${locale};LANGUAGE=;QUORVEL_EXPECT_LANGUAGE=${index}")
endforeach()
# The pages' buttons come from the controls library, as in the program.
if(TARGET KorvaneControls)
  add_dependencies(JourneyTests KorvaneControls)
  add_dependencies(JourneyFirstRunTests KorvaneControls)
endif()
