#pragma once

namespace engine::portable {

// Trigonometry computed from IEEE additions, multiplications, divisions and square roots only,
// so that every build (glibc natively, musl in the browser) gets the same bits for the same
// input. Each is within an ulp of the exact value for the arguments a game uses; NaN, infinite
// and signed-zero arguments give what the C library's functions give.
float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sin, float& cos);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);

}  // namespace engine::portable
