# hlm_module(<target> SOURCES files... [DEPS targets...])
# One module of the plug-in: a static library of the listed sources of the
# calling folder (a missing file is a configure error), included by other
# modules as "<folder>/<header>.h".
#
# A module sees the headers of its own folder and of the modules it depends
# on, and no others: its include directory, in the build tree, holds one
# link, <folder>, to its source folder, and the DEPS pass theirs on (as
# they pass on their own DEPS). So an include of a module above or beside
# it fails to compile; scripts/check-module-includes.sh further asks that a
# module declare every module it includes. Whatever links a module (a test,
# a benchmark) sees what the module sees.
function(hlm_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "hlm_module(${target}): no SOURCES listed")
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(include_dir ${PROJECT_BINARY_DIR}/module_includes/${folder})
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_dir})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
endfunction()
