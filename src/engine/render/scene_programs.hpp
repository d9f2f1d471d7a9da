#pragma once

#include "engine/render/shader_program.hpp"

namespace engine {

// The scene renderer's GL programs, each with the locations of its uniforms looked up once
// when it links. Invalid (with the shader's log line) when a program does not build.

// Lit, instanced meshes: per-instance model matrices in attributes 3-6.
class LitProgram : public ShaderProgram {
 public:
  LitProgram();

  int viewProjection, ambient, cameraPosition, texture;
  int light0Direction, light0Color;
  int light1Mode, light1Vector, light1Color, light1Range;
  int color, emission, unlit;
  int shadows, shadowMap, shadowMatrix, shadowTexel, shadowNormalOffset, shadowDepthBias, shadowStrength;
  int cameraForward, shadowDistance;
  int cutout, cutoutRim, opening, openingFade;
};

// Depth from the main light into the shadow map, instanced like the lit program.
class ShadowDepthProgram : public ShaderProgram {
 public:
  ShadowDepthProgram();

  int lightViewProjection, cutout;
};

// Unlit, coloured vertices: sprites, particles and debug lines.
class UnlitProgram : public ShaderProgram {
 public:
  UnlitProgram();

  int viewProjection, texture, roundDots;
};

}  // namespace engine
