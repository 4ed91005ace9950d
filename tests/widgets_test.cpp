// Widgets, the per-frame draw list and pointer routing, driven through a real engine frame.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/widgets.h"

namespace {

using pf::Vec2;
using Type = pf::PointerEvent::Type;

// Each test gets its own engine holding one empty scene. Tests build widgets with the Make
// helpers, queue input with Push or Click, run frames with Step, then check either the recorded
// events or a fresh draw list.
class WidgetsTest : public ::testing::Test {
 protected:
  WidgetsTest()
      : store(pf::SaveStore::OpenInMemory()),
        clock(pf::TimePoint{}),
        random(7),
        resources(CO_RESOURCE_DIRS),
        engine(pf::Services{store.get(), &clock, &random, &audio, &resources, &app}) {
    // The scene is registered with a builder that does nothing, so a test sees just the objects it
    // makes itself.
    engine.RegisterScene("Widgets", [](pf::Scene&) {});
    engine.LoadSceneNow("Widgets");
  }
  // The sorting layer list is static and outlives the fixture. One test replaces it with three
  // names, so it is put back here, or later tests would run with that test's layer indices.
  ~WidgetsTest() override { pf::SortingLayers::Set({"Default"}); }

  pf::Scene& scene() { return engine.scene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1 / 60.f, 1 / 60.f);
  }
  // The effect of an event is checked after a Step. Several events may be pushed before one Step,
  // and they are handled in the order they were pushed.
  void Push(Type t, Vec2 p, float wheel = 0) { engine.PushPointer({t, p, wheel}); }
  // Press and release go into the same frame. Tests that look at the held state push Down and Up
  // themselves with a Step in between.
  void Click(Vec2 p) {
    Push(Type::Down, p);
    Push(Type::Up, p);
    Step();
  }

  // The canvas is made at the root of the scene. Draw order compares layer first, then order, then
  // which canvas was made first.
  pf::GameObject* MakeCanvas(const std::string& name, int layer = 0, int order = 0) {
    auto* o = scene().CreateObject(name);
    auto* c = o->AddComponent<pf::Canvas>();
    c->sortingLayer = layer;
    c->sortingOrder = order;
    return o;
  }
  // The position is relative to the parent: an image at {0.5, 0} under a button at {-2, 0} has its
  // centre at x = -1.5. Size is the full width and height, centred on that position.
  pf::Image* MakeImage(const std::string& name, pf::GameObject* parent, Vec2 pos, Vec2 size,
                       pf::Color color = pf::Color::White()) {
    auto* o = scene().CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto* img = o->AddComponent<pf::Image>();
    img->size = size;
    img->color = color;
    return img;
  }
  // The way a scene builder makes a button: object + Image (the raycast target) + Button.
  pf::Button* MakeButton(const std::string& name, pf::GameObject* parent, Vec2 pos = {}, Vec2 size = {2, 1}) {
    pf::Image* img = MakeImage(name, parent, pos, size);
    auto* b = img->gameObject->AddComponent<pf::Button>();
    // The target graphic is the image the button's disabled and pressed tints are laid over when
    // it is drawn.
    b->targetGraphic = img;
    // The name is captured by copy because the parameter is a reference that is gone by the time
    // the callback runs. The three callbacks append to one shared list, so tests can check order
    // across buttons as well as counts.
    b->onPress.push_back([this, name] { events.push_back(name + ".press"); });
    b->onRelease.push_back([this, name] { events.push_back(name + ".release"); });
    b->onClick.push_back([this, name] { events.push_back(name + ".click"); });
    return b;
  }

  // The list is built from the scene as it stands at the call, so a change to a colour, a sorting
  // order or the sibling order shows up without another Step.
  std::vector<pf::DrawCmd> Draw() {
    std::vector<pf::DrawCmd> cmds;
    pf::BuildDrawList(scene(), cmds);
    return cmds;
  }
  // Draw order by the marker kept in each quad's red channel (tenths) or each label's text.
  std::vector<std::string> DrawOrder() {
    // Markers need distinct tenths of red: 0.5 gives "5", while a plain white quad gives "10".
    // Rounding instead of truncating keeps 0.7f * 10 at 7 whatever the float error.
    std::vector<std::string> out;
    for (const auto& c : Draw())
      out.push_back(c.kind == pf::DrawCmd::Kind::Text ? c.text : std::to_string(std::lround(c.color.r * 10)));
    return out;
  }

