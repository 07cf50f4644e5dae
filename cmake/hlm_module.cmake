# hlm_module(<target> SOURCES files... [DEPS targets...])
# One module of the plug-in: a static library of the listed sources of the
# calling folder (a missing file is a configure error), included by other
# modules as "<folder>/<header>.h".
function(hlm_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "hlm_module(${target}): no SOURCES listed")
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_DEPS})
endfunction()
