#pragma once

namespace pluxo::Animate {

// Registers the piece animations and the spline that path followers ride, with their fields,
// so piece templates load them.
void RegisterAnimateComponents();

}  // namespace pluxo::Animate
