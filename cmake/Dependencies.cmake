# Every library comes from a Debian package (scripts/packages.txt); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(pluxo_gl INTERFACE)
target_link_libraries(pluxo_gl INTERFACE PkgConfig::EPOXY)

# Header-only libraries, included as system headers so their warnings stay theirs.
add_library(pluxo_stb INTERFACE)
target_include_directories(pluxo_stb SYSTEM INTERFACE /usr/include/stb)
# Debian's libstb-dev also ships the compiled implementations.
find_library(PLUXO_STB_LIBRARY stb REQUIRED)
target_link_libraries(pluxo_stb INTERFACE ${PLUXO_STB_LIBRARY})
add_library(pluxo_tweeny INTERFACE)
target_include_directories(pluxo_tweeny SYSTEM INTERFACE /usr/include/tweeny)
add_library(pluxo_bullet INTERFACE)
target_include_directories(pluxo_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(pluxo_bullet INTERFACE ${BULLET_LINK_LIBRARIES})

# Dear ImGui: Debian's static library already holds the SDL2 and OpenGL3 back-ends we use.
add_library(pluxo_imgui INTERFACE)
target_include_directories(pluxo_imgui SYSTEM INTERFACE /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(pluxo_imgui INTERFACE /usr/lib/x86_64-linux-gnu/libimgui.a SDL2::SDL2 ${CMAKE_DL_LIBS})
