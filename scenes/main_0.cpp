/*
 * Fills the title scene from the "title" table of the "Main_0" values: a background, the hero
 * picture, two labels and a start button. The language is decided once, up front, and picks the
 * Korean or the English text for the labels and the button's caption. Pressing the button loads
 * the scene named in the values.
 */
#include "scenes/main_0.h"

#include "platform/engine.h"
#include "platform/widgets.h"
#include "presentation/Language_Ctrl.h"
#include "scenes/scene_values.h"

namespace clockout {
namespace {

pf::Vec2 Size2(pf::Vec3 v) { return {v.x, v.y}; }

// `what` is a key prefix: "subtitle" reads "subtitlePos", "subtitle_ko" or "subtitle_en",
// "subtitleSize", "subtitleFontSize" and "subtitleColor".
pf::Text* Label(pf::Scene& s, const char* name, pf::GameObject* parent, const SceneValues& t, const std::string& what,
                bool korean) {
  auto* o = s.CreateObject(name, parent);
  o->transform.localPosition = t.Vec(what + "Pos");
  auto* label = o->AddComponent<pf::Text>();
  label->text = t.String(what + (korean ? "_ko" : "_en"));
  label->size = Size2(t.Size(what + "Size"));
  label->fontSize = t.FontSize(what + "FontSize");
  label->color = t.Color(what + "Color");
  label->outline = true;
  return label;
}

}  // namespace

void BuildMain0(pf::Scene& s) {
  pf::Engine& engine = pf::Engine::Get();
  const SceneValues v = SceneValues::Load(engine.resources(), "Main_0");
  const SceneValues t = v.Table("title");
  const bool korean = Language_Ctrl::DecideLanguageCode(0, engine.app().systemLanguage()) == Language_Ctrl::kKorean;

  auto* back = s.CreateObject("TitleBackground")->AddComponent<pf::SpriteRenderer>();
  back->sprite = engine.resources().TryLoadSprite(t.String("background"));
  // Canvas pixels divided by pixels per unit give world units, so the picture covers the whole
  // canvas area.
  back->size = {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit};

  auto* hero = s.CreateObject("TitleWarrior");
  hero->transform.localPosition = t.Vec("heroPos");
  float scale = t.Positive("heroScale");
  hero->transform.localScale = {scale, scale, 1};
  auto* hs = hero->AddComponent<pf::SpriteRenderer>();
  hs->sprite = engine.resources().TryLoadSprite(t.String("hero"));
  hs->sortingOrder = 1;

  auto* canvas = s.CreateObject("TitleCanvas");
  canvas->AddComponent<pf::Canvas>()->sortingOrder = 10;
  Label(s, "TitleLabel", canvas, t, "title", korean);
  Label(s, "TitleSubtitle", canvas, t, "subtitle", korean);

  const SceneValues st = t.Table("start");
  auto* start = s.CreateObject("StartButton", canvas);
  start->transform.localPosition = st.Vec("pos");
  auto* img = start->AddComponent<pf::Image>();
  img->sprite = engine.resources().TryLoadSprite(st.String("sprite"));
  img->size = Size2(st.Size("size"));
  img->color = st.Color("color");
  auto* caption = s.CreateObject("StartButtonLabel", start)->AddComponent<pf::Text>();
  caption->text = st.String(korean ? "caption_ko" : "caption_en");
  // The caption takes the button's box, so the picture's size must be set first.
  caption->size = img->size;
  caption->fontSize = st.FontSize("fontSize");
  caption->color = st.Color("textColor");
  caption->outline = true;
  auto* b = start->AddComponent<pf::Button>();
  b->targetGraphic = img;
  std::string scene = st.String("scene");
  // Checked while building, so a wrong name fails here and not at the first press.
  if (!engine.HasScene(scene))
    throw SceneValueError(st.source() + ": scene: \"" + scene + "\" is no scene of the game");
  // `scene` is captured by value because the local is gone when the button is pressed.
  b->AddListener([scene] { pf::Engine::Get().LoadScene(scene); });
}

}  // namespace clockout
