# Sprites authored as SVG under assets/sprites are rasterised at build time (rsvg-convert,
# Debian's librsvg2-bin) into the build tree; the engine packs them into atlases at load.
# At the width and height the SVG declares (128 x 128 for icons, wider for bars), or a square of
# the "size" in the sprite's NAME.sprite.json.
find_program(PLUXO_RSVG_CONVERT rsvg-convert REQUIRED)
set(PLUXO_BUILT_SPRITES_DIR ${PROJECT_BINARY_DIR}/assets/sprites)
file(GLOB PLUXO_SPRITE_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/sprites/*.svg)
set(PLUXO_SPRITE_PNGS "")
foreach(svg ${PLUXO_SPRITE_SVGS})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${PLUXO_BUILT_SPRITES_DIR}/${stem}.png)
  set(size_args "")
  set(size_text "its own size")
  set(settings ${PROJECT_SOURCE_DIR}/assets/sprites/${stem}.sprite.json)
  if(EXISTS ${settings})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${settings})
    file(READ ${settings} settings_text)
    string(JSON authored_size ERROR_VARIABLE no_size GET "${settings_text}" size)
    if(NOT no_size)
      if(NOT authored_size MATCHES "^[1-9][0-9]*$" OR authored_size GREATER 1020)
        message(FATAL_ERROR "${settings}: \"size\" must be a whole number of pixels from 1 to 1020")
      endif()
      set(size_args -w ${authored_size} -h ${authored_size})
      set(size_text "${authored_size} px")
    endif()
  endif()
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PLUXO_BUILT_SPRITES_DIR}
    COMMAND ${PLUXO_RSVG_CONVERT} ${size_args} ${svg} -o ${png}
    DEPENDS ${svg}
    COMMENT "Rasterising sprite ${stem} at ${size_text}"
    VERBATIM)
  list(APPEND PLUXO_SPRITE_PNGS ${png})
endforeach()
add_custom_target(pluxo_sprites ALL DEPENDS ${PLUXO_SPRITE_PNGS})
add_dependencies(pluxo_engine pluxo_sprites)
target_compile_definitions(pluxo_engine PRIVATE PLUXO_BUILT_SPRITES_DIR="${PLUXO_BUILT_ASSETS_AT}/sprites")
