# nlohmann's json.hpp defines the _json and _json_pointer literals as inline functions. Their
# bodies instantiate the whole parser of nlohmann::json (the std::map kind) in every file that
# includes the header, about half of what the header costs a file, though the project uses only
# ordered_json and no literal. The build uses a copy of the installed header without them,
# made at configure time, ahead of the installed one; the detail headers stay the installed ones.
function(kordal_json_without_literals out_dir)
  get_target_property(_dirs nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
  find_file(KORDAL_NLOHMANN_HEADER nlohmann/json.hpp HINTS ${_dirs} REQUIRED)
  set(_header ${KORDAL_NLOHMANN_HEADER})
  file(READ ${_header} _text)
  string(FIND "${_text}" "inline namespace literals\n{" _begin)
  set(_end_mark "}  // namespace literals\n")
  string(FIND "${_text}" "${_end_mark}" _end)
  if(_begin EQUAL -1 OR _end EQUAL -1)
    message(STATUS "nlohmann/json.hpp: literals not found, using the installed header as it is")
    return()
  endif()
  string(LENGTH "${_end_mark}" _mark_length)
  math(EXPR _after "${_end} + ${_mark_length}")
  string(SUBSTRING "${_text}" 0 ${_begin} _head)
  string(SUBSTRING "${_text}" ${_after} -1 _tail)
  string(REGEX REPLACE "#if JSON_USE_GLOBAL_UDLS[^#]*#endif" "" _tail "${_tail}")
  # Written only when it changed, so a new configure does not rebuild every file.
  file(MAKE_DIRECTORY ${out_dir}/nlohmann)
  file(WRITE ${out_dir}/json.hpp.new "${_head}${_tail}")
  file(COPY_FILE ${out_dir}/json.hpp.new ${out_dir}/nlohmann/json.hpp ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_header})
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM BEFORE INTERFACE ${out_dir})
endfunction()
