# Shared build rules: every target compiles UTF-8 sources into GBK narrow
# strings, warning-clean, optionally under the sanitizers.

add_library(tams_options INTERFACE)
target_compile_options(tams_options INTERFACE
  -finput-charset=UTF-8 -fexec-charset=GB18030
  -Wall -Wextra
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
# GCC 12's optimiser reports overlapping or oversized copies inside the
# standard library's own string and vector code (appending to a string,
# resizing or inserting into a vector) where none can happen; later
# releases no longer do. Those two warnings are off for it outside Debug.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tams_options INTERFACE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict -Wno-stringop-overflow>)
endif()
target_include_directories(tams_options INTERFACE ${PROJECT_SOURCE_DIR})
# The display back end's library defines _REENTRANT for its users; defined
# for every target, all of them can share one precompiled header.
target_compile_definitions(tams_options INTERFACE _REENTRANT)
# Debug builds carry line tables only: sanitizer reports and back traces keep
# their files and lines, and the build is faster and smaller. Configure with
# -DTAMS_FULL_DEBUG_INFO=ON for a debugger's view of variables.
option(TAMS_FULL_DEBUG_INFO "Full debug information in Debug builds" OFF)
if(NOT TAMS_FULL_DEBUG_INFO)
  target_compile_options(tams_options INTERFACE $<$<CONFIG:Debug>:-g1>)
endif()
# The project's folder libraries are static archives linked whole into each
# program. Where many programs link the same libraries (the tests: every
# tests executable would hold the class library, the toolkit and the pages,
# together some 250 MB under the sanitizers), they may be linked as shared
# objects instead, held once on disk. Everything is then compiled as
# position-independent code, so that one precompiled header serves all.
option(TAMS_SHARED_LIBRARIES "Link the project's folder libraries as shared objects" OFF)
if(TAMS_SHARED_LIBRARIES)
  target_compile_options(tams_options INTERFACE -fPIC)
endif()
if(TAMS_SANITIZE)
  target_compile_options(tams_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Class-library code casts temporary CWnd objects to the control class it
    # knows the window to be; that idiom is not a fault here.
    -fno-sanitize=vptr)
  # The tests' own code is compiled with the same checks as the product's:
  # an inline function of a product header is compiled into the test units
  # that call it as well, the linker keeps the first copy it meets, which is
  # a test object's, and the product's own calls run that copy.
  target_link_options(tams_options INTERFACE -fsanitize=address,undefined)
endif()

# tams_test_fonts(<target>): the test program sees the fonts of
# cmake/test_fonts.conf and no others (cmake/test_fonts.cpp points fontconfig
# there before its first line). Every tests executable gets it.
add_library(tams_test_fonts OBJECT ${PROJECT_SOURCE_DIR}/cmake/test_fonts.cpp)
target_compile_definitions(tams_test_fonts PRIVATE TAMS_TEST_FONTS_CONF="${PROJECT_SOURCE_DIR}/cmake/test_fonts.conf")
target_link_libraries(tams_test_fonts PRIVATE tams_options)
function(tams_test_fonts target)
  target_link_libraries(${target} PRIVATE tams_test_fonts)
endfunction()

# tams_sanitizer_reach_check(): under the sanitizers, the ctest entry
# sanitizer_reach: a library and its tests executable built as every
# folder's are (cmake/sanitizer_reach), both calling one inline function of
# the library's header, which reads a word at an odd address when the
# library calls it. The linker keeps the tests' copy of the function, so the
# entry passes only when the tests' code is compiled with the checks the
# product's is, and the read is reported. Called once the class library's
# precompiled headers exist.
function(tams_sanitizer_reach_check)
  if(NOT TAMS_SANITIZE)
    return()
  endif()
  # On the class library, as the tests of every folder above it are, so
  # that its tests share their precompiled header too.
  tams_folder_library(tams_sanitizer_reach FOLDERS ${PROJECT_SOURCE_DIR}/cmake/sanitizer_reach=sanitizer_reach
    DEPS platform_afx)
  set_tests_properties(sanitizer_reach PROPERTIES PASS_REGULAR_EXPRESSION "load of misaligned address")
endfunction()

# Links project libraries whole, so that the platform's exports, class
# registrations and replaceable entries, which register themselves from
# static initialisers, are never dropped by the linker (a shared object
# keeps every object it is made of).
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
# is an INTERFACE library and is linked plainly, as is a shared one.
function(tams_whole_archive_ref out lib)
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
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
  tams_folder_library(${name} FOLDERS ${CMAKE_CURRENT_SOURCE_DIR}=${name}
    DEPS ${ARG_DEPS} LIBS ${ARG_LIBS} TEST_LIBS ${ARG_TEST_LIBS})
endfunction()

# tams_folder_library(<name> FOLDERS <dir>=<test name>... [DEPS ...] [LIBS ...])
# One library from several folders, for subsystems whose code calls each
# other both ways (two whole archives that name each other cannot link).
# Every .cpp/.c directly in each folder belongs to the library; each folder's
# tests/*.cpp become <test name>_tests, linking the whole library, and the
# ctest entry <test name>. Folders are given relative to the calling folder
# or absolute.
function(tams_folder_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;LIBS;TEST_LIBS" ${ARGN})
  set(srcs)
  set(dirs)
  set(test_names)
  foreach(entry ${ARG_FOLDERS})
    string(REPLACE "=" ";" parts ${entry})
    list(GET parts 0 dir)
    list(GET parts 1 test_name)
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB folder_srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND srcs ${folder_srcs})
    list(APPEND dirs ${dir})
    list(APPEND test_names ${test_name})
  endforeach()
  if(srcs)
    if(TAMS_SHARED_LIBRARIES)
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} tams_options ${ARG_LIBS})
  foreach(dep ${ARG_DEPS})
    tams_whole_archive_ref(ref ${dep})
    target_link_libraries(${name} ${scope} ${ref})
  endforeach()
  if(srcs)
    tams_speed_up(${name} LIBRARY)
    tams_unity_library(${name})
  endif()
  foreach(dir test_name IN ZIP_LISTS dirs test_names)
    tams_folder_tests(${test_name} ${dir} ${name} ${ARG_TEST_LIBS})
  endforeach()