  // Declaration order matters here. The engine is handed pointers to the members above it, so they
  // must be constructed before it and destroyed after it.
  std::unique_ptr<pf::SaveStore> store;
  pf::FakeClock clock;
  pf::SeededRandom random;
  pf::NullAudioDevice audio;
  pf::Resources resources;
  pf::Application app;
  pf::Engine engine;
  // Entries read "name.press", "name.release" or "name.click". Tests with several phases clear the
  // list between them.
  std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

TEST_F(WidgetsTest, ClickReachesTheTopmostButtonInDrawOrder) {
  struct Case {
    const char* what;
    int layerA, orderA, layerB, orderB;
    const char* winner;
  };
  // A's canvas is always made first; ties go to the one made later.
  const Case cases[] = {
      {"same layer and order: later canvas on top", 0, 0, 0, 0, "B"},
      {"higher order wins though made first", 0, 5, 0, 1, "A"},
      {"higher layer beats any order", 1, -10, 0, 99, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    auto* ca = MakeCanvas("CanvasA", c.layerA, c.orderA);
    MakeButton("A", ca);
    auto* cb = MakeCanvas("CanvasB", c.layerB, c.orderB);
    MakeButton("B", cb);
    Step();
    // Both buttons are 2 by 1 at the origin, so they reach 1 unit sideways and 0.5 up and down.
    // This point is inside both, and sorting alone picks the winner.
    Click({0.5f, 0.2f});
    std::string w = c.winner;
    EXPECT_EQ(events, (Strings{w + ".press", w + ".release", w + ".click"}));
    // The direct query must name the same button that received the click.
    EXPECT_EQ(engine.pointer().SelectableAt(scene(), {0.5f, 0.2f})->gameObject->name, w);
    // The cases share one scene, so both canvases are removed and a frame is run before the next
    // case. Canvases left behind would still compete for the same point.
    ca->Destroy();
    cb->Destroy();
    Step();
  }
}

TEST_F(WidgetsTest, LaterSiblingIsOnTopAndChildrenRouteToTheirButton) {
  auto* canvas = MakeCanvas("Canvas");
  MakeButton("Under", canvas);
  pf::Button* over = MakeButton("Over", canvas);
  // The icon covers x from 0.3 to 0.7, so the first click hits it and not the button's own image.
  // The press then goes up the hierarchy to the button that holds the icon.
  MakeImage("Icon", over->gameObject, {0.5f, 0}, {0.4f, 0.4f});  // raycast target without a Button
  auto* label = scene().CreateObject("Label", over->gameObject);
  label->AddComponent<pf::Text>()->text = "Go";  // labels are not raycast targets
  Step();
  Click({0.5f, 0});  // on the icon
  Click({-0.5f, 0});
  EXPECT_EQ(events, (Strings{"Over.press", "Over.release", "Over.click", "Over.press", "Over.release", "Over.click"}));

  events.clear();
  // Moving "Under" to the end of its siblings puts it above "Over" together with the icon and
  // label that belong to "Over".
  scene().Find("Under")->SetAsLastSibling();
  Step();
  Click({-0.5f, 0});
  EXPECT_EQ(events, (Strings{"Under.press", "Under.release", "Under.click"}));
}

TEST_F(WidgetsTest, PanelBackdropBlocksTheButtonBeneathUntilHidden) {
  MakeButton("Play", MakeCanvas("Hud"));
  auto* popup = MakeCanvas("Popup", 0, 1);
  // The half-transparent backdrop covers the origin from a canvas one order higher, and no button
  // sits on it or above it in the hierarchy.
  pf::Image* backdrop = MakeImage("Backdrop", popup, {}, {7.2f, 12.8f}, {0, 0, 0, 0.5f});
  Step();
  Click({0, 0});
  EXPECT_TRUE(events.empty());
  // The two queries differ on purpose: HitTest reports the object that stopped the pointer, while
  // SelectableAt finds no widget there. A null result does not mean the search went on to "Play"
  // below.
  EXPECT_EQ(engine.pointer().HitTest(scene(), {0, 0}), backdrop->gameObject);
  EXPECT_EQ(engine.pointer().SelectableAt(scene(), {0, 0}), nullptr);

  backdrop->raycastTarget = false;
  Click({0, 0});
  EXPECT_EQ(events, (Strings{"Play.press", "Play.release", "Play.click"}));

  events.clear();
  // The backdrop is made a target again first, so that what lets the press through this time is
  // the inactive canvas and not the flag.
  backdrop->raycastTarget = true;
  popup->SetActive(false);
  Click({0, 0});
  EXPECT_EQ(events, (Strings{"Play.press", "Play.release", "Play.click"}));
}

TEST_F(WidgetsTest, NonInteractableButtonGetsNothingBlocksBelowAndShowsDisabledTint) {
  auto* canvas = MakeCanvas("Canvas");
  MakeButton("Below", canvas);
  pf::Button* b = MakeButton("Locked", canvas);
  auto* img = static_cast<pf::Image*>(b->targetGraphic);
  // A base colour other than white makes the multiplication visible: red must come out as 0.5
  // times the tint's red, and the other channels as the tint itself.
  img->color = {0.5f, 1, 1, 1};
  b->SetInteractable(false);
  Step();
  Click({0, 0});
  // A click made from code is refused as well while the button is not interactable. The empty list
  // also shows that the pointer press did not fall through to "Below".
  b->Click();
  EXPECT_TRUE(events.empty());
  // The tint is laid over the colour where it is drawn; the colour stays the game's own.
  auto drawn = [&] { return Draw().at(1).color; };  // "Locked" draws after "Below"
  const pf::Color d = b->colors.disabled;
  EXPECT_EQ(drawn(), (pf::Color{0.5f * d.r, d.g, d.b, d.a}));
  EXPECT_EQ(img->color, (pf::Color{0.5f, 1, 1, 1}));
  img->color = {1, 0.5f, 1, 1};  // the game recolours it while it is disabled
  // Frames are run after the recolouring to show that the button does not write an old base colour
  // or a tint back into the image.
  Step(2);
  EXPECT_EQ(drawn(), (pf::Color{d.r, 0.5f * d.g, d.b, d.a}));

  b->SetInteractable(true);
  Step();
  EXPECT_EQ(drawn(), (pf::Color{1, 0.5f, 1, 1}));  // the base colour comes back
  // Click() from code runs the press, release and click callbacks in that order, as a pointer
  // click does.
  b->Click();
  EXPECT_EQ(events, (Strings{"Locked.press", "Locked.release", "Locked.click"}));

  b->SetInteractable(false);  // a switched-off button tints nothing
  b->SetEnabled(false);
  EXPECT_EQ(drawn(), (pf::Color{1, 0.5f, 1, 1}));
}

TEST_F(WidgetsTest, PressDragReleaseOutsideReleasesWithoutClick) {
  pf::Button* b = MakeButton("Hold", MakeCanvas("Canvas"));
  std::vector<Vec2> drags;
  // The callback receives the pointer position of each move while the button is held.
  b->onDrag.push_back([&](Vec2 p) { drags.push_back(p); });
  Step();
  Push(Type::Down, {0, 0});
  // The frame is run with the pointer still down so that the pressed state and tint can be seen.
  // The image is white, so the drawn colour equals the tint exactly.
  Step();
  EXPECT_TRUE(b->pressed());
  const pf::Color p = b->colors.pressed;
  EXPECT_EQ(Draw().at(0).color, p);
  Push(Type::Move, {0.5f, 0});
  Push(Type::Move, {3, 3});
  // {3, 3} is far outside the 2 by 1 button. The button that took the press still gets the moves
  // and the release, but no click, because the pointer came up elsewhere.
  Push(Type::Up, {3, 3});
  Step();
  EXPECT_EQ(events, (Strings{"Hold.press", "Hold.release"}));
  EXPECT_EQ(drags, (std::vector<Vec2>{{0.5f, 0}, {3, 3}}));
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(Draw().at(0).color, pf::Color::White());

  events.clear();  // out and back in still clicks
  Push(Type::Down, {0, 0});
  Push(Type::Move, {3, 3});
  // What decides the click is where the pointer comes up, not the path it took: {0.2, 0} is inside
  // again.
  Push(Type::Up, {0.2f, 0});
  Step();
  EXPECT_EQ(events, (Strings{"Hold.press", "Hold.release", "Hold.click"}));
}

TEST_F(WidgetsTest, ButtonHiddenOrDestroyedBetweenPressAndReleaseDoesNotClick) {
  auto* canvas = MakeCanvas("Canvas");
  pf::Button* hidden = MakeButton("Hidden", canvas, {-2, 0});
  pf::Button* gone = MakeButton("Gone", canvas, {2, 0});
  Step();
  Push(Type::Down, {-2, 0});
  Step();
  // A button hidden while held still gets its release, so press and release stay paired, but the
  // click is withheld even though the pointer comes up at the same spot.
  hidden->gameObject->SetActive(false);
  Push(Type::Up, {-2, 0});
  Step();
  EXPECT_EQ(events, (Strings{"Hidden.press", "Hidden.release"}));

  events.clear();
  Push(Type::Down, {2, 0});
  Step();
  gone->gameObject->Destroy();
  // This frame carries out the destruction before the Up event is pushed, so the router has to
  // drop its held button by itself.
  Step();
  Push(Type::Up, {2, 0});
  Step();  // the router forgot it: nothing is delivered to a dead widget
  EXPECT_EQ(events, (Strings{"Gone.press"}));
}

TEST_F(WidgetsTest, DrawListSortsWorldRenderersAndCanvasesAndKeepsHierarchyOrder) {
  pf::SortingLayers::Set({"Back", "Default", "Front"});
  EXPECT_EQ(pf::SortingLayers::Index("Front"), 2);
  // An unknown name falls back to index 0, which is "Back" with this list and not "Default".
  EXPECT_EQ(pf::SortingLayers::Index("NoSuchLayer"), 0);
  // Makes a world sprite outside any canvas. Sprites and canvases are sorted in one list by the
  // same layer and order.
  auto sprite = [&](int marker, int layer, int order) {
    auto* s = scene().CreateObject("Sprite")->AddComponent<pf::SpriteRenderer>();
    s->size = {1, 1};
    s->color = {marker / 10.f, 0, 0, 1};
    s->sortingLayer = layer;
    s->sortingOrder = order;
  };
  auto* ui = MakeCanvas("Ui", pf::SortingLayers::Index("Default"), 10);
  MakeImage("Panel", ui, {}, {2, 2}, {0.5f, 0, 0, 1});
  pf::Image* first = MakeImage("First", scene().Find("Panel"), {}, {1, 1}, {0.6f, 0, 0, 1});
  MakeImage("Second", scene().Find("Panel"), {}, {1, 1}, {0.7f, 0, 0, 1});
  auto* label = scene().CreateObject("Label", ui);
  label->AddComponent<pf::Text>()->text = "label";
  sprite(4, pf::SortingLayers::Index("Default"), 3);
  sprite(9, pf::SortingLayers::Index("Front"), -5);
  sprite(1, pf::SortingLayers::Index("Back"), 100);
  sprite(2, pf::SortingLayers::Index("Default"), 3);  // same as marker 4, made later
  // Order -6 puts this canvas just before sprite 9, which has -5 on the same layer. The text mesh
  // inside takes its canvas's place in the order.
  auto* effects = MakeCanvas("Effects", pf::SortingLayers::Index("Front"), -6);
  auto* mesh = scene().CreateObject("Mesh", effects)->AddComponent<pf::TextMesh>();
  mesh->text = "mesh in canvas";
  Step();
  // Traced by layer, then order: Back holds 1, whose order of 100 does not lift it out of its
  // layer. Default holds 4 and 2 at order 3, then the canvas at 10 with parents before children.
  // Front holds the mesh at -6, then 9 at -5.
  EXPECT_EQ(DrawOrder(), (Strings{"1", "4", "2", "5", "6", "7", "label", "mesh in canvas", "9"}));

  first->gameObject->SetAsLastSibling();
  EXPECT_EQ(DrawOrder(), (Strings{"1", "4", "2", "5", "7", "6", "label", "mesh in canvas", "9"}));
}

TEST_F(WidgetsTest, HiddenObjectsAndDisabledComponentsDrawNothing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing: they get the canvas
    // and the child object as arguments.
    void (*hide)(pf::GameObject& canvas, pf::GameObject& child);
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"all shown", [](pf::GameObject&, pf::GameObject&) {}, {"2", "3", "5"}},
      {"inactive child", [](pf::GameObject&, pf::GameObject& c) { c.SetActive(false); }, {"2", "5"}},
      {"disabled image", [](pf::GameObject&, pf::GameObject& c) { c.GetComponent<pf::Image>()->SetEnabled(false); },
       {"2", "5"}},
      {"inactive canvas", [](pf::GameObject& cv, pf::GameObject&) { cv.SetActive(false); }, {"5"}},
      {"disabled canvas", [](pf::GameObject& cv, pf::GameObject&) { cv.GetComponent<pf::Canvas>()->SetEnabled(false); },
       {"5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Root", canvas, {}, {1, 1}, {0.2f, 0, 0, 1});
    // The parent is looked up by name, so the previous case's "Root" must be gone by now. The
    // Destroy calls and the Step at the end of the loop see to that.
    pf::Image* child = MakeImage("Child", scene().Find("Root"), {}, {1, 1}, {0.3f, 0, 0, 1});
    // If it were drawn, it would show up as "0" in the order.
    MakeImage("Clear", canvas, {}, {1, 1}, pf::Color::Clear());  // invisible blocker: no draw
    auto* world = scene().CreateObject("World")->AddComponent<pf::SpriteRenderer>();
    world->size = {1, 1};
    world->color = {0.5f, 0, 0, 1};
    // Order 1 places the sprite after the canvas at 0, so "5" comes last in each case and shows
    // that hiding a canvas leaves world renderers alone.
    world->sortingOrder = 1;
    c.hide(*canvas, *child->gameObject);
    Step();
    EXPECT_EQ(DrawOrder(), c.drawn);
    canvas->Destroy();
    world->gameObject->Destroy();
    Step();
  }
}

TEST_F(WidgetsTest, SliderFollowsTheDragInWholeNumbersAndShowsItsValue) {
  auto* canvas = MakeCanvas("Canvas");
  // Centred on x = 1 and 4 wide, the track runs from -1 to 3, so a pointer at x gives (x + 1) / 4
  // * 10. The pushes below write x as -1 plus the distance along the track.
  pf::Image* track = MakeImage("Slider", canvas, {1, -2}, {4, 0.5f});
  pf::Image* fill = MakeImage("Fill", track->gameObject, {}, {4, 0.5f});
  pf::Image* handle = MakeImage("Handle", track->gameObject, {}, {0.4f, 0.6f});
  auto* s = track->gameObject->AddComponent<pf::Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  s->fillImage = fill;
  s->handle = handle->gameObject;
  std::vector<float> seen;
  s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  Step();

  Push(Type::Down, {-1 + 1.1f, -2});  // 2.75 → 3
  Push(Type::Move, {-1 + 1.3f, -2.3f});  // 3.25 → 3: no change, no notice
  // The handle's position is read before the queued events are handled. Adding 9 puts the pointer
  // well past the right end at 3, so the value is held at the maximum of 10, and the drag goes on
  // although y is off the slider too.
  Push(Type::Move, {handle->WorldRect().center.x + 9, 0});  // far right, off the slider
  Step();
  EXPECT_EQ(s->value(), 10);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1);
  EXPECT_FLOAT_EQ(handle->transform().position().x, 3);
  Push(Type::Move, {-1 + 2, -2});
  Push(Type::Up, {-1 + 2, -2});
  Step();
  // Five events give three notices. The second event rounds to the value already set, and the Up
  // comes at the place of the last move, where the value is 5 already.
  EXPECT_EQ(seen, (std::vector<float>{3, 10, 5}));
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(handle->transform().position().x, 1);
  EXPECT_EQ(fill->fillMethod, pf::FillMethod::Horizontal);

