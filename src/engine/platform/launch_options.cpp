#include "engine/platform/launch_options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* LaunchOptionsUsage() {
  return "usage: pluxo [--headless | --offscreen] [--frames N] [--screenshot PATH] [--data-dir DIR]\n"
         "             [--size WxH] [--fullscreen] [--debug-lines]\n";
}

bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& options, std::string& error,
                        const std::vector<LaunchFlag>& appFlags) {
  ApplicationSettings& app = options.application;
  // SDL_VIDEODRIVER=offscreen asks for the offscreen renderer as well.
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "offscreen")
    app.mode = RunMode::Offscreen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      app.mode = RunMode::Headless;
    } else if (a == "--offscreen") {
      app.mode = RunMode::Offscreen;
    } else if (a == "--fullscreen") {
      app.window.fullscreen = true;
    } else if (a == "--debug-lines") {
      app.debugLines = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseInt(v, app.frames) || app.frames < 1) {
        error = "--frames needs a whole number of at least 1, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(app.screenshotPath)) return false;
      if (app.screenshotPath.empty()) {
        error = "--screenshot needs a file path";
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 1 || h < 1 ||
          w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
        return false;
      }
      app.window.width = w;
      app.window.height = h;
    } else if (auto flag =
                   std::find_if(appFlags.begin(), appFlags.end(), [&](const LaunchFlag& f) { return f.name == a; });
               flag != appFlags.end()) {
      if (flag->takesValue && !value(v)) return false;
      if (!flag->apply(flag->takesValue ? v : std::string(), error)) return false;
    } else {
      error = "unknown flag \"" + a + "\"";
      return false;
    }
  }
  // A screenshot with no frame limit is taken on the first frame and ends the run.
  if (!app.screenshotPath.empty() && app.frames == 0) app.frames = 1;
  return true;
}

}  // namespace engine
