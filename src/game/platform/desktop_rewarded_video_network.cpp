/*
 * Acts as a rewarded video network with timed loads and a video drawn in the scene. After Start, a
 * zone goes from idle to loading to ready, and Show uses up the loaded video. Load's timer runs as
 * background work and its answer is posted to the main loop, where the zone's state changes. That
 * state lives in Core, which callbacks hold weakly, so they do nothing once the network is gone.
 * Listener events are posted too, so none fires inside the call that caused it.
 */
#include "game/platform/desktop_rewarded_video_network.hpp"

#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/platform/desktop_video_overlay.hpp"
#include "game/platform/main_thread_handover.hpp"

namespace pluxo {

namespace {

constexpr const char* Tag = "[DesktopVideoNetwork] ";

// At most one of the two flags is set: Load starts only when both are clear, and the answer clears
// loading before it sets ready.
struct ZoneState {
  std::string name;
  bool loading = false;
  bool ready = false;
};

}  // namespace

struct DesktopRewardedVideoNetwork::Core {
  explicit Core(DesktopVideoNetworkSettings s) : settings(std::move(s)) {}

  DesktopVideoNetworkSettings settings;
  Events events;
  bool started = false;
  bool loadsOnItsOwn = false;
  bool paused = false;
  std::map<std::string, ZoneState> zones;  // by zone identifier
  engine::Ref<DesktopVideoOverlay> overlay;
  std::string showingZone;