  // Values set from code are held to the range as well: -4 becomes the minimum, 0.
  s->SetValue(-4);
  EXPECT_EQ(s->value(), 0);
  s->wholeNumbers = false;
  s->SetValue(2.5f);
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  s->SetInteractable(false);
  // At x = 2 an interactable slider would go to (2 + 1) / 4 * 10 = 7.5. The value stays at 2.5
  // because the press is refused.
  Push(Type::Down, {2, -2});
  Step();
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
}

TEST_F(WidgetsTest, InputFieldTypesKoreanBacksUpWholeCharactersKeepsItsLimitAndSubmits) {
  auto* canvas = MakeCanvas("Canvas");
  pf::Image* box = MakeImage("Name", canvas, {}, {4, 0.8f});
  auto* label = scene().CreateObject("Text", box->gameObject)->AddComponent<pf::Text>();
  auto* hint = scene().CreateObject("Hint", box->gameObject)->AddComponent<pf::Text>();
  hint->text = "이름";
  auto* f = box->gameObject->AddComponent<pf::InputField>();
  f->textComponent = label;
  f->placeholder = hint;
  // The limit counts characters, not bytes. Each Hangul syllable takes three bytes in UTF-8, so a
  // byte count would stop after the first one.
  f->characterLimit = 3;
  std::vector<std::string> ended, changed;
  f->onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
  f->onValueChanged.push_back([&](const std::string& t) { changed.push_back(t); });
  Step();

  // Text that arrives without focus is dropped, not kept for later: the first change reported
  // below is "가나", with no "x" in it.
  engine.PushText("x");  // not focused yet
  Step();
  EXPECT_EQ(f->text, "");
  Click({0, 0});
  EXPECT_TRUE(f->focused());
  engine.PushText("가나");
  Step();
  // One Backspace must take away a whole syllable. Cutting a single byte would leave broken UTF-8
  // behind.
  engine.PushKey(pf::Key::Backspace);
  Step();
  EXPECT_EQ(f->text, "가");
  EXPECT_EQ(label->text, "가");
  // The placeholder is switched off while the field has text.
  EXPECT_FALSE(hint->enabled());

  engine.PushText("a\n다라마");  // control characters dropped; three characters at most
  Step();
  // Each push of text gives one notice, however many characters it adds. The last one starts from
  // "가", takes "a", skips the newline, takes "다" and is then full, so "라마" is lost.
  EXPECT_EQ(changed, (Strings{"가나", "가", "가a다"}));
  // Keys and text queued in one frame are handled in the order pushed: two Backspaces turn "가a다"
  // into "가", Enter ends the edit with that text, and "z" comes too late.
  engine.PushKey(pf::Key::Backspace);
  engine.PushKey(pf::Key::Backspace);
  engine.PushKey(pf::Key::Enter);
  engine.PushText("z");  // after Enter the field no longer takes keys
  Step();
  EXPECT_EQ(ended, (Strings{"가"}));
  EXPECT_FALSE(f->focused());
  EXPECT_EQ(f->text, "가");

  Click({0, 0});
  Click({3, 5});  // a press elsewhere ends the edit too
  // The end of an edit is reported even when the text did not change, hence the same entry twice.
  EXPECT_EQ(ended, (Strings{"가", "가"}));
  // The limit also applies to text set from code: the fourth character is cut.
  f->SetText("가나다라");
  EXPECT_EQ(f->text, "가나다");
}

