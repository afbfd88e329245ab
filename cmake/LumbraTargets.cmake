# lumbra_warnings(<target>)
#   The warnings our targets compile with: the libraries, the programs,
#   test programs, benchmarks and fuzzers alike.
function(lumbra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# lumbra_library(<name> [UNITY] [ROOMS <folders...>] [DEPS <targets...>]
#                [TEST_DEPS <targets...>] [TEST_SHARDS <n>])
#   A static library from every .cpp/.h in the calling folder and in each of
#   its ROOMS (sub-folders that group the library's classes by what they do).
#   Headers are included by their bare name, whatever room holds them.
#   When tests are on, one test executable <name>_tests from tests/*.cpp and
#   tests/<room>/*.cpp; headers in tests/support are shared by those tests.
#   UNITY compiles the library's sources a few at a time as one (a library
#   whose files clash in one translation unit, through helpers of the same
#   name in anonymous namespaces say, leaves it out).  Test programs are
#   always compiled so: their files share most of their headers, and test
#   helpers therefore have names of their own or live in tests/support
#   (-DLUMBRA_UNITY_BUILD=OFF turns every unity build off).  With -DLUMBRA_PRECOMPILED_HEADERS=ON every library and test
#   executable shares the precompiled Qt, standard library and Google Test
#   headers.
#   CTest runs the test executable whole, in TEST_SHARDS processes (default
#   1) that each run a share of its tests, so that the servers and browsers a
#   test suite starts once serve all of its tests.
function(lumbra_library name)
  cmake_parse_arguments(ARG "UNITY" "TEST_SHARDS" "ROOMS;DEPS;TEST_DEPS" ${ARGN})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(room IN LISTS ARG_ROOMS)
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${room})
  endforeach()
  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return() # the folder's first code has not arrived yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${folders})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  lumbra_warnings(${name})
  lumbra_speed_up(${name} lumbra_pch ${ARG_UNITY})
  if(LUMBRA_BUILD_TESTS)
    set(test_folders ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
    foreach(room IN LISTS ARG_ROOMS)
      list(APPEND test_folders ${CMAKE_CURRENT_SOURCE_DIR}/tests/${room})
    endforeach()
    set(test_sources "")
    foreach(folder IN LISTS test_folders)
      file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
      list(APPEND test_sources ${found})
    endforeach()
    if(test_sources)
      add_executable(${name}_tests ${test_sources})
      target_include_directories(${name}_tests PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
      target_link_libraries(${name}_tests PRIVATE ${name} lumbra_testmain ${ARG_TEST_DEPS})
      target_compile_definitions(${name}_tests PRIVATE
        LUMBRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        LUMBRA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      add_dependencies(${name}_tests program_data)
      lumbra_warnings(${name}_tests)
      lumbra_speed_up(${name}_tests lumbra_test_pch TRUE)
      list(FILTER test_sources INCLUDE REGEX "\\.cpp$")
      list(LENGTH test_sources test_files)
      lumbra_add_test_runs(${name}_tests "${ARG_TEST_SHARDS}" ${test_files})
    endif()
  endif()
endfunction()

# lumbra_speed_up(<target> <pch target> <unity: TRUE or FALSE>)
#   The shared precompiled headers and, when asked, a unity build.
function(lumbra_speed_up target pch unity)
  if(LUMBRA_PRECOMPILED_HEADERS AND TARGET ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
  if(unity AND LUMBRA_UNITY_BUILD)
    # Batches of a few files keep both cores busy and a compile's memory small.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMBRA_UNITY_BATCH_SIZE})
    # Each included file counts as a header to GCC, which then warns of every
    # test class built on a fixture in an anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Only a hang: how long one test program (a shard) may run under CTest, ten
# times the slowest beside stress-ng --cpu 48 on six cores, six programs at
# once (load 70-85): the first half of objects_tests had not ended after
# 1,672 s (site_tests' first half took 1,654 s, mainwindow_tests 728 s).
set(LUMBRA_TEST_PROGRAM_TIMEOUT 16800)

# lumbra_add_test_runs(<test executable> <shards> <test files>)
#   The executable's tests as CTest tests: one per shard, named
#   <executable> or <executable>_<i>of<n>, each printing only the failures
#   and writing its Google Test report into test-results/.  A test program
#   run whole starts its fixtures once (a built site, a PHP server) and not
#   once a test.  The number of test files stands for the cost, so that a
#   first run (with no times of an earlier one) starts the longest first.
function(lumbra_add_test_runs target shards files)
  if(NOT shards)
    set(shards 1)
  endif()
  math(EXPR cost "${files} * 10 / ${shards}")
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    if(shards EQUAL 1)
      set(test_name ${target})
    else()
      math(EXPR number "${index} + 1")
      set(test_name ${target}_${number}of${shards})
    endif()
    add_test(NAME ${test_name} COMMAND ${target} --gtest_brief=1
      --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${test_name}.xml)
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      COST ${cost} TIMEOUT ${LUMBRA_TEST_PROGRAM_TIMEOUT})
  endforeach()
endfunction()

# The shared precompiled headers: the Qt and standard headers that nearly
# every file includes (through the project's own headers), and Google Test
# for the tests.  Compiled once each and reused by every target, which must
# therefore share their compile flags (a mismatch only costs the speed: GCC
# then reads the headers as usual).
function(lumbra_add_precompiled_headers)
  if(NOT LUMBRA_PRECOMPILED_HEADERS)
    return()
  endif()
  set(common_headers
    <algorithm> <array> <functional> <map> <memory> <optional> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QRegularExpression> <QString> <QStringList>
    <QApplication> <QImage> <QPainter> <QWidget> <QLabel> <QLineEdit> <QPushButton>)
  set(stub ${CMAKE_BINARY_DIR}/lumbra_pch.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The precompiled headers' own translation unit.\n")
  endif()
  add_library(lumbra_pch OBJECT ${stub})
  target_link_libraries(lumbra_pch PRIVATE Qt6::Widgets)
  lumbra_warnings(lumbra_pch)
  target_precompile_headers(lumbra_pch PRIVATE ${common_headers})
  if(LUMBRA_BUILD_TESTS)
    add_library(lumbra_test_pch OBJECT ${stub})
    target_link_libraries(lumbra_test_pch PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
    lumbra_warnings(lumbra_test_pch)
    target_precompile_headers(lumbra_test_pch PRIVATE ${common_headers} <gtest/gtest.h>)
  endif()
endfunction()

# lumbra_benchmark(<name> <sources...> DEPS <targets...>)
function(lumbra_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(LUMBRA_BUILD_BENCHMARKS)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    # The tests' shared helpers: a run's own user folders, the process's memory.
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
    lumbra_warnings(${name})
  endif()
endfunction()

# lumbra_fuzzers(DEPS <targets...> HOOKED <libraries...>)
# Every fuzz/<Name>.cpp of the calling folder is one libFuzzer program
# <Name> linked with DEPS; the HOOKED libraries, the code the fuzzers
# reach, get libFuzzer's coverage hooks.  Only with LUMBRA_BUILD_FUZZERS.
function(lumbra_fuzzers)
  cmake_parse_arguments(ARG "" "" "DEPS;HOOKED" ${ARGN})
  if(NOT LUMBRA_BUILD_FUZZERS)
    return()
  endif()
  foreach(library IN LISTS ARG_HOOKED)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source IN LISTS fuzz_sources)
    get_filename_component(fuzzer ${source} NAME_WE)
    add_executable(${fuzzer} ${source})
    target_link_libraries(${fuzzer} PRIVATE ${ARG_DEPS})
    lumbra_warnings(${fuzzer})
    target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address)
  endforeach()
endfunction()
