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
  # Named by its file name, not its path: CMake writes the name into the header it compiles, and
  # an absolute path there would make each checkout build a header of its own, which every file
  # that uses it would then miss in the compiler cache.
  get_filename_component(_dir ${ARG_HEADER} DIRECTORY)
  get_filename_component(_file ${ARG_HEADER} NAME)
  target_include_directories(${name} PRIVATE ${_dir})
  target_precompile_headers(${name} PRIVATE "\"${_file}\"")
  set_property(TARGET ${name} PROPERTY KORDAL_PCH_DIR ${_dir})
endfunction()

# kordal_use_pch(<target> <owner>): <target> compiles with the header of <owner>. The owner must
# have the same -fPIC and -g kind; macros that its headers never test may differ.
function(kordal_use_pch target owner)
  target_precompile_headers(${target} REUSE_FROM ${owner})
  get_property(_dir TARGET ${owner} PROPERTY KORDAL_PCH_DIR)
  target_include_directories(${target} PRIVATE ${_dir})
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
  kordal_unity(${name} BASE ${CMAKE_SOURCE_DIR}/src)
endfunction()

# Unity builds: each library and test program compiles its .cpp files in batches, so the
# headers of a batch are parsed and their templates instantiated once. The batch files include
# each source by its path below <base>, which is on the include path, so the cache key holds no
# absolute folder and a fresh clone still hits the compiler cache. A file stays alone when it
# includes its own .moc, has compile definitions or options of its own, or carries
# SKIP_UNITY_BUILD_INCLUSION.
option(KORDAL_UNITY "Compile libraries and test programs in batches of files" ON)
set(KORDAL_UNITY_BATCH 8 CACHE STRING "Most .cpp files in one batch of a unity build")

# kordal_unity(<target> BASE <folder>)
function(kordal_unity target)
  cmake_parse_arguments(ARG "" "BASE" "" ${ARGN})
  if(NOT KORDAL_UNITY)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  set(_batched)
  foreach(_src ${_sources})
    if(NOT _src MATCHES "\\.cpp$" OR NOT IS_ABSOLUTE ${_src})
      continue()
    endif()
    file(RELATIVE_PATH _rel ${ARG_BASE} ${_src})
    if(_rel MATCHES "^\\.\\./")
      continue()
    endif()
    get_source_file_property(_skip ${_src} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(_defs ${_src} COMPILE_DEFINITIONS)
    get_source_file_property(_opts ${_src} COMPILE_OPTIONS)
    if(_skip OR _defs OR _opts)
      continue()
    endif()
    file(STRINGS ${_src} _moc REGEX "^#include \"[^\"]*\\.moc\"")
    if(_moc)
      continue()
    endif()
    list(APPEND _batched ${_src})
  endforeach()
  list(LENGTH _batched _count)
  if(_count LESS 2)
    return()
  endif()
  list(SORT _batched)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  file(MAKE_DIRECTORY ${_dir})
  set(_index 0)
  set(_in_batch 0)
  # g++ takes an included .cpp for a header and warns of each type there that uses the file's
  # unnamed namespace; in a batch each .cpp is still a file of its own.
  set(_head "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n")
  set(_text "${_head}")
  set(_units)
  foreach(_src ${_batched})
    file(RELATIVE_PATH _rel ${ARG_BASE} ${_src})
    string(APPEND _text "#include \"${_rel}\"\n")
    math(EXPR _in_batch "${_in_batch} + 1")
    if(_in_batch EQUAL KORDAL_UNITY_BATCH)
      kordal_unity_write(${_dir}/unity_${_index}.cpp "${_text}")
      list(APPEND _units ${_dir}/unity_${_index}.cpp)
      math(EXPR _index "${_index} + 1")
      set(_in_batch 0)
      set(_text "${_head}")
    endif()
  endforeach()
  if(_in_batch GREATER 0)
    kordal_unity_write(${_dir}/unity_${_index}.cpp "${_text}")
    list(APPEND _units ${_dir}/unity_${_index}.cpp)
  endif()
  set_source_files_properties(${_batched} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${_units})
  target_include_directories(${target} PRIVATE ${ARG_BASE})
endfunction()

# Written only when it changed, so a new configure does not rebuild the batch.
function(kordal_unity_write file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
