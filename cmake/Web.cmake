# The web build (configured with emcmake): the game alone, as WebAssembly for a browser page with
# WebGL2, single-threaded, its assets packed beside it. scripts/web/build.sh drives it.
include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)

# The packed files' places in the page's file system.
set(PLUXO_ASSETS_AT /assets)
set(PLUXO_BUILT_ASSETS_AT /assets-built)

# The old C++ library's missing headers come first; its experimental coroutines need tail calls.
# WebAssembly's own exceptions: the JavaScript ones route every call that may unwind through JS.
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/web/compat -fwasm-exceptions -mtail-call
  -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

