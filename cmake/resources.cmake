# tams_resources(<target> <script.rc> [INCLUDE_DIRS <dir>...] [DEPENDS <target>...])
# Compiles a resource script with tams_rc at build time and embeds the result
# in the target: the resources become the program's own, found through
# FindResource(NULL, ...). The .res image is kept beside the generated source
# (<build dir>/<target>_res/<name>.res). The target must link
# platform_resources itself. Files the script reads (headers,
# images) are tracked through a depfile, so editing one recompiles. DEPENDS
# names targets that generate files the script reads; they run first.
include_guard(GLOBAL)

function(tams_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_filename_component(script_abs ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${script} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_res)
  set(out_cpp ${out_dir}/${stem}_res.cpp)
  set(out_res ${out_dir}/${stem}.res)
  set(out_dep ${out_dir}/${stem}.d)
  # Scripts include headers from the repository root, as sources do.
  set(include_args -I ${PROJECT_SOURCE_DIR})
  foreach(dir ${ARG_INCLUDE_DIRS})
    get_filename_component(dir_abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${dir_abs})
  endforeach()
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out_cpp} ${out_res}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tams_rc> ${include_args} -o ${out_res} --cpp ${out_cpp} --depfile ${out_dep} ${script_abs}
    DEPENDS tams_rc ${script_abs}
    DEPFILE ${out_dep}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
    target_sources(${target} PRIVATE ${out_cpp})
    if(ARG_DEPENDS)
      add_dependencies(${target} ${ARG_DEPENDS})
    endif()
  else()
    # A library's object holding only a static initialiser would be dropped
    # by the linker; its objects go straight onto each consumer's link line.
    set(obj ${target}_${stem}_resources)
    add_library(${obj} OBJECT ${out_cpp})
    target_link_libraries(${obj} PRIVATE tams_options)
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${obj}>)
    add_dependencies(${target} ${obj})
    if(ARG_DEPENDS)
      add_dependencies(${obj} ${ARG_DEPENDS})
    endif()
  endif()

endfunction()

# tams_resource_module(<output file> <script.rc> [INCLUDE_DIRS <dir>...]
#                      [DEPENDS <file or target>...])
# Compiles a resource script with tams_rc at build time into a stand-alone
# resource-module file (the standard .res layout, which the module loader
# maps as a data file), such as a skin package beside the program. Files the
# script reads are tracked through a depfile, as for tams_resources; DEPENDS
# names generated inputs the script reads.
function(tams_resource_module output script)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_filename_component(script_abs ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(out_dir ${output} DIRECTORY)
  get_filename_component(out_name ${output} NAME)
  # The depfile stays in the build tree, out of the program's folder.
  set(dep_dir ${CMAKE_CURRENT_BINARY_DIR}/resource_modules)
  file(MAKE_DIRECTORY ${dep_dir})
  set(include_args -I ${PROJECT_SOURCE_DIR})
  foreach(dir ${ARG_INCLUDE_DIRS})
    get_filename_component(dir_abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${dir_abs})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tams_rc> ${include_args} -o ${output} --depfile ${dep_dir}/${out_name}.d ${script_abs}
    DEPENDS tams_rc ${script_abs} ${ARG_DEPENDS}
    DEPFILE ${dep_dir}/${out_name}.d
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Compiling the resource module ${output}"
    VERBATIM)
endfunction()
