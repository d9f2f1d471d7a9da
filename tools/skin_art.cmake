# The skins' textures and cell pictures are drawn at build time by tools/make_skin_art.py into the
# build tree's assets folder: textures under Textures/Skins (found by the engine's texture loader
# after the asset root) and pictures under sprites (packed with the rasterised sprites).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PLUXO_SKIN_ART_SCRIPT ${PROJECT_SOURCE_DIR}/tools/make_skin_art.py)
# The script draws with the PNG writer of the committed textures' tool.
set(PLUXO_SKIN_ART_TOOLS ${PLUXO_SKIN_ART_SCRIPT} ${PROJECT_SOURCE_DIR}/tools/make_textures.py)
set(PLUXO_BUILT_ASSETS_DIR ${PROJECT_BINARY_DIR}/assets)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PLUXO_SKIN_ART_SCRIPT} --list
  OUTPUT_VARIABLE PLUXO_SKIN_ART_LIST OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PLUXO_SKIN_ART_TOOLS})
string(REPLACE "\n" ";" PLUXO_SKIN_ART_LIST "${PLUXO_SKIN_ART_LIST}")
list(TRANSFORM PLUXO_SKIN_ART_LIST PREPEND ${PLUXO_BUILT_ASSETS_DIR}/)
add_custom_command(
  OUTPUT ${PLUXO_SKIN_ART_LIST}
  COMMAND ${Python3_EXECUTABLE} ${PLUXO_SKIN_ART_SCRIPT} ${PLUXO_BUILT_ASSETS_DIR}
  DEPENDS ${PLUXO_SKIN_ART_TOOLS}
  COMMENT "Drawing the skin art"
  VERBATIM)
add_custom_target(pluxo_skin_art ALL DEPENDS ${PLUXO_SKIN_ART_LIST})
add_dependencies(pluxo_engine pluxo_skin_art)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/engine/render/texture.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PLUXO_BUILT_ASSETS_DIR="${PLUXO_BUILT_ASSETS_AT}")
