#pragma once
// The frame loop and the services the game reaches. One engine is current at a time; the game
// reaches it through Engine::Get() the way its components reach the scene's facilities.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/save_store.h"
#include "platform/scene.h"

namespace pf {

struct Services {
  SaveStore* store = nullptr;
  Clock* clock = nullptr;
  Random* random = nullptr;
  AudioDevice* audio = nullptr;
  Resources* resources = nullptr;
  Application* app = nullptr;
};

class PointerRouter;

class Engine {
 public:
  explicit Engine(Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running now (the last one made and not yet gone).
  static Engine& Get();
  static bool HasCurrent();

  SaveStore& store() const { return *s_.store; }
  Clock& clock() const { return *s_.clock; }
  Random& random() const { return *s_.random; }
  AudioDevice& audio() const { return *s_.audio; }
  Resources& resources() const { return *s_.resources; }
  Application& app() const { return *s_.app; }

  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Replaces the scene now (start-up, tests). Throws std::runtime_error for an unknown name.
  void LoadSceneNow(const std::string& name);
  // Replaces the scene at the end of this frame. `between` runs after the old scene has ended and
  // before the new one is built (replacing the save under a scene that could still write it).
  void LoadScene(const std::string& name, std::function<void()> between = {});
  Scene& scene() const { return *scene_; }
  bool hasScene() const { return scene_ != nullptr; }
  int sceneLoads() const { return sceneLoads_; }

  // Input is handled at the start of the next frame, in arrival order.
  void PushPointer(PointerEvent e) { input_.push_back({InputEvent::Kind::Pointer, e, Key::Escape, {}}); }
  void PushKey(Key k) { input_.push_back({InputEvent::Kind::Key, {}, k, {}}); }
  void PushKeyUp(Key k) { input_.push_back({InputEvent::Kind::KeyUp, {}, k, {}}); }
  void PushText(std::string utf8) { input_.push_back({InputEvent::Kind::Text, {}, Key::Escape, std::move(utf8)}); }
  // A file dropped onto the window: Input::droppedFile holds its path for the next frame.
  void PushDrop(std::string path) { input_.push_back({InputEvent::Kind::Drop, {}, Key::Escape, std::move(path)}); }

  // One frame in the fixed order below; rendering is the backend's, after this returns.
  void Frame(float deltaTime, float unscaledDeltaTime);
  // Pause/resume notification to every component (minimise/restore).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  PointerRouter& pointer() { return *router_; }

 private:
  void RunFrame(float deltaTime);  // the frame's steps, inside its save group
  void DispatchInput();
  Services s_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pendingLoad_;
  std::function<void()> pendingBetween_;
  int sceneLoads_ = 0;
  struct InputEvent {
    enum class Kind { Pointer, Key, KeyUp, Text, Drop } kind;
    PointerEvent pointer;
    Key key;
    std::string text;
  };
  std::deque<InputEvent> input_;
  std::unique_ptr<PointerRouter> router_;
  bool paused_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace pf
