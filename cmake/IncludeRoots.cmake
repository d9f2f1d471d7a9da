# Each library gets an include root in the build tree that holds a link to its own source folder
# only, so "engine/..." and "game/..." keep their include texts but a library sees only itself
# and what it links: the engine cannot include game/ or app/, the game cannot include app/.
function(pluxo_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