TEST_F(WidgetsTest, ScrollViewDragsItsContentWithinLimitsAndClipsIt) {
  auto* canvas = MakeCanvas("Canvas");
  pf::Image* view = MakeImage("View", canvas, {0, 0}, {4, 4});
  auto* content = scene().CreateObject("Content", view->gameObject);
  // The content's home is y = 2, the top edge of the 4 by 4 viewport. Rows are placed downward
  // from there, so "Row" lies at 1 and "Hidden" at -3, below the bottom edge at -2.
  content->transform.localPosition = {0, 2, 0};
  pf::Button* row = MakeButton("Row", content, {0, -1}, {3, 1});
  MakeButton("Hidden", content, {0, -5}, {3, 1});  // below the viewport until scrolled
  auto* sr = view->gameObject->AddComponent<pf::ScrollRect>();
  sr->content = content;
  sr->contentHeight = 10;
  Step();

  Click({0, -3});  // "Hidden" lies outside the viewport: clipped away, it takes no press
  EXPECT_TRUE(events.empty());
  int clipped = 0;
  // The clipped row stays in the draw list. It carries the viewport as its clip rectangle instead
  // of being left out.
  for (const auto& c : Draw())
    if (c.center == Vec2{0, -3}) {
      ++clipped;
      EXPECT_TRUE(c.clip);
      EXPECT_EQ(c.clipRect.center, (Vec2{0, 0}));
      EXPECT_EQ(c.clipRect.size, (Vec2{4, 4}));
    }
  // Without this count the checks inside the loop would pass unseen if no quad had that centre.
  EXPECT_EQ(clipped, 1);

  // The drags build on each other, so their order matters; contentY is the content's local y after
  // each one. From 2: up 2 gives 4, up 6.9 stops at 8, down 3.8 gives 4.2, and down 3.8 again
  // stops at home, 2.
  struct Drag {
    Vec2 from, to;
    float contentY;
  };
  const Drag drags[] = {
      {{-1.8f, -1}, {-1.8f, 1}, 4},  // up by 2
      {{-1.8f, -1.9f}, {-1.8f, 5}, 8},  // limit: 10 - 4 = 6 above home
      {{-1.8f, 1.9f}, {-1.8f, -1.9f}, 4.2f},
      {{-1.8f, 1.9f}, {-1.8f, -1.9f}, 2},  // not below home
  };
  for (const auto& s : drags) {
    // The drags start at x = -1.8, left of the rows, which begin at -1.5. They press the view
    // itself, so no row events are recorded before the next part.
    Push(Type::Down, s.from);
    Push(Type::Move, s.to);
    Push(Type::Up, s.to);
    Step();
    EXPECT_NEAR(content->transform.localPosition.y, s.contentY, 1e-4f);
  }

  // A drag that starts on a row scrolls the list and does not click the row.
  Push(Type::Down, {0, 1});
  Push(Type::Move, {0, 2});
  // The row moves with the content, so its centre goes from 1 to 2 and the pointer is still over
  // it at the release. The click is withheld because the list was dragged, not because the pointer
  // left the row.
  Push(Type::Up, {0, 2});
  Step();
  EXPECT_NEAR(content->transform.localPosition.y, 3, 1e-4f);
  EXPECT_EQ(events, (Strings{"Row.press", "Row.release"}));
  EXPECT_FALSE(row->pressed());

  Push(Type::Wheel, {0, 0}, -2);  // wheel down shows what is below
  Step();
  // One wheel step moves the content 0.6 units, so -2 raises it by 1.2, from 3 to 4.2.
  EXPECT_NEAR(content->transform.localPosition.y, 3 + 2 * 0.6f, 1e-4f);
}


