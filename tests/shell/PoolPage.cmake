# The audio pool page through the main window: adding, moving, removing, a batch to MP3 files, and the
# queue file left by an earlier run.
quorvel_test(PoolPageTests
  SOURCES PoolPageTest.cpp
  LIBS QuorvelShell Qt6::Test)
target_include_directories(PoolPageTests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(PoolPageTests lame_enc)

# Pictures of the page for a person to look at; not a test.
add_executable(PoolPageScreenshots PoolPageScreenshots.cpp)
target_link_libraries(PoolPageScreenshots PRIVATE QuorvelShell)
target_include_directories(PoolPageScreenshots PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(PoolPageScreenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
