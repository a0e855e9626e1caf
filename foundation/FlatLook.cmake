# The flat look of controls, painted from window messages that reach it through the native library's hooks.
target_sources(QuorvelFoundationUi PRIVATE
  ui/FlatLook.cpp
  ui/FlatLookDrawing.cpp
  ui/WindowDrawing.cpp
  ui/WindowMessageFilter.cpp
)
target_link_libraries(QuorvelFoundationUi PUBLIC KorvaneACM)
# Controls of the controls library are recognised by the interface they all share, and not entered.
target_include_directories(QuorvelFoundationUi PRIVATE ${PROJECT_SOURCE_DIR}/controls/include)
