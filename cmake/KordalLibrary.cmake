# Precompiled headers: one per layer, built once by a small owner target and reused by every
# target of that layer. A header of its own per target cost more to build than it saved, and
# whole module umbrellas made each file slower (loading them and instantiating their templates
# costs more than parsing the few headers a file really uses).
#
# kordal_pch_owner(<name> HEADER <file> LIBS ...): an object library that only builds the header.
function(kordal_pch_owner name)
  cmake_parse_arguments(ARG "" "HEADER" "LIBS" ${ARGN})
  set(_src ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "")
  endif()
  add_library(${name} OBJECT ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADER})
endfunction()

# kordal_use_pch(<target> <owner>): <target> compiles with the header of <owner>. The owner must
# have the same -fPIC and -g kind; macros that its headers never test may differ.
function(kordal_use_pch target owner)
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# kordal_library(<name> DIR <folder> [EXCLUDE <regex>] [PUBLIC_LIBS ...] [WIDGETS])
# A static library made of every .cpp under <folder>, with Qt headers precompiled.
function(kordal_library name)
  cmake_parse_arguments(ARG "WIDGETS" "DIR;EXCLUDE;INCLUDE" "PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  if(ARG_INCLUDE)
    list(FILTER _sources INCLUDE REGEX "${ARG_INCLUDE}")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER _sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(_sources_cpp ${_sources})
  list(FILTER _sources_cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _sources_cpp)
    # A folder without code yet still gives a library, so dependents link.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "")
    list(APPEND _sources ${_empty})
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  if(ARG_WIDGETS)
    kordal_use_pch(${name} kordal_pch_widgets)
  else()
    kordal_use_pch(${name} kordal_pch_core)
  endif()
endfunction()
