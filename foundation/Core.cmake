# Settings, log, error report, files, text, processes and power.
target_sources(QuorvelFoundation PRIVATE
  CommandLine.cpp
  ErrorReport.cpp
  ExternalProcess.cpp
  FileChecks.cpp
  FileListing.cpp
  FileNames.cpp
  FileSearch.cpp
  Log.cpp
  MainFormLink.cpp
  Paths.cpp
  PowerActions.cpp
  Priorities.cpp
  ProgramFolders.cpp
  ProgramSettings.cpp
  SettingsKeys.cpp
  SettingsStore.cpp
  StaleTemporaries.cpp
  SystemInfo.cpp
  TextUtils.cpp
  UserQuestions.cpp
)
target_link_libraries(QuorvelFoundation PUBLIC Qt6::DBus)

target_sources(QuorvelFoundationUi PRIVATE
  ui/DesktopActions.cpp
)