// The pointer looks from the front and stops at the first target; it must see exactly what the
// draw list sees, in exactly the opposite order, with the same clips.
TEST_F(WidgetsTest, FrontToBackWalkIsTheDrawWalkReversed) {
  auto* canvas = MakeCanvas("Canvas");
  pf::Image* view = MakeImage("View", canvas, {0, 0}, {4, 4});
  auto* content = scene().CreateObject("Content", view->gameObject);
  MakeButton("Row", content, {0, -1}, {3, 1});
  MakeImage("RowMark", content, {1, -1}, {0.5f, 0.5f});
  auto* sr = view->gameObject->AddComponent<pf::ScrollRect>();
  sr->content = content;
  MakeImage("Off", canvas, {0, 1}, {1, 1})->gameObject->SetActive(false);
  // The nested canvas, the inactive image and the switched-off canvas are the places where the two
  // walks could come apart, so the tree holds one of each beside the clipped scroll content.
  auto* sub = MakeCanvas("Sub", 0, 0);
  sub->SetParent(canvas);
  MakeImage("InSub", sub, {0, 2}, {1, 1});
  auto* hidden = MakeCanvas("Hidden", 0, 0);
  hidden->SetParent(canvas);
  hidden->GetComponent<pf::Canvas>()->SetEnabled(false);
  MakeImage("InHidden", hidden, {0, 3}, {1, 1});
  MakeButton("Top", canvas, {0, 4});
  Step();

  using Seen = std::vector<std::pair<const pf::Component*, std::string>>;
  // The clip is turned into text so that it can be compared by value, with "-" for no clip.
  // Comparing the pointers would test addresses, not rectangles.
  auto clipText = [](const pf::Rect* r) {
    return r ? fmt::format("{},{} {}x{}", r->center.x, r->center.y, r->size.x, r->size.y) : std::string("-");
  };
  Seen forward, backward;
  std::vector<pf::draw_order::ContentClip> scrolls;
  auto fwd = [&](const pf::Component& c, unsigned, const pf::Rect* clip) { forward.push_back({&c, clipText(clip)}); };
  pf::draw_order::Walk(*canvas, nullptr, scrolls, fwd);
  // The walks take this vector by reference as working space, so it is emptied before each further
  // walk.
  scrolls.clear();
  auto back = [&](const pf::Component& c, unsigned, const pf::Rect* clip) {
    backward.push_back({&c, clipText(clip)});
    // False means "keep looking", so this walk visits everything and itself returns false.
    return false;
  };
  EXPECT_FALSE(pf::draw_order::WalkFrontToBack(*canvas, nullptr, scrolls, back));
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(forward, backward);
  // Two empty lists would also be equal. This check and the next make sure the walks met enough
  // components and at least one clip.
  EXPECT_GE(forward.size(), 6u);
  EXPECT_NE(std::find_if(forward.begin(), forward.end(), [](const auto& s) { return s.second != "-"; }), forward.end());

  int visits = 0;  // it stops at the first yes
  auto stop = [&](const pf::Component&, unsigned, const pf::Rect*) { return ++visits == 2; };
  scrolls.clear();
  EXPECT_TRUE(pf::draw_order::WalkFrontToBack(*canvas, nullptr, scrolls, stop));
  EXPECT_EQ(visits, 2);
}

