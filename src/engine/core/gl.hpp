#pragma once

// OpenGL for every file that draws: desktop GL 3.3 core through epoxy, or OpenGL ES 3.0 (WebGL2)
// in the browser. Code that includes this uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The first lines of every shader: the language version and, for ES, the default precisions.
#ifdef __EMSCRIPTEN__
inline constexpr const char* ShaderPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
inline constexpr const char* ShaderVersionLine = "#version 300 es";
// The context to ask for: OpenGL ES 3.0, or desktop OpenGL 3.3 core.
inline constexpr bool OpenGlEs = true;
inline constexpr int OpenGlMinorVersion = 0;
#else
inline constexpr const char* ShaderPreamble = "#version 330 core\n";
inline constexpr const char* ShaderVersionLine = "#version 330";
inline constexpr bool OpenGlEs = false;
inline constexpr int OpenGlMinorVersion = 3;
#endif

}  // namespace engine
