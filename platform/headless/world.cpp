/*
 * Builds an engine on headless services and drives it by hand. Input calls only queue events;
 * nothing reacts until Step runs a frame, and Step first moves the fake clock by the frame's
 * delta. The services are members here, and the engine holds only pointers to them.
 */
#include "platform/headless/world.h"

#include <ctime>

#include "platform/physics.h"
#include "platform/widgets.h"

namespace pf::headless {

TimePoint DefaultStartTime() {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 1;
  tm.tm_hour = 9;
  // -1 lets mktime decide whether daylight saving applies, so the hour stays 09:00 local time.
  tm.tm_isdst = -1;
  return TimePoint(std::chrono::seconds(std::mktime(&tm)));
}

World::World(WorldOptions o)
    : clock_(o.startTime.value_or(DefaultStartTime())),
      random_(o.seed),
      resources_(o.resourceRoots),
      dt_(o.deltaTime) {
  if (o.store) {
    store_ = o.store;
  } else {
    ownedStore_ = SaveStore::OpenInMemory();
    store_ = ownedStore_.get();
  }
  if (!o.language.empty()) app_.OverrideLanguage(o.language);
  app_.urlOpener = [](std::string_view) { return true; };  // never start a browser from a test
  engine_ = std::make_unique<Engine>(Services{store_, &clock_, &random_, o.audio ? o.audio : &audio_, &resources_, &app_});
}

// The engine goes first, because ending its scene may still reach the services.
World::~World() { engine_.reset(); }

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_.Advance(std::chrono::microseconds(static_cast<int64_t>(dt_ * 1e6)));
    engine_->Frame(dt_, dt_);
  }
}

void World::StepSeconds(float seconds) {
  // Rounds to the nearest frame: 0.5 s at 1/60 gives 30.
  int frames = static_cast<int>(seconds / dt_ + 0.5f);
  Step(frames);
}

bool World::PointerAt(const std::string& objectName, PointerEvent::Type type) {
  GameObject* o = engine_->scene().Find(objectName);
  if (!o) return false;
  auto c = WidgetCentre(*o);
  if (!c) return false;
  engine_->PushPointer({type, *c});
  return true;
}

// Both events join the queue together, so the next frame handles the press and then the release.
bool World::Click(const std::string& objectName) {
  if (!PointerAt(objectName, PointerEvent::Type::Down)) return false;
  return PointerAt(objectName, PointerEvent::Type::Up);
}
bool World::Press(const std::string& objectName) { return PointerAt(objectName, PointerEvent::Type::Down); }
bool World::Release(const std::string& objectName) { return PointerAt(objectName, PointerEvent::Type::Up); }

}  // namespace pf::headless
