// The C library's float trigonometry, answered by the engine's portable functions. Defined in the
// program, these are the ones every caller links to, Bullet's shared libraries included, so that
// a simulation computes the same bits natively and in the browser, whose C library rounds some of
// these functions differently. The float functions on which both libraries agree (sqrtf, expf,
// logf, powf, fmodf, ...) stay the library's.
#include "engine/math/portable_math.hpp"

extern "C" {

float sinf(float x) { return engine::portable::Sin(x); }
float cosf(float x) { return engine::portable::Cos(x); }
void sincosf(float x, float* sin, float* cos) { engine::portable::SinCos(x, *sin, *cos); }
float tanf(float x) { return engine::portable::Tan(x); }
float asinf(float x) { return engine::portable::Asin(x); }
float acosf(float x) { return engine::portable::Acos(x); }
float atanf(float x) { return engine::portable::Atan(x); }
float atan2f(float y, float x) { return engine::portable::Atan2(y, x); }
}
