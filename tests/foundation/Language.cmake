quorvel_test(LanguageTests
  SOURCES TextsTest.cpp LanguageFileTest.cpp LanguagesTest.cpp
  LIBS QuorvelFoundationUi)
quorvel_test(LanguageUiTests
  SOURCES ApplyLanguageTest.cpp NotifyBoxTest.cpp TrayIconTest.cpp
  LIBS QuorvelFoundationUi)
