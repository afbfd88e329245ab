# lumbra_library(<name> [DEPS <targets...>])
#   A static library from every .cpp/.h in the calling folder (not its
#   sub-folders), and, when tests are on, one test executable from tests/*.cpp.
#   Named <name> and <name>_tests.
function(lumbra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return() # the folder's first code has not arrived yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(LUMBRA_BUILD_TESTS)
    file(GLOB test_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(test_sources)
      add_executable(${name}_tests ${test_sources})
      target_link_libraries(${name}_tests PRIVATE ${name} lumbra_testmain ${ARG_TEST_DEPS})
      target_compile_definitions(${name}_tests PRIVATE
        LUMBRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        LUMBRA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      add_dependencies(${name}_tests program_data)
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
endfunction()

# lumbra_benchmark(<name> <sources...> DEPS <targets...>)
function(lumbra_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(LUMBRA_BUILD_BENCHMARKS)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  endif()
endfunction()
