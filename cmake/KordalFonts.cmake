# kordal_embed_fonts(<target>): copies the app's fonts from the installed Debian packages
# (fonts-inter, fonts-noto-core) into the build tree and builds them into <target> as Qt
# resources under ":/kordal/fonts"; registerEmbeddedFonts() adds them at start.
set(KORDAL_FONT_FILES
  /usr/share/fonts/opentype/inter/Inter-Regular.otf
  /usr/share/fonts/opentype/inter/Inter-Medium.otf
  /usr/share/fonts/opentype/inter/Inter-SemiBold.otf
  /usr/share/fonts/opentype/inter/Inter-Bold.otf
  /usr/share/fonts/opentype/inter/Inter-ExtraBold.otf
  /usr/share/fonts/opentype/inter/Inter-Black.otf
  /usr/share/fonts/truetype/noto/NotoSansBengali-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansBengali-Bold.ttf
  CACHE STRING "Font files built into the app")

function(kordal_embed_fonts target)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/kordal_fonts)
  set(_copied)
  foreach(_font ${KORDAL_FONT_FILES})
    if(NOT EXISTS ${_font})
      message(FATAL_ERROR "Font ${_font} is missing: run scripts/install-deps.sh "
                          "(packages fonts-inter and fonts-noto-core)")
    endif()
    get_filename_component(_name ${_font} NAME)
    add_custom_command(OUTPUT ${_dir}/${_name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_font} ${_dir}/${_name}
      DEPENDS ${_font} VERBATIM)
    list(APPEND _copied ${_dir}/${_name})
  endforeach()
  qt_add_resources(${target} kordal_fonts PREFIX /kordal/fonts BASE ${_dir}
    OPTIONS --no-compress FILES ${_copied})
endfunction()
