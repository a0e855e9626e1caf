# Settings, log and error report, files and paths, texts, processes and power.
quorvel_test(FoundationCoreTests
  SOURCES SettingsTest.cpp LogTest.cpp FilesTest.cpp TextTest.cpp ProcessTest.cpp PowerTest.cpp
  LIBS QuorvelFoundation)
add_dependencies(FoundationCoreTests quorvel-capture)