endfunction()

# tams_beside_program(<target>)
# <target> makes program folders of its own from what the build puts beside
# the program (the template database, print formats, skins, help): it is
# told where that is (TAMS_BIN_DIR) and built after those files.
function(tams_beside_program target)
  target_compile_definitions(${target} PRIVATE TAMS_BIN_DIR="${TAMS_BIN_DIR}")
  foreach(data tams_template_db tams_print_formats tams_skin_package tams_skins tams_help)
    if(TARGET ${data})
      add_dependencies(${target} ${data})
    endif()
  endforeach()
endfunction()

# The seconds the longest test entries take under the sanitizers, four at
# once on two cores. Where ctest has no timings of its own (a fresh clone,
# as CI runs), it starts the entries of the highest cost first, so that no
# long entry starts late and runs alone at the end.
set(TAMS_TEST_COST_demos 220)
set(TAMS_TEST_COST_app_records 210)
set(TAMS_TEST_COST_app_contact 210)
set(TAMS_TEST_COST_e2e 200)
set(TAMS_TEST_COST_mutation 190)
set(TAMS_TEST_COST_app_startup 175)
set(TAMS_TEST_COST_app_reports 120)
set(TAMS_TEST_COST_platform_data 115)
set(TAMS_TEST_COST_toolkit_ribbon 105)
set(TAMS_TEST_COST_app_core 95)
set(TAMS_TEST_COST_app_cards 85)
set(TAMS_TEST_COST_toolkit_commandbars 75)
set(TAMS_TEST_COST_app_frame 75)

