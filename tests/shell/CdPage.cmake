# The CD ripper page, its CDDB lookups and the tag-defaults dialog over the image drive companion and a
# loopback CDDB server.
quorvel_test(CdPageTests
  SOURCES CdPageTest.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelShell QuorvelTestSupport QuorvelCddbTestServer Qt6::Test)
add_dependencies(CdPageTests wnaspi32)

# Pictures of the page for a person to look at; not a test.
add_executable(CdPageScreenshots CdPageScreenshots.cpp)
target_link_libraries(CdPageScreenshots PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelShell)
set_target_properties(CdPageScreenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
