/*
 * Builds the decoration of a rewarded ad's overlay out of scene objects: a sponsor card, a box
 * with the reward for the ad's kind, a progress bar and a hint about closing. Decorate lays all of
 * it out once under the overlay's root and leaves an AdOverlayProgress there, which fills the bar
 * frame by frame and swaps the hint at the end. Nothing here grants a reward.
 */
#include "ads/ad_overlay_look.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/time.h"

namespace clockout {
namespace {

pf::GameObject* At(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec3 pos) {
  pf::GameObject* o = s.CreateObject(name, parent);
  o->transform.localPosition = pos;
  return o;
}

pf::Image* Picture(pf::GameObject* o, const std::string& sprite, pf::Vec3 size, pf::Color color) {
  auto* img = o->AddComponent<pf::Image>();
  // An empty path means no sprite, so what remains is the size and colour.
  img->sprite = sprite.empty() ? nullptr : pf::Engine::Get().resources().TryLoadSprite(sprite);
  img->size = {size.x, size.y};
  img->color = color;
  // Keeps the decoration from catching clicks meant for the overlay's own controls.
  img->raycastTarget = false;
  return img;
}

pf::Text* Label(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec3 pos, pf::Vec2 size,
                const std::string& text, int fontSize, pf::Color color) {
  auto* t = At(s, name, parent, pos)->AddComponent<pf::Text>();
  t->text = text;
  t->size = size;
  t->fontSize = fontSize;
  t->color = color;
  t->outline = true;
  return t;
}

}  // namespace

void AdOverlayLook::Decorate(int kind) {
  pf::Scene& s = scene();
  pf::GameObject* root = s.Find("AdOverlay");
  // The overlay must already exist, which is why the manager calls this after the show has
  // started.
  if (!root) return;
  // Kinds outside 0 to 9 fall back to slot 0, so both tables can be indexed without a further
  // check.
  const size_t k = kind >= 0 && kind < static_cast<int>(rewardTexts.size()) ? static_cast<size_t>(kind) : 0;

  // The "ad" itself: the game's own promotion on a card.
  pf::GameObject* card = At(s, "AdSponsorCard", root, cardPos);
  Picture(card, "UI/Panel", cardSize, cardColor);
  Label(s, "AdSponsorTag", card, {-cardSize.x / 2 + 0.75f, cardSize.y / 2 - 0.3f, 0}, {1.3f, 0.35f}, sponsorTag, 18,
        dimTextColor);
  Picture(At(s, "AdSponsorPicture", card, picturePos), sponsorPicture, pictureSize, pf::Color::White());
  Label(s, "AdSponsorTitle", card, {0.85f, 0.45f, 0}, {3.6f, 0.8f}, sponsorTitle, 48, accentColor);
  Label(s, "AdSponsorLine", card, {0.85f, -0.45f, 0}, {3.6f, 1.0f}, sponsorLine, 24, textColor);

  // What watching to the end pays.
  pf::GameObject* reward = At(s, "AdRewardBox", root, rewardPos);
  Picture(reward, "UI/Panel", rewardSize, rewardColor);
  Label(s, "AdRewardCaption", reward, {0.35f, 0.32f, 0}, {rewardSize.x - 1.6f, 0.4f}, rewardCaption, 22, dimTextColor);
  Label(s, "AdRewardText", reward, {0.35f, -0.2f, 0}, {rewardSize.x - 1.6f, 0.55f}, rewardTexts[k], 30, accentColor);
  Picture(At(s, "AdRewardIcon", reward, {-rewardSize.x / 2 + 0.65f, 0, 0}), rewardIcons[k], {0.8f, 0.8f, 0},
          pf::Color::White());

  // The countdown as a bar, and what the close control does now.
  pf::GameObject* bar = At(s, "AdProgress", root, barPos);
  Picture(bar, "UI/BarBack", barSize, barBackColor);
  pf::Image* fill = Picture(At(s, "AdProgressFill", bar, {}), "UI/BarFill", barSize, barFillColor);
  fill->fillMethod = pf::FillMethod::Horizontal;
  fill->fillAmount = 0;
  pf::Text* hint = Label(s, "AdCloseHint", root, hintPos, {3.4f, 0.4f}, hintEarly, 18, dimTextColor);
  hint->alignment = pf::TextAlign::Right;

  auto* progress = root->AddComponent<AdOverlayProgress>();
  progress->seconds = seconds;
  progress->fill = fill;
  progress->hint = hint;
  progress->hintDone = hintDone;
}

void AdOverlayProgress::Update() {
  if (done_) return;
  // Unscaled time keeps the bar moving when the game's time scale is slowed or zero.
  elapsed_ += pf::Time::unscaledDeltaTime;
  // With seconds at 5, an elapsed 2 gives 0.4 of the bar. A length of zero or less counts as
  // finished at once and avoids the division.
  const float t = seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
  if (fill) fill->fillAmount = t;
  if (t >= 1) {
    // Later frames return at the top, so the hint is written once.
    done_ = true;
    if (hint) hint->text = hintDone;
  }
}

}  // namespace clockout
