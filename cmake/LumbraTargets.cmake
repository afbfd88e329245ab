# lumbra_library(<name> [ROOMS <folders...>] [DEPS <targets...>] [TEST_DEPS <targets...>])
#   A static library from every .cpp/.h in the calling folder and in each of
#   its ROOMS (sub-folders that group the library's classes by what they do).
#   Headers are included by their bare name, whatever room holds them.
#   When tests are on, one test executable <name>_tests from tests/*.cpp and
#   tests/<room>/*.cpp; headers in tests/support are shared by those tests.
function(lumbra_library name)
  cmake_parse_arguments(ARG "" "" "ROOMS;DEPS;TEST_DEPS" ${ARGN})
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
  target_compile_options(${name} PRIVATE -Wall -Wextra)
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
