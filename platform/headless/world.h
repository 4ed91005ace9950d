#pragma once
// An engine with every service filled in for headless runs and tests: an in-memory store unless
// one is given, a fake wall clock that advances with game time, a seeded random source, no audio unless a device is given.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace pf::headless {

struct WorldOptions {
  SaveStore* store = nullptr;  // not owned; null: a fresh in-memory store
  AudioDevice* audio = nullptr;  // not owned; null: no sound
  std::optional<TimePoint> startTime;  // default 2026-01-01 09:00 local
  uint64_t seed = 1;
  std::string language;  // "" = from the environment
  std::string resourceRoots = CO_RESOURCE_DIRS;
  float deltaTime = 1.0f / 60.0f;
};

class World {
 public:
  explicit World(WorldOptions o = {});
  ~World();

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  SaveStore& store() { return *store_; }
  FakeClock& clock() { return clock_; }
  FakeRandom& random() { return random_; }
  NullAudioDevice& audio() { return audio_; }
  Application& app() { return app_; }
  Resources& resources() { return resources_; }
  float deltaTime() const { return dt_; }

  // One fixed step: the wall clock moves with game time.
  void Step(int frames = 1);
  void StepSeconds(float seconds);
  // Presses and releases inside the named object's widget, as the pointer would.
  bool Click(const std::string& objectName);
  bool Press(const std::string& objectName);
  bool Release(const std::string& objectName);
  void Key(pf::Key k) { engine_->PushKey(k); }
  void KeyUp(pf::Key k) { engine_->PushKeyUp(k); }

 private:
  bool PointerAt(const std::string& objectName, PointerEvent::Type type);
  std::unique_ptr<SaveStore> ownedStore_;
  SaveStore* store_;
  FakeClock clock_;
  FakeRandom random_;
  NullAudioDevice audio_;
  Resources resources_;
  Application app_;
  std::unique_ptr<Engine> engine_;
  float dt_;
};

TimePoint DefaultStartTime();

}  // namespace pf::headless
