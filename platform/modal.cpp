/*
 * Keeps the stack of open panels and the queue of panels waiting their turn. Enabling a Modal
 * pushes it, and disabling or destroying it removes it, so the stack follows the objects' active
 * state. Request queues a panel and tries ShowWaiting at once; the frame loop tries again while
 * panels still wait.
 */
#include "platform/modal.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/widgets.h"

namespace pf {

bool Modal::Closable() const {
  if (!back || !back->isActiveAndEnabled() || !back->interactable) return false;
  return !mayClose || mayClose();
}

void Modal::OnEnable() { scene().modals().Push(this); }
void Modal::OnDisable() { scene().modals().Remove(this); }
void Modal::OnDestroy() { scene().modals().Remove(this); }

bool ModalStack::Waiting(const GameObject* panel) const {
  return std::find(queue_.begin(), queue_.end(), panel) != queue_.end();
}

void ModalStack::Request(GameObject* panel) {
  if (!panel || panel->activeSelf() || Waiting(panel)) return;
  queue_.push_back(panel);
  ShowWaiting();
}

void ModalStack::ShowWaiting() {
  // Not in the middle of a press, nor right after one: it would take what was meant for below.
  if (Input::pointerHeld || Time::unscaledTime - lastPressAt < calmSeconds) return;
  while (open_.empty() && !queue_.empty()) {
    GameObject* next = queue_.front();
    queue_.pop_front();
    // The panel may have been destroyed, or shown some other way, while it waited.
    if (next->destroyed() || next->activeSelf()) continue;
    // Push compares against this, so a queued panel taking its turn is not warned about.
    opening_ = next;
    next->SetActive(true);
    opening_ = nullptr;
    ++waitedOpens_;
  }
}

bool ModalStack::TakesInput(const GameObject* o) const {
  if (open_.empty()) return true;
  const Modal* t = open_.back();
  // Walks up the parents, so a child of the panel or of a companion counts too.
  for (; o; o = o->parent()) {
    if (o == t->gameObject) return true;
    if (std::find(t->companions.begin(), t->companions.end(), o) != t->companions.end()) return true;
  }
  return false;
}

bool ModalStack::Back() {
  if (cover && cover->activeInHierarchy()) return true;
  if (open_.empty()) return false;
  Modal* t = open_.back();
  if (t->Closable()) {
    ++closedByBack_;
    t->back->Click();
  }
  // True even if the panel refused to close, so the key goes no further.
  return true;
}

void ModalStack::Push(Modal* m) {
  if (std::find(open_.begin(), open_.end(), m) != open_.end()) return;
  if (m->arrival == Modal::Arrival::Waits && !open_.empty() && opening_ != m->gameObject)
    log::Warn("panel '{}' opened over '{}' instead of waiting for it", m->gameObject->name,
              open_.back()->gameObject->name);
  if (m->canvas) {
    // Base 10 over an open panel at 12 on the same layer gives 13; panels on other layers don't
    // count.
    int order = m->baseOrder;
    for (const Modal* under : open_)
      if (under->canvas && under->canvas->sortingLayer == m->canvas->sortingLayer)
        order = std::max(order, under->canvas->sortingOrder + 1);
    m->canvas->sortingOrder = order;
  }
  open_.push_back(m);
  ++opened_;
}

void ModalStack::Remove(Modal* m) {
  auto it = std::find(open_.begin(), open_.end(), m);
  // OnDisable and OnDestroy can both call this for one panel; the later call finds nothing to do.
  if (it == open_.end()) return;
  open_.erase(it);
  if (m->canvas) m->canvas->sortingOrder = m->baseOrder;
}

}  // namespace pf
