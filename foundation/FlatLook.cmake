# The flat look of controls, painted from window messages that reach it through the native library's hooks.
target_sources(QuorvelFoundationUi PRIVATE
  ui/FlatLook.cpp
  ui/FlatLookDrawing.cpp
  ui/WindowDrawing.cpp
  ui/WindowMessageFilter.cpp
)
target_link_libraries(QuorvelFoundationUi PUBLIC KorvaneACM)