  // Null for an unknown zone. The pointer stays valid when zones are added, since map nodes do not
  // move.
  ZoneState* Find(const std::string& zone) {
    auto it = zones.find(zone);
    return it == zones.end() ? nullptr : &it->second;
  }
};

namespace {

using CoreRef = std::weak_ptr<DesktopRewardedVideoNetwork::Core>;

// The video as the last child of the top-most canvas, so that it draws above every screen and
// the hole's touch test sees it; on a canvas of its own when the scene has none.
engine::SceneObject* InstantiateOverlay() {
  engine::Scene& scene = *engine::Scene::Current();
  std::vector<engine::Canvas*> canvases;
  engine::Canvas::RootsInDrawingOrder(scene, canvases);
  engine::Transform* parent = nullptr;
  if (!canvases.empty()) {
    parent = &canvases.back()->transform();
  } else {
    auto& root = scene.CreateObject("VideoAdCanvas");
    root.AddComponent<engine::Canvas>().sortingOrder = 1000;
    parent = &root.transform();
  }
  return engine::AssetDatabase::Instance().Instantiate(DesktopVideoOverlay::TemplatePath, parent);
}

}  // namespace

DesktopRewardedVideoNetwork::DesktopRewardedVideoNetwork(DesktopVideoNetworkSettings settings)
    : _core(std::make_shared<Core>(std::move(settings))) {}

const DesktopVideoNetworkSettings& DesktopRewardedVideoNetwork::settings() const { return _core->settings; }

void DesktopRewardedVideoNetwork::Start(const Zones& zones, Events events, engine::Scene& scene) {
  // A second start (a new game scene) hands the events to the new listener; loaded videos stay.
  MainThreadHandover::Install(scene);
  // Callbacks look the events up in Core when they run, so answers already under way reach the new
  // listener.
  _core->events = std::move(events);
  _core->loadsOnItsOwn = zones.loadsOnItsOwn;
  // A known zone only has its name replaced, which keeps its loading and ready flags; zones absent
  // from the new list remain.
  for (const auto& [name, id] : zones.zones) _core->zones[id].name = name;
  _core->started = true;
  // Also restores the runner after Destroy. Load returns at once without the runner or the started
  // flag, so both come before the automatic loads below.
  if (!_loads) _loads = std::make_unique<BackgroundWork>();
  engine::Log::Info(std::string(Tag) + "Started with " + std::to_string(zones.zones.size()) + " zone(s), answering " +
                    VideoNetworkAnswerName(_core->settings.Answer));
  if (_core->loadsOnItsOwn)
    for (const auto& [id, state] : _core->zones) Load(id);
}

bool DesktopRewardedVideoNetwork::IsInitialised() const { return _core->started; }

void DesktopRewardedVideoNetwork::Load(const std::string& zone) {
  if (!_core->started) return;
  ZoneState* state = _core->Find(zone);
  if (!state) {
    MainThreadHandover::Post([core = CoreRef(_core), zone] {
      auto c = core.lock();
      if (c && c->events.failedToLoad) c->events.failedToLoad(zone, "Unknown zone");
    });
    return;
  }
  // A repeated request is ignored without an event while a load is pending or a video is waiting,
  // and so is a request after Destroy.
  if (state->loading || state->ready || !_loads) return;
  state->loading = true;
  // The setting is a fractional number of seconds, so it needs an explicit cast to clock ticks:
  // 1.5 becomes 1,500,000,000 on a nanosecond clock.
  const auto due = BackgroundWork::Clock::now() + std::chrono::duration_cast<BackgroundWork::Clock::duration>(
                                                      std::chrono::duration<double>(_core->settings.LoadSeconds));
  // This may run on the worker thread, so it only posts; Core is locked and changed on the main
  // loop.
  _loads->RunAt(due, [core = CoreRef(_core), zone] {
    MainThreadHandover::Post([core, zone] {
      auto c = core.lock();
      if (!c) return;
      ZoneState* answered = c->Find(zone);
      // Destroy clears the loading flag, which makes an answer already posted by then come to
      // nothing.
      if (!answered || !answered->loading) return;
      // Cleared before the events go out, so a failedToLoad handler can call Load again straight
      // away.
      answered->loading = false;
      switch (c->settings.Answer) {
        case VideoNetworkAnswer::Fill:
        // An early-closing video loads like a full one; the difference appears in Show.
        case VideoNetworkAnswer::CloseEarly:
          answered->ready = true;
          if (c->events.loaded) c->events.loaded(zone, c->settings.NetworkName, c->settings.Ecpm);
          break;
        case VideoNetworkAnswer::NoFill:
          if (c->events.failedToLoad) c->events.failedToLoad(zone, "No fill");
          break;
        case VideoNetworkAnswer::LoadError:
          if (c->events.failedToLoad) c->events.failedToLoad(zone, "Network error: the request failed");
          break;
      }
    });
  });
}

bool DesktopRewardedVideoNetwork::IsReady(const std::string& zone) const {
  const auto it = _core->zones.find(zone);
  // While a video is on screen no zone counts as ready, even one with a loaded video, which agrees
  // with the refusal in Show.
  return it != _core->zones.end() && it->second.ready && !_core->overlay;
}

void DesktopRewardedVideoNetwork::Show(const std::string& zone) {
  // The posted callback copies the zone but carries only the pointer to the error text, so pass
  // string literals here.
  auto failed = [this, &zone](const char* error) {
    MainThreadHandover::Post([core = CoreRef(_core), zone, error] {
      auto c = core.lock();
      if (c && c->events.failedToShow) c->events.failedToShow(zone, error);
    });
  };
  ZoneState* state = _core->Find(zone);
  if (!state) return failed("Unknown zone");
  if (_core->overlay) return failed("A video is on screen already");
  if (!state->ready) return failed("No video is loaded");
  engine::SceneObject* object = InstantiateOverlay();
  auto* overlay = object ? object->GetComponent<DesktopVideoOverlay>() : nullptr;
  if (!overlay) {
    engine::Log::Error(std::string(Tag) + "The video template \"" + DesktopVideoOverlay::TemplatePath +
                       "\" has no DesktopVideoOverlay; nothing is shown");
    // Without this the instance would stay on the canvas with nothing to close it.
    if (object) engine::Scene::Current()->Destroy(*object);
    return failed("The video cannot be drawn");
  }
  // Used up only once the overlay exists, so a template that cannot be drawn leaves the video
  // loaded for another try.
  state->ready = false;
  _core->overlay = overlay;
  _core->showingZone = zone;
  const bool closesEarly = _core->settings.Answer == VideoNetworkAnswer::CloseEarly;
  DesktopVideoOverlay::Listener listener;
  listener.completed = [core = CoreRef(_core), zone] {
    MainThreadHandover::Post([core, zone] {
      auto c = core.lock();
      if (c && c->events.completedWithReward) c->events.completedWithReward(zone);
    });
  };
  // The overlay is released at once, before the posted closed event, so a handler of that event
  // can already show another video. Load is called through "this" only if Core can still be
  // locked, as the network's own pointer keeps it alive.
  listener.closed = [this, core = CoreRef(_core), zone] {
    if (auto c = core.lock()) {
      c->overlay = nullptr;
      c->showingZone.clear();
    }
    MainThreadHandover::Post([core, zone] {
      auto c = core.lock();
      if (c && c->events.closed) c->events.closed(zone);
    });
    if (auto c = core.lock(); c && c->loadsOnItsOwn) Load(zone);
  };
  // A close time of -1 is passed when the video should not end early.
  overlay->Play(state->name, _core->settings.CountdownSeconds, closesEarly ? _core->settings.CloseEarlySeconds : -1,
                std::move(listener));
  // Carries over a pause set before the video was shown; SetPaused reaches only an overlay that
  // already exists.
  overlay->SetPaused(_core->paused);
  MainThreadHandover::Post([core = CoreRef(_core), zone] {
    auto c = core.lock();
    if (c && c->events.shown) c->events.shown(zone);
  });
}

void DesktopRewardedVideoNetwork::SetPaused(bool paused) {
  _core->paused = paused;
  if (auto* overlay = _core->overlay.get()) overlay->SetPaused(paused);
}

// Only logs counts: three zones asked for, of which two are known and one is ready, give "3
// zone(s), 2 known, 1 ready". The ready count is 0 while a video is on screen.
void DesktopRewardedVideoNetwork::OpenTestSuite(const std::vector<std::string>& zones) {
  size_t known = 0, ready = 0;
  for (const std::string& zone : zones) {
    if (!_core->Find(zone)) continue;
    ++known;
    if (IsReady(zone)) ++ready;
  }
  engine::Log::Info(std::string(Tag) + "Test suite: " + std::to_string(zones.size()) + " zone(s), " +
                    std::to_string(known) + " known, " + std::to_string(ready) + " ready; answering " +
                    VideoNetworkAnswerName(_core->settings.Answer));
}

DesktopVideoOverlay* DesktopRewardedVideoNetwork::overlay() const { return _core->overlay.get(); }

void DesktopRewardedVideoNetwork::Destroy() {
  // The runner goes first: should closing the overlay call the closed listener, its Load finds no
  // runner and starts nothing. Loaded videos and the started flag are kept.
  _loads.reset();
  for (auto& [id, state] : _core->zones) state.loading = false;
  if (auto* overlay = _core->overlay.get()) overlay->Close();
}

}  // namespace pluxo
