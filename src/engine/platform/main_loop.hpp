#pragma once

#include <functional>

namespace engine {

// The program's frame loop: `frame` runs until it returns false, then `finish` gives the program's
// exit code. Natively the call loops and returns that code. A browser page must not block, so
// there the call returns 0 at once and `frame` runs once per animation frame; the page is told
// the exit code (WebPage::Finish). Everything the two use must be owned by them, not by the
// caller's stack.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

// Whether the host paces the frames (a browser's animation frames): the program then never waits
// for its own frame rate.
bool HostPacesFrames();

}  // namespace engine
