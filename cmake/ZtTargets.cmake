# One library per folder, one test program per folder that has tests.
#
#   zt_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#   zt_tests(<name> SOURCES ... DEPS ... [THREADED])
#     THREADED: the program tests code that runs on several threads; CI
#     runs it again under ThreadSanitizer.
#   zt_benchmark(<name> SOURCES ... DEPS ...)
#   zt_module(<name> SOURCES ... LIBS ... FOR <library>)
#     an outside library behind a shared module that <library> loads on
#     first use (zt::ModuleSymbol): built beside the program, installed
#     with it
#   zt_own_headers(<target>)
#     a target made with add_library or add_executable sees its own
#     folder's headers (the zt_ functions do this themselves)
#
# Headers are included from the top of the tree ("platform/core/text.h"),
# but each folder exposes only itself: its include root is a folder in the
# build tree (zt-include/platform.core/ for platform/core) holding a link
# named like the folder to the source folder.  A library's root is public, so a target finds
# "controls/speech/voice.h" only when it links zt_speech, directly or
# through a library's public dependencies: the CMake dependencies are the
# only road sideways.  scripts/check-layers checks the directions.
#
# Build means, for CI's two cores and cold cache:
#   ZT_UNITY_BUILD   libraries and test programs compile as unity batches
#                    of ZT_UNITY_BATCH files (a file that cannot share a
#                    batch sets SKIP_UNITY_BUILD_INCLUSION)
#   one precompiled header (GoogleTest, common standard headers) shared by
#                    every test program, whose own code compiles at -O0
#                    (ZT_TEST_OPTIMISE)
#   the mold linker, else lld

option(ZT_UNITY_BUILD "Compile libraries and test programs in unity batches" ON)
set(ZT_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")

# The fastest linker there is: mold, else lld, else the compiler's own.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX -fuse-ld=${linker} ZT_LINKER_${linker})
  if(ZT_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# The test programs' own code is not optimised: most of it is the test
# macros, which compile in half the time at -O0 and run as fast, since the
# work is in the libraries under test, which keep their own level.
set(ZT_TEST_OPTIMISE $<$<CONFIG:Release>:-O0> CACHE STRING
    "Optimisation of the test programs' own code")

# A module resolves every symbol from its own libraries (--no-undefined),
# except under clang's sanitizers, the fuzz build's included: clang links
# the sanitizer's runtime into programs only, and a module finds it in the
# program that loads it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (ZT_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize="))
  set(ZT_MODULE_LINK_OPTIONS "")
else()
  set(ZT_MODULE_LINK_OPTIONS -Wl,--no-undefined)
endif()

# A module lies beside the program (build/app, installed: the program
# folder), links with no undefined symbol and hidden visibility, and knows
# nothing of the program's libraries.  The library that loads it depends on
# it, so building that library's users builds it.
function(zt_module name)
  cmake_parse_arguments(ARG "" "FOR" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  zt_own_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE ${ZT_MODULE_LINK_OPTIONS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/app"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_FOR)
    add_dependencies(${ARG_FOR} ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZT_MODULES ${name})
endfunction()

# One precompiled header for every test program: GoogleTest and the
# standard headers most tests use.  The test programs compile alike (all
# with -fPIC, which Qt asks of those that link it), so they share it
# instead of each building its own.
set(ZT_TEST_PCH_HEADERS
  <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <string> <string_view> <thread> <vector>)

# The include root of the folder of the calling CMakeLists.txt.
function(zt_folder_root out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "." key "${rel}")
  set(root ${PROJECT_BINARY_DIR}/zt-include/${key})
  if(NOT IS_SYMLINK ${root}/${rel})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

function(zt_own_headers target)
  zt_folder_root(root)
  target_include_directories(${target} PRIVATE ${root})
endfunction()

function(zt_build_means target)
  if(ZT_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${ZT_UNITY_BATCH})
    # A batch includes its .cpp files, which GCC then takes for headers
    # when a class of one uses a type of its anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # The batches are made once the folder has added every source (and
    # perhaps turned the batches off again).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zt_unity_batches ${target})")
  endif()
endfunction()

# Unity batches of our own.  CMake's batch includes each file by its
# absolute path, so the same batch in a clone in another folder is another
# file to the compiler cache, which then misses every batch.  Ours include
# a file by its path from the top of the tree ("app/core/users.cpp"),
# found through the target's own include root, so every clone compiles the
# same text.  A file outside the target's folder, or one that cannot share
# a batch (SKIP_UNITY_BUILD_INCLUSION, flags of its own, generated)
# compiles on its own, as with CMake's batches.
function(zt_unity_batches target)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(binary ${target} BINARY_DIR)
  set(kept "")
  set(batch "")
  set(count 0)
  set(index 0)
  set(out ${binary}/zt-unity/${target})
  set(seen "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    if(path IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${path})
    cmake_path(IS_PREFIX dir "${path}" NORMALIZE inside)
    set(alone TRUE)
    if(inside AND path MATCHES "\\.cpp$")
      set(alone FALSE)
      foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_OPTIONS
                       COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value ${path} ${property})
        if(value)
          set(alone TRUE)
        endif()
      endforeach()
    endif()
    if(alone)
      list(APPEND kept ${source})
      continue()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
    string(APPEND batch "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      file(CONFIGURE OUTPUT ${out}/unity_${index}.cpp CONTENT "${batch}" @ONLY)
      list(APPEND kept ${out}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(batch "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    file(CONFIGURE OUTPUT ${out}/unity_${index}.cpp CONTENT "${batch}" @ONLY)
    list(APPEND kept ${out}/unity_${index}.cpp)
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

function(zt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zt_folder_root(root)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  zt_build_means(${name})
endfunction()

function(zt_tests name)
  if(NOT ZT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "THREADED" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zt_own_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zt_testmain GTest::gtest GTest::gmock)
  if(NOT TARGET zt_test_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/zt-pch/testpch.cpp
         CONTENT "// The translation unit that carries the test programs' header.\n")
    add_library(zt_test_pch OBJECT ${PROJECT_BINARY_DIR}/zt-pch/testpch.cpp)
    target_link_libraries(zt_test_pch PRIVATE GTest::gtest)
    target_compile_options(zt_test_pch PRIVATE -fPIC ${ZT_TEST_OPTIMISE})
    target_precompile_headers(zt_test_pch PRIVATE ${ZT_TEST_PCH_HEADERS})
  endif()
  target_precompile_headers(${name} REUSE_FROM zt_test_pch)
  target_compile_options(${name} PRIVATE -fPIC ${ZT_TEST_OPTIMISE})
  zt_build_means(${name})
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
  zt_own_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

function(zt_benchmark name)
  if(NOT ZT_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zt_own_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zt_testing benchmark::benchmark)
endfunction()
