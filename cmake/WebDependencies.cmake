# The web build's libraries: SDL2, Bullet, SQLite, Dear ImGui and stb built for WebAssembly by
# scripts/web/deps.sh into PLUXO_WEB_DEPS_DIR, and the header-only Debian libraries through its
# folder of links (never /usr/include). The targets carry the names the native build gives them.
set(PLUXO_WEB_DEPS_DIR "$ENV{PLUXO_WEB_DEPS_DIR}" CACHE PATH "Web dependencies built by scripts/web/deps.sh")
if(NOT PLUXO_WEB_DEPS_DIR)
  set(PLUXO_WEB_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/web-deps CACHE PATH "" FORCE)
endif()
set(PLUXO_WEB_PREFIX ${PLUXO_WEB_DEPS_DIR}/prefix)
set(PLUXO_WEB_LINKS ${PLUXO_WEB_DEPS_DIR}/links)
if(NOT EXISTS ${PLUXO_WEB_PREFIX}/READY)
  message(FATAL_ERROR "No web dependencies in ${PLUXO_WEB_DEPS_DIR}: run scripts/web/deps.sh first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${PLUXO_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${PLUXO_WEB_PREFIX})

find_package(SDL2 CONFIG REQUIRED)
find_package(Bullet CONFIG REQUIRED)
find_package(imgui CONFIG REQUIRED)
find_package(stb CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)

function(pluxo_web_headers target folder)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${folder})
endfunction()
pluxo_web_headers(nlohmann_json::nlohmann_json ${PLUXO_WEB_LINKS})
pluxo_web_headers(CLI11::CLI11 ${PLUXO_WEB_LINKS})
pluxo_web_headers(pluxo_tweeny ${PLUXO_WEB_LINKS}/tweeny)

if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
add_library(pluxo_stb INTERFACE)
target_link_libraries(pluxo_stb INTERFACE stb::stb)
add_library(pluxo_bullet INTERFACE)
target_link_libraries(pluxo_bullet INTERFACE Bullet::Bullet)
add_library(pluxo_imgui INTERFACE)
target_link_libraries(pluxo_imgui INTERFACE imgui::imgui)
# OpenGL ES 3.0 is the browser's WebGL2: its headers come with Emscripten, its calls with the link.
add_library(pluxo_gl INTERFACE)

# The old C++ library's missing pieces (web/compat), for every target of the web build.
add_library(pluxo_web_compat STATIC ${PROJECT_SOURCE_DIR}/web/compat/float_chars.cpp)