# Gives the test entry `name` its cost, if it is among the longest.
function(tams_test_cost name)
  if(DEFINED TAMS_TEST_COST_${name})
    set_tests_properties(${name} PROPERTIES COST ${TAMS_TEST_COST_${name}})
  endif()
endfunction()

# tams_folder_tests(<test name> <dir> <library> [test libs...])
# <dir>/tests/*.cpp become one GoogleTest executable <test name>_tests, run
# from <dir>/tests.
function(tams_folder_tests test_name dir lib)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${test_name}_tests ${tests})
  set_target_properties(${test_name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tams_link(${test_name}_tests ${lib})
  target_link_libraries(${test_name}_tests PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  tams_test_fonts(${test_name}_tests)
  tams_speed_up(${test_name}_tests TESTS)
  tams_unity_tests(${test_name}_tests)
  # One ctest entry per executable: starting a sanitized process per test
  # case costs more than the tests themselves. A folder whose tests open
  # desktop windows sets TAMS_TESTS_NEED_DISPLAY before its library: its
  # entry runs on a virtual X server of its own (scripts/with-display).
  if(TAMS_TESTS_NEED_DISPLAY)
    add_test(NAME ${test_name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:${test_name}_tests>
             WORKING_DIRECTORY ${dir}/tests)
    set_tests_properties(${test_name} PROPERTIES LABELS display)
  else()
    add_test(NAME ${test_name} COMMAND ${test_name}_tests WORKING_DIRECTORY ${dir}/tests)
  endif()
  # No test reaches the real SMS gateway: nothing listens at this address.
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 900 ENVIRONMENT "TAMS_SMS_GATEWAY=127.0.0.1:1")
  tams_test_cost(${test_name})
endfunction()

# ---- Build speed ----
# Every library and tests executable compiles with a precompiled header that
# it shares with its kind (one .gch each, built once): the standard library
# for the platform's folders, the class library's window header above them,
# and GoogleTest on top of either for tests. The headers are included
# before each source; code must still include what it uses.
set(TAMS_PCH_STD <algorithm> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <map> <memory> <mutex> <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(TAMS_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)
set(TAMS_PCH_AFX "${PROJECT_SOURCE_DIR}/platform/afx/afx_win.h")
option(TAMS_PCH "Compile with shared precompiled headers" ON)

# tams_pch_targets(std|afx): the header-holding targets of a level, each a
# target of its own (tams_pch_<level> and tams_pch_test_<level>). The
# standard-library ones come before the platform's folders, the
# class-library ones after them (that header needs their include paths).
function(tams_pch_targets level)
  if(NOT TAMS_PCH)
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/tams_pch_stub.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Compiles nothing: the target only builds a precompiled header.\n")
  endif()
  foreach(kind ${level} test_${level})
    add_library(tams_pch_${kind} OBJECT ${stub})
    target_link_libraries(tams_pch_${kind} PRIVATE tams_options)
    set(headers ${TAMS_PCH_STD})
    if(kind MATCHES "afx")
      target_link_libraries(tams_pch_${kind} PRIVATE platform_afx)
      list(APPEND headers ${TAMS_PCH_AFX})
    endif()
    if(kind MATCHES "test")
      target_link_libraries(tams_pch_${kind} PRIVATE GTest::gtest GTest::gmock)
      list(PREPEND headers ${TAMS_PCH_TEST})
    endif()
    target_precompile_headers(tams_pch_${kind} PRIVATE ${headers})
    # A precompiled header records the absolute paths of what it includes,
    # so the cache keys it under its full paths: a .gch stored by a clone in
    # another folder would point the compiler at that clone's headers.
    if(CCACHE_PROGRAM)
      set_target_properties(tams_pch_${kind} PROPERTIES CXX_COMPILER_LAUNCHER
          "env;CCACHE_BASEDIR=;CCACHE_HASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
    endif()
  endforeach()
endfunction()

# tams_unity_tests(<target>): a tests executable compiles its sources in a
# few groups, each group one translation unit, so that GoogleTest's and the
# class library's templates and inline functions are compiled once per group
# rather than once per file. A file's group follows from its name alone
# (TAMS_UNITY_GROUPS groups per folder), so adding a file never moves
# another. Files of one group share a namespace scope: helpers in anonymous
# namespaces or static ones must not share a name with another test file's
# of the folder (give them a name of their own, or move a common one into
# the folder's fixture header). A file that cannot (one with its own main,
# say) says so in a line of its own, and is compiled on its own:
#     // Compiled alone: <why>
option(TAMS_UNITY_TESTS "Compile test files in groups" ON)
set(TAMS_UNITY_GROUPS 6 CACHE STRING "How many groups one tests folder's files form")
function(tams_unity_tests target)
  if(NOT TAMS_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A test of a fixture from an anonymous namespace is a type that uses that
  # namespace; the compiler stays quiet about it only in the file it
  # compiles, and each file here is a translation unit of its own in spirit.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${src} alone LIMIT_COUNT 1 REGEX "^// Compiled alone: ")
    if(alone)
      continue()
    endif()
    get_filename_component(name ${src} NAME)
    string(MD5 hash ${name})
    string(SUBSTRING ${hash} 0 6 hash)
    math(EXPR group "0x${hash} % ${TAMS_UNITY_GROUPS}")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${group})
  endforeach()
endfunction()

# tams_unity_library(<target>): a library compiles its C++ sources in groups
# of about TAMS_UNITY_LIBRARY_FILES files of one folder each, one translation
# unit per group: each unit pays once for loading the precompiled header and
# for the headers the folder's files share. Grouping follows the file's name
# and its folder's size, so adding a file rarely moves another. The same
# rules as for test groups hold: file-local names must not clash within a
# folder, and a file that cannot share says so with "// Compiled alone: ".
option(TAMS_UNITY_LIBRARIES "Compile library files in groups" ON)
set(TAMS_UNITY_LIBRARY_FILES 8 CACHE STRING "About how many files of a folder one library group holds")
function(tams_unity_library target)
  if(NOT TAMS_UNITY_LIBRARIES)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # File-local types seen from a group's unit are from an included file.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  get_target_property(srcs ${target} SOURCES)
  set(cpp)
  foreach(src ${srcs})
    if(src MATCHES "\\.cpp$")
      list(APPEND cpp ${src})
    endif()
  endforeach()
  set(folders)
  foreach(src ${cpp})
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND folders ${dir})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(dir ${folders})
    set(members)
    foreach(src ${cpp})
      get_filename_component(d ${src} DIRECTORY)
      if(d STREQUAL dir)
        file(STRINGS ${src} alone LIMIT_COUNT 1 REGEX "^// Compiled alone: ")
        if(NOT alone)
          list(APPEND members ${src})
        endif()
      endif()
    endforeach()
    list(LENGTH members count)
    math(EXPR groups "(${count} + ${TAMS_UNITY_LIBRARY_FILES} - 1) / ${TAMS_UNITY_LIBRARY_FILES}")
    if(groups LESS 1)
      continue()
    endif()
    string(MD5 key ${dir})
    string(SUBSTRING ${key} 0 8 key)
    foreach(src ${members})
      get_filename_component(name ${src} NAME)
      string(MD5 hash ${name})
      string(SUBSTRING ${hash} 0 6 hash)
      math(EXPR group "0x${hash} % ${groups}")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${key}_${group})
    endforeach()
  endforeach()
endfunction()

# tams_speed_up(<target> LIBRARY|TESTS): the target reuses its kind's header.
# Targets of the platform's folders get the standard library only; the class
# library's own folder too, since its header is what it builds.
function(tams_speed_up target kind)
  if(NOT TAMS_PCH)
    return()
  endif()
  if(target MATCHES "^(platform_|tams_rc)")
    set(level std)
  else()
    set(level afx)
  endif()
  if(kind STREQUAL "TESTS")
    set(level test_${level})
  endif()
  target_precompile_headers(${target} REUSE_FROM tams_pch_${level})
endfunction()
