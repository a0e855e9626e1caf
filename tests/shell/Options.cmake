# The options dialog and its encoder pages, over image drives and the encoder companions of the build tree. The
# native code is taken in whole for the gateway's test hooks, so every test starts with fresh drives.
quorvel_test(OptionsTests
  SOURCES OptionsDialogTest.cpp OptionsRulesTest.cpp OptionsEncoderTest.cpp
  LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,KorvaneACMCore>" QuorvelShell QuorvelTestSupport Qt6::Test)
foreach(companion wnaspi32 lame_enc bladeenc vorb_enc wmaudsdk msacm32 xingmp3 l3enc mp3enc mp4)
  if(TARGET ${companion})
    add_dependencies(OptionsTests ${companion})
  endif()
endforeach()

# Pictures of every options page in both languages, for a person to look at; not a test.
add_executable(OptionsScreenshots OptionsScreenshots.cpp)
target_link_libraries(OptionsScreenshots PRIVATE QuorvelShell)
set_target_properties(OptionsScreenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
foreach(companion KorvaneControls wnaspi32 lame_enc bladeenc vorb_enc wmaudsdk msacm32 xingmp3 l3enc mp3enc mp4)
  if(TARGET ${companion})
    add_dependencies(OptionsScreenshots ${companion})
  endif()
endforeach()
