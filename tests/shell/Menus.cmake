# The main window's menus and commands, and the desktop switches the program turns (against mocks only).
quorvel_test(MenuTests SOURCES MenuCommandsTest.cpp MenuDesktopTest.cpp LIBS QuorvelShell QuorvelTestSupport Qt6::Test)
set_target_properties(MenuTests PROPERTIES AUTOMOC ON)

# Pictures of the window with its menus open, for a person to look at; not a test.
add_executable(MenuScreenshots MenuScreenshots.cpp)
target_link_libraries(MenuScreenshots PRIVATE QuorvelShell)
set_target_properties(MenuScreenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
