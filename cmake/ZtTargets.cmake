# One library per folder, one test program per folder that has tests.
#
#   zt_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#   zt_tests(<name> SOURCES ... DEPS ... [THREADED])
#     THREADED: the program tests code that runs on several threads; CI
#     runs it again under ThreadSanitizer.
#   zt_benchmark(<name> SOURCES ... DEPS ...)
#
# Include paths are rooted at the top of the tree, so headers are included
# as "platform/core/text.h".

function(zt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

function(zt_tests name)
  if(NOT ZT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "THREADED" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zt_testmain GTest::gtest GTest::gmock)
  # GoogleTest's header is the heaviest part of most test files: parsed
  # once per test program.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  # Every test runs with its roots moved into the build tree, never $HOME.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZT_TEST_ROOT=${CMAKE_BINARY_DIR}/test-roots/${name}"
    TIMEOUT 600)
  if(ARG_THREADED)
    set_tests_properties(${name} PROPERTIES LABELS threaded)
  endif()
endfunction()

# A libFuzzer target, built only with -DZT_FUZZ=ON (clang), where every
# library of the tree is built with coverage for it:
#   zt_fuzzer(<name> SOURCES ... DEPS ...)
function(zt_fuzzer name)
  if(NOT ZT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

function(zt_benchmark name)
  if(NOT ZT_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zt_testing benchmark::benchmark)
endfunction()
