/*
 * Slides a row of tiles left for as long as a short timed run lasts. MoveTruePlay raises movebool
 * and enables the component, Update shifts the tiles, and the coroutine lowers the flag again.
 */
#include "combat/bg_scrolling.h"

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace clockout {
namespace {
constexpr float kScrollSeconds = 0.1f;
}

void BgScrolling::Start() {
  const pf::Camera* cam = scene().FindObjectOfType<pf::Camera>();
  yScreenHalfSize = cam ? cam->orthographicSize : 6.4f;
  xScreenHalfSize = yScreenHalfSize * (cam ? cam->aspect : 720.0f / 1280.0f);
  leftPosX = -(xScreenHalfSize * 2);
  // The width of the whole row, used as a jump distance: 3 tiles with a half width of 3.6 give
  // 21.6.
  rightPosX = xScreenHalfSize * 2 * static_cast<float>(backgrounds.size());
}

void BgScrolling::Update() {
  if (!movebool) {
    SetEnabled(false);  // still: nothing to do each frame until the next kill moves it
    return;
  }
  float dx = speed * pf::Time::deltaTime;
  for (pf::GameObject* tile : backgrounds) {
    pf::Vec3 p = tile->transform.position();
    p.x -= dx;
    // Adding the row's width keeps the overshoot: with those 3 tiles, -7.3 becomes 14.3 and no gap
    // opens.
    if (p.x < leftPosX) p.x += rightPosX;
    tile->transform.SetPosition(p);
  }
}

void BgScrolling::MoveTruePlay() {
  movebool = true;
  SetEnabled(true);
  StartCoroutine(MoveTruePlay_Delay());
}

pf::Routine BgScrolling::MoveTruePlay_Delay() {
  co_await pf::WaitSeconds{kScrollSeconds};
  movebool = false;
}

}  // namespace clockout
