# The program's start, main window and shut-down.
quorvel_test(MainWindowTests SOURCES MainWindowTest.cpp MainWindowViewTest.cpp LIBS QuorvelShell Qt6::Test)

quorvel_test(MainProgramTests SOURCES MainProgramTest.cpp LIBS QuorvelFoundation QuorvelPlatformDesktop)
target_include_directories(MainProgramTests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
add_dependencies(MainProgramTests Quorvel)

# The first run once per locale; the locale must be in place when the program starts.
add_executable(MainFirstRunTests MainFirstRunTest.cpp)
target_link_libraries(MainFirstRunTests PRIVATE GTest::gtest GTest::gtest_main QuorvelShell)
set_target_properties(MainFirstRunTests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
foreach(run "English;en_US.UTF-8;1" "Spanish;es_ES.UTF-8;0")
  list(GET run 0 language)
  list(GET run 1 locale)
  list(GET run 2 index)
  add_test(NAME MainFirstRun.${language} COMMAND MainFirstRunTests)
  set_tests_properties(MainFirstRun.${language} PROPERTIES LABELS shell
    ENVIRONMENT "LC_ALL=${locale};LANG=${locale};LANGUAGE=;QUORVEL_EXPECT_LANGUAGE=${index}")
endforeach()

# Pictures of the main window's pages for a person to look at; not a test.
add_executable(MainWindowScreenshots MainWindowScreenshots.cpp)
target_link_libraries(MainWindowScreenshots PRIVATE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelShell QuorvelTestSupport)
set_target_properties(MainWindowScreenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
add_dependencies(MainWindowScreenshots wnaspi32)

# The queue file's owner: the start-up and shut-down steps in a harness, run as an ordinary user and beside a
# running program.
add_executable(QueueStartProgram QueueStartProgram.cpp)
target_link_libraries(QueueStartProgram PRIVATE QuorvelShell)
set_target_properties(QueueStartProgram PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
quorvel_test(QueueOwnerTests SOURCES QueueOwnerTest.cpp LIBS QuorvelShell QuorvelPlatformDesktop)
add_dependencies(QueueOwnerTests Quorvel QueueStartProgram)

# The windows' frames under a window manager on a virtual screen; they skip without one.
add_executable(WindowFrameTests WindowFramesTest.cpp)
target_link_libraries(WindowFrameTests PRIVATE GTest::gtest QuorvelShell)
set_target_properties(WindowFrameTests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
include(GoogleTest)
gtest_discover_tests(WindowFrameTests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS shell)
