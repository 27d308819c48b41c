# Shared build rules: every target compiles UTF-8 sources into GBK narrow
# strings, warning-clean, optionally under the sanitizers.

add_library(tams_options INTERFACE)
target_compile_options(tams_options INTERFACE
  -finput-charset=UTF-8 -fexec-charset=GB18030
  -Wall -Wextra
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
target_include_directories(tams_options INTERFACE ${PROJECT_SOURCE_DIR})
if(TAMS_SANITIZE)
  target_compile_options(tams_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tams_options INTERFACE -fsanitize=address,undefined)
endif()

# tams_library(<name> [DEPS <targets>...] [LIBS <system libs>...])
# One library per folder: every .cpp/.c directly in the folder belongs to it;
# tests/*.cpp become <name>_tests, registered with ctest.
function(tams_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC tams_options ${ARG_DEPS} ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tams_options ${ARG_DEPS} ${ARG_LIBS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    set_target_properties(${name}_tests PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "TAMS_TEST=1;ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
