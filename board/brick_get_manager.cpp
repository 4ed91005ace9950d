/*
 * Start fills a queue with inactive tokens, and OnClickBrick_Call takes them from its front,
 * dresses them in the icon of their kind and sends them off on a tween. The tween's end hides the
 * token and puts it back, so a token is either queued or counted in flying_.
 */
#include "board/brick_get_manager.h"

#include "board/brick.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace clockout {

void BrickGetManager::Start() {
  if (!tokenTemplate) return;
  for (int i = 0; i < poolSize; ++i) {
    pf::GameObject* t = scene().Instantiate(tokenTemplate, root);
    t->transform.localScale = {1, 1, 1};
    t->SetActive(false);
    bricksQueue.push_back(t);
  }
}

void BrickGetManager::OnClickBrick_Call(const std::string& type, pf::GameObject* startpos, pf::GameObject* target,
                                        int count) {
  if (!startpos || !target) return;
  int index = -1;
  // The first marker found in array order wins. "Brick_C" also contains "B" and would give 1, so
  // pass the bare marker.
  for (size_t i = 0; i < kRewardMarkers.size() && index < 0; ++i)
    if (!type.empty() && type.find(kRewardMarkers[i]) != std::string::npos) index = static_cast<int>(i);
  auto& rnd = pf::Engine::Get().random();
  for (int n = 0; n < count; ++n) {
    if (bricksQueue.empty()) return;  // the surplus makes no token; the credit is whole anyway
    pf::GameObject* t = bricksQueue.front();
    bricksQueue.pop_front();
    if (index >= 0 && endPosList[static_cast<size_t>(index)]) {
      auto* from = endPosList[static_cast<size_t>(index)]->GetComponent<pf::Image>();
      if (auto* img = t->GetComponent<pf::Image>(); img && from) img->sprite = from->sprite;
    }
    pf::Vec3 p = startpos->transform.position();
    p.x += rnd.Range(-0.5f, 0.5f);
    p.y += rnd.Range(-0.5f, 0.5f);
    t->transform.SetPosition(p);
    const float seconds = rnd.Range(0.5f, 1.0f);
    t->SetActive(true);
    ++flying_;
    // The target's position is read once at launch; a target that moves later is not followed.
    scene().tweens().Move(t, target->transform.position(), seconds, pf::Ease::OutQuad, [this, t] {
      t->SetActive(false);
      bricksQueue.push_back(t);
      --flying_;
    });
  }
}

}  // namespace clockout
