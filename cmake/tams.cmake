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
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Class-library code casts temporary CWnd objects to the control class it
    # knows the window to be; that idiom is not a fault here.
    -fno-sanitize=vptr)
  target_link_options(tams_options INTERFACE -fsanitize=address,undefined)
endif()

# Links project libraries whole, so that the platform's exports, class
# registrations and replaceable entries, which register themselves from
# static initialisers, are never dropped by the linker.
function(tams_link target)
  foreach(lib ${ARGN})
    # A folder without sources yet has nothing of its own to link, and its
    # dependencies' whole-archive references would be linked a second time.
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    tams_whole_archive_ref(ref ${lib})
    target_link_libraries(${target} PRIVATE ${ref})
  endforeach()
endfunction()

# The feature applies to static libraries only; a folder without sources yet
# is an INTERFACE library and is linked plainly.
function(tams_whole_archive_ref out lib)
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(${out} ${lib} PARENT_SCOPE)
  else()
    set(${out} $<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}> PARENT_SCOPE)
  endif()
endfunction()

# tams_library(<name> [DEPS <targets>...] [LIBS <system libs>...])
# One library per folder: every .cpp/.c directly in the folder belongs to it;
# tests/*.cpp become <name>_tests (GoogleTest), registered with ctest.
function(tams_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC tams_options ${ARG_LIBS})
    foreach(dep ${ARG_DEPS})
      tams_whole_archive_ref(ref ${dep})
      target_link_libraries(${name} PUBLIC ${ref})
    endforeach()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tams_options ${ARG_LIBS})
    foreach(dep ${ARG_DEPS})
      tams_whole_archive_ref(ref ${dep})
      target_link_libraries(${name} INTERFACE ${ref})
    endforeach()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    set_target_properties(${name}_tests PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    tams_link(${name}_tests ${name})
    target_link_libraries(${name}_tests PRIVATE ${ARG_TEST_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    # One ctest entry per executable: starting a sanitized process per test
    # case costs more than the tests themselves.
    add_test(NAME ${name} COMMAND ${name}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  endif()
endfunction()
