quorvel_test(FlatLookTests
  SOURCES FlatLookTest.cpp
  LIBS QuorvelFoundationUi Qt6::Test)
