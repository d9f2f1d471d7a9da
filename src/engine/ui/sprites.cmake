# Sprites authored as SVG under assets/sprites are rasterised at build time (rsvg-convert,
# Debian's librsvg2-bin) into the build tree at the width and height each SVG declares (128 x 128
# for icons, wider for bars); the engine packs them into atlases at load.
find_program(PLUXO_RSVG_CONVERT rsvg-convert REQUIRED)
set(PLUXO_BUILT_SPRITES_DIR ${PROJECT_BINARY_DIR}/assets/sprites)
file(GLOB PLUXO_SPRITE_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/sprites/*.svg)
set(PLUXO_SPRITE_PNGS "")
foreach(svg ${PLUXO_SPRITE_SVGS})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${PLUXO_BUILT_SPRITES_DIR}/${stem}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PLUXO_BUILT_SPRITES_DIR}
    COMMAND ${PLUXO_RSVG_CONVERT} ${svg} -o ${png}
    DEPENDS ${svg}
    COMMENT "Rasterising sprite ${stem}"
    VERBATIM)
  list(APPEND PLUXO_SPRITE_PNGS ${png})
endforeach()
add_custom_target(pluxo_sprites ALL DEPENDS ${PLUXO_SPRITE_PNGS})
add_dependencies(pluxo_engine pluxo_sprites)
target_compile_definitions(pluxo_engine PRIVATE PLUXO_BUILT_SPRITES_DIR="${PLUXO_BUILT_SPRITES_DIR}")