// A canvas under another that overrides the sorting draws at its own order, not inside its
// parent, and the pointer agrees: a panel raised over a canvas drawn later takes the press.
TEST_F(WidgetsTest, ANestedCanvasThatOverridesTheSortingDrawsAndTakesPressesAtItsOwnOrder) {
  pf::GameObject* low = MakeCanvas("Low", 0, 10);
  MakeImage("LowBack", low, {}, {4, 4}, {0.1f, 1, 1, 1});
  pf::GameObject* panel = scene().CreateObject("Panel", low);
  auto* own = panel->AddComponent<pf::Canvas>();
  // Without this flag the panel would draw within "Low" at order 10, under "Mid" at 20, and its
  // own order of 30 would count for nothing.
  own->overrideSorting = true;
  own->sortingOrder = 30;
  MakeButton("PanelButton", panel)->targetGraphic->color = {0.3f, 1, 1, 1};
  pf::GameObject* mid = MakeCanvas("Mid", 0, 20);
  MakeButton("MidButton", mid)->targetGraphic->color = {0.2f, 1, 1, 1};
  Step();
  EXPECT_EQ(DrawOrder(), (Strings{"1", "2", "3"}));
  Click({0, 0});
  EXPECT_EQ(events, (Strings{"PanelButton.press", "PanelButton.release", "PanelButton.click"}));

  events.clear();
  // 15 lies above "Low" at 10 and below "Mid" at 20, so the panel's button, marked 3, now draws
  // before the one marked 2. The buttons overlap fully, so the press changes hands with the draw
  // order.
  own->sortingOrder = 15;  // back under the middle canvas
  EXPECT_EQ(DrawOrder(), (Strings{"1", "3", "2"}));
  Click({0, 0});
  EXPECT_EQ(events, (Strings{"MidButton.press", "MidButton.release", "MidButton.click"}));
}

}  // namespace
