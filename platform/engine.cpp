#include "platform/engine.h"

#include <optional>

#include <stdexcept>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace pf {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Services services) : s_(services), router_(std::make_unique<PointerRouter>()) {
  previous_ = g_current;
  g_current = this;
  Time::time = Time::deltaTime = Time::unscaledTime = Time::unscaledDeltaTime = 0;
  Time::timeD = Time::unscaledTimeD = 0;
  Time::frameCount = 0;
  Input::escapeDown = false;
  Input::held = 0;
  Input::down = 0;
  Input::droppedFile.clear();
  Input::pointerHeld = false;
}

Engine::~Engine() {
  scene_.reset();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Get() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) throw std::runtime_error("unknown scene: " + name);
  router_ = std::make_unique<PointerRouter>();
  scene_.reset();  // the old scene ends completely before the new one begins
  if (auto between = std::move(pendingBetween_)) {
    pendingBetween_ = nullptr;
    between();
  }
  scene_ = std::make_unique<Scene>(*this, name);
  ++sceneLoads_;
  log::Info("scene '{}' loaded", name);
  std::optional<SaveGroup> saves;
  if (s_.store) saves.emplace(*s_.store);
  scene_->BeginBuild();
  try {
    it->second(*scene_);
  } catch (...) {
    scene_->EndBuild();
    throw;
  }
  scene_->EndBuild();
}

void Engine::LoadScene(const std::string& name, std::function<void()> between) {
  if (!HasScene(name)) {
    log::Error("scene load refused: unknown scene '{}'", name);
    return;
  }
  pendingLoad_ = name;
  if (between) pendingBetween_ = std::move(between);
}

void Engine::DispatchInput() {
  Input::escapeDown = false;
  Input::down = 0;
  Input::droppedFile.clear();
  while (!input_.empty()) {
    InputEvent e = std::move(input_.front());
    input_.pop_front();
    switch (e.kind) {
      case InputEvent::Kind::Key:
        Input::held |= Input::Bit(e.key);
        if (router_->Key(*scene_, e.key)) break;  // typed into a field
        // The back key closes the top panel; only at the bare fight is it the game's.
        if (e.key == Key::Escape && scene_->modals().Back()) break;
        if (e.key == Key::Escape) Input::escapeDown = true;
        Input::down |= Input::Bit(e.key);
        break;
      case InputEvent::Kind::KeyUp: Input::held &= ~Input::Bit(e.key); break;
      case InputEvent::Kind::Text: router_->Text(*scene_, e.text); break;
      case InputEvent::Kind::Drop: Input::droppedFile = std::move(e.text); break;
      case InputEvent::Kind::Pointer:
        Input::pointerPosition = e.pointer.pos;
        if (e.pointer.type == PointerEvent::Type::Down) Input::pointerHeld = true;
        if (e.pointer.type == PointerEvent::Type::Up) Input::pointerHeld = false;
        router_->Handle(*scene_, e.pointer);
        break;
    }
    // A handler may have asked for a new scene; the rest of the input belonged to the old one.
    if (!scene_) break;
  }
}

// The one place that fixes the order of a frame.
void Engine::Frame(float deltaTime, float unscaledDeltaTime) {
  if (!scene_) return;
  Time::frameCount += 1;
  Time::deltaTime = deltaTime;
  Time::unscaledDeltaTime = unscaledDeltaTime;
  Time::timeD += deltaTime;
  Time::unscaledTimeD += unscaledDeltaTime;
  Time::time = static_cast<float>(Time::timeD);
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeD);

  // A kill mid-frame leaves the frame's changes whole or absent; nothing of it has been shown yet.
  // The group is closed by hand: a scoped SaveGroup asks the C++ runtime twice a frame whether an
  // exception is in flight.
  SaveStore* store = s_.store;
  if (!store) return RunFrame(deltaTime);
  store->BeginGroup();
  try {
    RunFrame(deltaTime);
  } catch (...) {
    store->EndGroup(false);
    throw;
  }
  store->EndGroup(true);
}

void Engine::RunFrame(float deltaTime) {
  Scene& s = *scene_;
  DispatchInput();                  // 1. input events and widget callbacks,
  if (!scene_) return;
  s.modals().lastPressAt = router_->lastPress();
  if (s.modals().waiting()) s.modals().ShowWaiting();  // panels that waited for the bare fight,
  router_->LetGoCovered(s);         //    presses held on what a panel now covers
  ProcessTriggerContacts(s);        // 2. trigger contacts
  s.DeliverStarts();                // 3. Start of new components,
  s.RunUpdates();                   //    then Update in creation order
  s.RunRoutines();                  // 4. routines and delayed calls that are due
  StepAnimators(s, deltaTime);      // 5. animators (and their events),
  s.tweens().Step(deltaTime);       //    tweens (and their completions)
  s.FlushDestroyed();
  if (!pendingLoad_.empty()) {      // 6. a deferred scene load
    std::string name;
    name.swap(pendingLoad_);
    LoadSceneNow(name);
  }
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  log::Info("{}", paused ? "application paused" : "application resumed");
  std::optional<SaveGroup> saves;
  if (s_.store) saves.emplace(*s_.store);
  if (scene_) scene_->NotifyPause(paused);
}

}  // namespace pf
