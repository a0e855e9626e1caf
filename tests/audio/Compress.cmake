# Compression: the encoder catalogue, every encoder through the driver, the faults that must never cost the
# source, and the compression window. ffprobe, ffmpeg and mutagen judge the outputs.
quorvel_test(CompressTests
  SOURCES
    CompressCommandLineTest.cpp
    CompressEncodersTest.cpp
    CompressFaultsTest.cpp
    CompressWindowTest.cpp
    EncodersCatalogTest.cpp
  LIBS QuorvelAudio QuorvelAudioUi KorvaneACM Qt6::Test)
target_include_directories(CompressTests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/native/include)
# The encoders the driver loads or starts.
add_dependencies(CompressTests KorvaneControls bladeenc lame_enc vorb_enc xingmp3 msacm32 wmaudsdk l3enc mp3enc mp4 quorvel-capture)

# Runs one whole compression job, for the benchmarks: compress-job ENCODER SOURCE DESTINATION-FOLDER.
add_executable(quorvel-compress-job CompressJobTool.cpp)
target_link_libraries(quorvel-compress-job PRIVATE QuorvelAudio KorvaneACM)
set_target_properties(quorvel-compress-job PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
add_dependencies(quorvel-compress-job lame_enc vorb_enc wmaudsdk l3enc mp3enc mp4 quorvel-capture)
add_dependencies(CompressTests quorvel-compress-job)
