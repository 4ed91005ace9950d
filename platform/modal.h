#pragma once
// Modal panels: one stack per scene. The rule, in one place:
//  - the panel opened last is on top and is drawn over every other open panel;
//  - only the top panel (and the controls it names as its companions) takes the pointer, the
//    keys and Escape; nothing under it reacts; with no panel open everything does;
//  - a panel the player opens (by a press on the top panel, or on the bare fight) goes on top at
//    once; a panel that opens by itself (Arrival::Waits: a level-up, a fight's result, an offer)
//    waits in a queue, in the order it asked, until no panel is open, and never opens underneath;
//  - Escape presses the top panel's back control when it may be closed (not an ad that is
//    playing, a prize that waits, a batch being shown); with no panel open it is the game's.
#include <deque>
#include <functional>
#include <vector>

#include "platform/object.h"

namespace pf {

class Button;
class Canvas;
class ModalStack;

// On a panel's root object, beside its own Canvas (overrideSorting): showing the object opens the
// panel, hiding it closes it, however that is done.
class Modal : public Component {
 public:
  enum class Arrival { OnTop, Waits };
  Arrival arrival = Arrival::OnTop;
  Canvas* canvas = nullptr;  // raised over the open panels while this one is open
  int baseOrder = 0;         // the canvas's order when nothing is under it
  Button* back = nullptr;    // what Escape presses; null: Escape leaves the panel open
  std::function<bool()> mayClose;          // besides `back` taking presses; null: always
  std::vector<GameObject*> companions;     // controls outside the panel that work with it

  bool Closable() const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class ModalStack {
 public:
  bool bare() const { return open_.empty(); }
  Modal* top() const { return open_.empty() ? nullptr : open_.back(); }
  const std::vector<Modal*>& open() const { return open_; }
  size_t waiting() const { return queue_.size(); }
  // Since the scene began: panels opened, of those the ones that had waited, Escape closes.
  int opened() const { return opened_; }
  int waitedOpens() const { return waitedOpens_; }
  int closedByBack() const { return closedByBack_; }
  bool Waiting(const GameObject* panel) const;

  // A panel that opens by itself: shown at once when no panel is open, else queued.
  void Request(GameObject* panel);
  // Whether a press or key on `o` may reach it: inside the top panel or one of its companions.
  bool TakesInput(const GameObject* o) const;
  // Escape: true when a panel is open (it was closed if it may be), false at the bare fight.
  bool Back();
  // Once a frame, after input: the first queued panel opens if nothing is open and the pointer
  // has been still for `calmSeconds` (a panel that came mid-tap would take the tap).
  void ShowWaiting();
  float calmSeconds = 0;
  float lastPressAt = -1e9f;  // unscaled time of the pointer's last press, told by the engine

  // A cover over everything while the scene settles (the loading screen): Escape does nothing
  // while it shows, so no panel that opened beneath it is closed unseen.
  GameObject* cover = nullptr;

  // Plumbing for Modal.
  void Push(Modal* m);
  void Remove(Modal* m);

 private:
  std::vector<Modal*> open_;            // bottom to top
  std::deque<GameObject*> queue_;       // panels waiting for the fight to be bare
  const GameObject* opening_ = nullptr; // the queued panel being shown now
  int opened_ = 0, waitedOpens_ = 0, closedByBack_ = 0;
};

}  // namespace pf
