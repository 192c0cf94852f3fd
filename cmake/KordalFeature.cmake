# Layers checked by the linker, and one call per feature folder.

# kordal_link_check(<library>): a program named kordal_link_check_<short name> that links every
# object of <library> (--whole-archive) with only the libraries it declares. An executable link
# fails on any unresolved symbol, so a widget or upper-layer call in a lower library breaks the
# build here instead of being resolved by the app's final link. CTest runs the program.
function(kordal_link_check library)
  string(REGEX REPLACE "^kordal_" "" _short ${library})
  set(_name kordal_link_check_${_short})
  set(_src ${CMAKE_CURRENT_BINARY_DIR}/${_name}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "int main() { return 0; }\n")
  endif()
  add_executable(${_name} ${_src})
  set_target_properties(${_name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${_name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  add_test(NAME ${_name} COMMAND ${_name})
endfunction()

# kordal_feature(<name> [NO_WIDGETS] [LIBS ...])
# src/features/<name>/model/, when it holds code, becomes kordal_<name>_model: pure logic on
# kordal_core only, link-checked. The rest of src/features/<name>/ becomes kordal_<name> on the
# kit, its model library and LIBS; with NO_WIDGETS it links no kit and is link-checked too.
# kordal_<name> joins the global property KORDAL_FEATURE_LIBRARIES, which the app links, so a
# new feature is this one call.
function(kordal_feature name)
  cmake_parse_arguments(ARG "NO_WIDGETS" "" "LIBS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/features/${name})
  set(_libs ${ARG_LIBS})
  file(GLOB_RECURSE _model_sources CONFIGURE_DEPENDS ${_dir}/model/*.cpp)
  if(_model_sources)
    kordal_library(kordal_${name}_model DIR ${_dir}/model PUBLIC_LIBS kordal_core)
    kordal_link_check(kordal_${name}_model)
    list(APPEND _libs kordal_${name}_model)
  endif()
  if(ARG_NO_WIDGETS)
    kordal_library(kordal_${name} DIR ${_dir} EXCLUDE "/features/${name}/model/"
      PUBLIC_LIBS ${_libs})
    kordal_link_check(kordal_${name})
  else()
    kordal_library(kordal_${name} DIR ${_dir} EXCLUDE "/features/${name}/model/" WIDGETS
      PUBLIC_LIBS kordal_ui ${_libs})
  endif()
  set_property(GLOBAL APPEND PROPERTY KORDAL_FEATURE_LIBRARIES kordal_${name})
endfunction()
