# Shared compile settings and the rule that keeps the core layers free of Qt.

add_library(kdsp_warnings INTERFACE)
target_compile_options(kdsp_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(KDSP_WARNINGS_AS_ERRORS)
  target_compile_options(kdsp_warnings INTERFACE -Werror)
endif()

if(KDSP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing needs coverage instrumentation in every library the targets link.
if(KDSP_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# toml++, header-only: JSON output of the command line (and TOML files).
find_path(KDSP_TOMLPLUSPLUS_INCLUDE_DIR toml++/toml.h REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(kdsp_toml_include ${KDSP_TOMLPLUSPLUS_INCLUDE_DIR})
if(CMAKE_CROSSCOMPILING)
  # The headers live among the host's own; a cross build must see them
  # alone, not the host's C library beside them.
  set(kdsp_toml_include ${CMAKE_BINARY_DIR}/toml-include)
  file(MAKE_DIRECTORY ${kdsp_toml_include})
  file(CREATE_LINK ${KDSP_TOMLPLUSPLUS_INCLUDE_DIR}/toml++ ${kdsp_toml_include}/toml++ SYMBOLIC)
endif()
add_library(kdsp_toml INTERFACE)
target_include_directories(kdsp_toml SYSTEM INTERFACE ${kdsp_toml_include})
target_compile_definitions(kdsp_toml INTERFACE TOML_HEADER_ONLY=1)

set_property(GLOBAL PROPERTY KDSP_CORE_TARGETS "")

# kdsp_core_library(NAME SOURCES...) declares a library of a core layer.
# Core layers must run without a window; the check below fails the
# configure step if one of them links Qt.
function(kdsp_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE kdsp_warnings)
  set_property(GLOBAL APPEND PROPERTY KDSP_CORE_TARGETS ${name})
endfunction()

function(kdsp_check_core_targets_free_of_qt)
  get_property(targets GLOBAL PROPERTY KDSP_CORE_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
      if(lib MATCHES "Qt")
        message(FATAL_ERROR "core target ${target} links ${lib}; core layers must not use Qt")
      endif()
    endforeach()
  endforeach()
endfunction()

# kdsp_test(NAME SOURCES... LIBS libs...) builds a GoogleTest program and
# registers every case with CTest.
function(kdsp_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main kdsp_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# kdsp_precompile_headers(TARGET HEADERS...) compiles the Qt and library
# headers that every source of TARGET parses once, ahead of its sources.
# Only outside headers belong here: the project's own change too often.
function(kdsp_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  # ccache caches a compile that uses a precompiled header only when told
  # to trust the header's macros and the times of freshly made headers.
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${launcher}")
  endif()
endfunction()

# What the console's widget tests include most.
set(KDSP_QT_WIDGET_HEADERS
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <span>
  <string> <string_view> <vector>
  <QApplication> <QBoxLayout> <QComboBox> <QDialog> <QGridLayout> <QImage>
  <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPushButton>
  <QSettings> <QSlider> <QString> <QStringList> <QTableWidget> <QTemporaryDir>
  <QTimer> <QWidget>)
