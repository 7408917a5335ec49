# One helper per kind of target. Every target gets the same warning list and, when asked for,
# the sanitizers. Code of the system's own (OptTopic) and its tests pass GBK so that narrow
# literals are GBK bytes, as the module's strings are at run time.
#
#   tabrix_library(NAME SOURCES src... [DEPS target...] [SHARED] [GBK])
#   tabrix_executable(NAME SOURCES src... [DEPS target...] [GBK])
#   tabrix_test(NAME SOURCES src... [DEPS target...] [GBK] [RESOURCE_LOCK lock...])
#                                                              GoogleTest binary under CTest;
#                                                              tests sharing a lock never run at once
#   tabrix_fuzzer(NAME SOURCES src... [DEPS target...])       only with BUILD_FUZZERS
#   tabrix_benchmark(NAME SOURCES src... [DEPS target...])     Google Benchmark, not run by ctest

find_package(GTest REQUIRED)
include(GoogleTest)

set(TABRIX_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unknown-pragmas)
# GCC 12 reports impossible overlaps inside std::string at -O2 (its bug 105329); the warning says
# nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TABRIX_WARNINGS -Wno-restrict)
endif()
if(TABRIX_WERROR)
  list(APPEND TABRIX_WARNINGS -Werror)
endif()

if(TABRIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings, include root and dependencies of every target; gbk is true for GBK literals.
function(_tabrix_common target gbk)
  target_compile_options(${target} PRIVATE ${TABRIX_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
  # Only GCC converts narrow literals; clang (used for the fuzz build alone) keeps UTF-8.
  if(gbk AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=GBK)
  endif()
endfunction()

function(tabrix_library name)
  cmake_parse_arguments(ARG "SHARED;GBK" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A layer that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  _tabrix_common(${name} "${ARG_GBK}" ${ARG_DEPS})
endfunction()

function(tabrix_executable name)
  cmake_parse_arguments(ARG "GBK" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _tabrix_common(${name} "${ARG_GBK}" ${ARG_DEPS})
endfunction()

function(tabrix_test name)
  cmake_parse_arguments(ARG "GBK" "" "SOURCES;DEPS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _tabrix_common(${name} "${ARG_GBK}" ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Headless whatever display the developer has: no window of a test ever reaches a screen.
  set(properties ENVIRONMENT "TABRIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;DISPLAY=;WAYLAND_DISPLAY=")
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

function(tabrix_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT BUILD_FUZZERS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  _tabrix_common(${name} FALSE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  # `fuzzers` builds every fuzz target and only what they need.
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()

function(tabrix_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: ${name} is not built")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  _tabrix_common(${name} FALSE ${ARG_DEPS} benchmark::benchmark)
endfunction()
