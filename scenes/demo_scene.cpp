// A small scene of the engine's own: a sprite, a Korean and an English label, and a button, so
// drawing, text and input can be seen working; its store writer serves the crash test.
#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/time.h"
#include "platform/widgets.h"
#include "scenes/demo_scene.h"

#include <climits>

namespace clockout {
namespace {

class DemoCounter : public pf::Component {
 public:
  pf::Text* label = nullptr;
  void Click() {
    auto& store = pf::Engine::Get().store();
    std::string key = "DemoClicks" + pf::Engine::Get().app().productName;
    const int stored = store.GetInt(key, 0);
    const int n = stored < INT_MAX ? stored + 1 : INT_MAX;  // an edited save stops at the top
    store.SetInt(key, n);
    if (label) label->text = fmt::format("Clicks: {}", n);
  }
};

// Writes several keys of every kind each frame, so a kill at any moment lands mid-write.
class DemoStoreWriter : public pf::Component {
 public:
  void Update() override {
    auto& store = pf::Engine::Get().store();
    const std::string& p = pf::Engine::Get().app().productName;
    const int last = store.GetInt("DemoFrame" + p, 0);
    const int frame = last < INT_MAX ? last + 1 : 0;  // a frame counter may start over
    store.SetInt("DemoFrame" + p, frame);
    store.SetFloat("DemoTime" + p, pf::Time::time);
    store.SetString("DemoText" + p, fmt::format("{}", static_cast<long long>(frame) * 1000003LL));
  }
};

pf::GameObject* Label(pf::Scene& s, pf::GameObject* parent, const char* name, const std::string& text,
                      pf::Vec3 pos, int size, pf::Color color) {
  auto* o = s.CreateObject(name, parent);
  o->transform.localPosition = pos;
  auto* t = o->AddComponent<pf::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->size = {6.4f, 1.0f};
  t->outline = true;
  return o;
}

}  // namespace

void BuildDemoScene(pf::Scene& s) {
  auto& res = pf::Engine::Get().resources();
  auto* bg = s.CreateObject("Backdrop");
  auto* bgs = bg->AddComponent<pf::SpriteRenderer>();
  bgs->sprite = res.TryLoadSprite("Background/Sky");
  bgs->size = {7.2f, 12.8f};
  if (!bgs->sprite) bgs->color = pf::Color::FromHex("#2b3050");

  auto* hero = s.CreateObject("Warrior");
  hero->transform.localPosition = {0, 1.0f, 0};
  auto* hs = hero->AddComponent<pf::SpriteRenderer>();
  hs->sprite = res.TryLoadSprite("Player/Warrior");
  hs->sortingOrder = 1;
  if (!hs->sprite) {
    hs->size = {1.6f, 2.2f};
    hs->color = pf::Color::FromHex("#e0a060");
  }

  auto* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<pf::Canvas>()->sortingOrder = 10;
  Label(s, canvas, "KoreanLabel", "퇴근하자! 오늘도 수고했어요", {0, 4.6f, 0}, 44, pf::Color::White());
  Label(s, canvas, "EnglishLabel", "Clock out! Well done today", {0, 3.8f, 0}, 36, pf::Color::FromHex("#ffd866"));
  auto* count = Label(s, canvas, "ClickLabel", "Clicks: 0", {0, -3.2f, 0}, 32, pf::Color::White());

  auto* btn = s.CreateObject("DemoButton", canvas);
  btn->transform.localPosition = {0, -4.4f, 0};
  auto* img = btn->AddComponent<pf::Image>();
  img->sprite = res.TryLoadSprite("UI/Button");
  img->color = pf::Color::FromHex("#5aa0ff");
  img->size = {3.2f, 1.0f};
  auto* b = btn->AddComponent<pf::Button>();
  b->targetGraphic = img;
  Label(s, btn, "DemoButtonLabel", "눌러 보세요 / Press", {0, 0, 0}, 32, pf::Color::White());
  auto* counter = btn->AddComponent<DemoCounter>();
  counter->label = count->GetComponent<pf::Text>();
  b->AddListener([counter] { counter->Click(); });

  s.CreateObject("StoreWriter")->AddComponent<DemoStoreWriter>();
}

}  // namespace clockout
