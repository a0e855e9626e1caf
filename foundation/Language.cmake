# Localisation: the built-in texts, language files, the toolkit's own translations; and, in ui/, relabelling
# of windows, the notification box and the tray.
target_sources(QuorvelFoundation PRIVATE
  Texts.cpp
  Languages.cpp
  LanguageFile.cpp
  LocaleInfo.cpp
  ${PROJECT_SOURCE_DIR}/resources/strings/Texts.qrc
)

target_sources(QuorvelFoundationUi PRIVATE
  ui/ApplyLanguage.cpp
  ui/AskingWindow.cpp
  ui/LanguageSelection.cpp
  ui/MainWindowUi.cpp
  ui/NotifyStyleForm.cpp
  ui/frmNotify.cpp
  ui/ShutdownBoxes.cpp
  ui/TrayIcon.cpp
)
