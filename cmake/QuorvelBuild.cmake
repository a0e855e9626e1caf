# Output layout, warnings, sanitizers and the helpers every folder uses.
include(GNUInstallDirs)

option(QUORVEL_WERROR "Treat warnings as errors" ON)
set(QUORVEL_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")

# The build tree has the shape of an installation.
set(QUORVEL_BIN_DIR bin)
set(QUORVEL_LIB_DIR lib/quorvel)
set(QUORVEL_LIBEXEC_DIR libexec/quorvel)
set(QUORVEL_SHARE_DIR share/quorvel)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${QUORVEL_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${QUORVEL_LIB_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/archive)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib/quorvel;$ORIGIN")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wno-missing-field-initializers
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(QUORVEL_WERROR)
  add_compile_options(-Werror)
endif()
if(QUORVEL_SANITIZE)
  add_compile_options(-fsanitize=${QUORVEL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QUORVEL_SANITIZE})
endif()
add_link_options(-Wl,--as-needed)

find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network DBus Svg Test LinguistTools)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# quorvel_test(NAME SOURCES... LIBS ...): a GoogleTest binary labelled with its top folder under tests/.
function(quorvel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" label "${rel}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label}
    ENVIRONMENT "QUORVEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data\\;QUORVEL_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# quorvel_module_version(TARGET): gives a library or program of ours the version record that the file-version
# reader finds in the file itself.
function(quorvel_module_version target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(QUORVEL_MODULE_FILE_TYPE kFileTypeProgram)
  else()
    set(QUORVEL_MODULE_FILE_TYPE kFileTypeLibrary)
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/ModuleVersion.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
endfunction()
