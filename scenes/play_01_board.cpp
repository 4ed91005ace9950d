/*
 * Builds the brick deck, the dice board's panel and the callbacks that connect the board to the
 * rest of the scene. Every node, size and colour comes from the board table, and the finished
 * widgets are handed to one DicePlayerCtrl, which the button callbacks then call. The deck has to
 * be complete before that controller exists. The wiring at the end uses the dice timer, the shop
 * and the ad manager, so their builders have to run first; each of these links is skipped or does
 * nothing when its object is absent.
 */
#include <fmt/format.h>

#include "ads/ad_mob_manager.h"
#include "board/brick_get_manager.h"
#include "board/brick_random_select.h"
#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "board/shop_manager.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_board.h"
#include "timers/dice_count_ctrl.h"

namespace clockout {
namespace {

using namespace kit;

// Reads the deck entries in table order, by keys such as deck[0] and deck[1], and returns them
// only if CheckDeck accepts the whole list. A refused deck stops the scene build with the reason
// in the message.
std::vector<Brick> ReadDeck(const SceneValues& b) {
  std::vector<Brick> deck;
  const size_t n = b.ArraySize("deck");
  for (size_t i = 0; i < n; ++i) {
    const SceneValues e = b.Table("deck[" + std::to_string(i) + "]");
    deck.push_back({e.String("name"), e.Int("max"), e.Float("weight")});
  }
  // CheckDeck answers with a reason, and an empty string means the deck is accepted.
  if (const std::string why = BrickRandomSelect::CheckDeck(deck); !why.empty())
    throw SceneValueError(b.source() + ": board.deck: " + why);
  return deck;
}

}  // namespace

void BuildBoard(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, const TimerObjects& timers,
                AdMobManager* ads, BoardObjects& out) {
  const SceneValues b = v.Table("board");
  const bool korean = KoreanCaptions(v);
  const pf::Color text = b.Color("textColor");

  // The deck first: the board draws its spots on creation.
  auto* deck = s.CreateObject("BrickRandomSelect")->AddComponent<BrickRandomSelect>();
  deck->deck = ReadDeck(b);
  // Slots 0 to 5 follow the brick kinds, and the slot at kDiceIndex holds the picture for a dice
  // reward. The counters under the track use the same pictures.
  for (int k = 0; k < 6; ++k) deck->sprites[static_cast<size_t>(k)] = Sprite("Brick/Brick_" + std::to_string(k));
  deck->sprites[kDiceIndex] = Sprite(b.String("diceRewardSprite"));

  auto* board = s.CreateObject("DicePlayerCtrl")->AddComponent<DicePlayerCtrl>();
  out.board = board;
  board->speed = b.Positive("speed");
  board->lapReward = b.Int("lapReward", 0, 1000000);
  board->missionRolls = b.Int("missionRolls", 1, 1000);
  board->lapTokens = b.Int("lapTokens", 0, 100);
  board->rollSeconds = b.Positive("rollSeconds");
  board->lockSeconds = b.NonNegative("lockSeconds");
  // The pictures are numbered from 1 and the array from 0, so index 0 holds Dice_1 and index 5
  // holds Dice_6. A rolled value needs 1 taken off before it is used as an index.
  for (int f = 0; f < 6; ++f) board->DiceSprite[static_cast<size_t>(f)] = Sprite("Dice/Dice_" + std::to_string(f + 1));

  pf::GameObject* canvasObj = s.CreateObject("BoardCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = SortingLayer(b, "sortingLayer");
  canvas->sortingOrder = b.Int("sortingOrder");
  pf::GameObject* panel = Node(s, "DiceBoardPanel", canvasObj, b.Vec("panelPos"));
  AddImage(panel, "UI/Panel", Size2(b.Size("panelSize")), b.Color("panelColor"));
  board->BoardPanel = panel;
  AddText(s, "DiceBoardTitle", panel, b.Vec("titlePos"), Size2(b.Size("titleSize")), Localized(b, "title", korean),
          b.FontSize("titleFontSize"), b.Color("titleColor"));
  // The callback holds a plain pointer to the board, as do the other buttons here, so the board
  // component has to live as long as its buttons.
  board->CloseBtn = MakeButton(s, "DiceCloseButton", panel, b.Vec("closePos"), Size2(b.Size("closeSize")),
                               b.Color("closeColor"), [board] { board->OnClickBoardClose(); }, "UI/ButtonRound");
  AddText(s, "DiceCloseLabel", board->CloseBtn->gameObject, {}, Size2(b.Size("closeSize")), "X",
          b.FontSize("buttonFontSize"), text);
  // While the die rolls and the token travels its prize is on the way.
  MakeModal(panel, board->CloseBtn)->mayClose = [board] { return !board->rolling(); };

  // ---- the track: 20 spots, the start first, and the token ----
  pf::GameObject* track = Node(s, "DiceTrack", panel, b.Vec("trackPos"));
  AddImage(track, "UI/Panel", Size2(b.Size("trackSize")), b.Color("trackColor"), false);
  const std::vector<float> spots = b.Floats("spots");
  // The list is flat, two numbers for each spot: spot 3 takes its x from index 6 and its y from
  // index 7. The length is checked first because the loop and the token's start position index it
  // without further checks.
  if (spots.size() != 40)
    throw SceneValueError(b.source() + ": board.spots: expected 20 [x, y] pairs, the start first; got " +
                          std::to_string(spots.size()) + " numbers");
  const pf::Vec2 spotSize = Size2(b.Size("spotSize"));
  for (int i = 0; i < 20; ++i) {
    pf::GameObject* o = Node(s, fmt::format("DiceSpot_{}", i), track,
                             {spots[static_cast<size_t>(2 * i)], spots[static_cast<size_t>(2 * i + 1)], 0});
    AddImage(o, "UI/Panel", spotSize, i == 0 ? b.Color("startColor") : b.Color("spotColor"), false);
    // The start spot carries only a caption. It has no diceinfo, so code that goes through
    // diceSpotList has to expect none at index 0.
    if (i == 0) {
      AddText(s, "DiceSpotStartText", o, {}, spotSize, Localized(b, "startCaption", korean), b.FontSize("spotFontSize"),
              text);
    } else {
      // Picture and text stay blank here; they are reached later through this component.
      auto* info = o->AddComponent<diceinfo>();
      info->image = AddImage(Node(s, fmt::format("DiceSpotIcon_{}", i), o, b.Vec("spotIconPos")), "",
                             Size2(b.Size("spotIconSize")), pf::Color::White(), false);
      info->rewardText = AddText(s, fmt::format("DiceSpotText_{}", i), o, b.Vec("spotTextPos"),
                                 Size2(b.Size("spotTextSize")), "", b.FontSize("spotFontSize"), text);
    }
    // Added in track order, so an index in the list is also the spot's number.
    board->diceSpotList.push_back(o);
  }
  // The token is a child of the track, like the spots, so spot coordinates can be used for it
  // directly. It starts on spot 0.
  board->player = Node(s, "DiceToken", track, {spots[0], spots[1], 0});
  AddImage(Node(s, "DiceTokenRing", board->player, {}), "UI/Circle", Size2(b.Size("tokenRingSize")),
           b.Color("tokenRingColor"), false);
  AddImage(Node(s, "DiceTokenPic", board->player, b.Vec("tokenPicPos")), b.String("tokenSprite"),
           Size2(b.Size("tokenSize")), pf::Color::White(), false);

  // ---- the middle of the track: die, roll, mission, offer ----
  pf::GameObject* ani = Node(s, "DiceAni", track, b.Vec("diePos"));
  auto* look = ani->AddComponent<DiceAniLook>();
  look->image = AddImage(ani, "Dice/Dice_1", Size2(b.Size("dieSize")), pf::Color::White(), false);
  // Taken from the board's own list, so the tumbling die and the result show the same pictures.
  // That list has to be filled before this line.
  look->faces = board->DiceSprite;
  look->faceSeconds = b.Positive("aniFaceSeconds");
  look->degreesPerSecond = b.Float("aniDegreesPerSecond");
  // The tumbling die and the still result share one position. Only the still one is visible at
  // first, so the two don't cover each other.
  ani->SetActive(false);
  board->DiceAni = ani;
  board->DiceResult = AddImage(Node(s, "DiceResult", track, b.Vec("diePos")), "Dice/Dice_6", Size2(b.Size("dieSize")),
                               pf::Color::White(), false);
  board->StartBtn = MakeButton(s, "DiceRollButton", track, b.Vec("rollPos"), Size2(b.Size("rollSize")),
                               b.Color("rollColor"), [board] { board->OnClickStartBtn(); });
  AddText(s, "DiceRollLabel", board->StartBtn->gameObject, {}, Size2(b.Size("rollSize")),
          Localized(b, "rollCaption", korean), b.FontSize("buttonFontSize"), text);
  board->MissionText = AddText(s, "DiceMissionText", track, b.Vec("missionPos"), Size2(b.Size("missionSize")), "",
                               b.FontSize("missionFontSize"), b.Color("titleColor"));
  AddImage(Node(s, "DiceRewardGem", track, b.Vec("rewardGemPos")), "UI/Gem", Size2(b.Size("rewardGemSize")),
           pf::Color::White(), false);
  board->rewardText = AddText(s, "DiceRewardText", track, b.Vec("rewardPos"), Size2(b.Size("rewardSize")), "",
                              b.FontSize("missionFontSize"), text, pf::TextAlign::Left);
  board->failicon = Node(s, "DiceFailIcon", track, b.Vec("failPos"));
  AddImage(board->failicon, "UI/Circle", Size2(b.Size("failSize")), b.Color("failColor"), false);
  AddText(s, "DiceFailLabel", board->failicon, {}, Size2(b.Size("failSize")), "X", b.FontSize("buttonFontSize"), text);
  board->failicon->SetActive(false);
  board->AdsBtn = MakeButton(s, "DiceAdsButton", track, b.Vec("adsPos"), Size2(b.Size("adsSize")), b.Color("adsColor"),
                             [board] { board->OnClickAdsBtn(); });
  AddText(s, "DiceAdsLabel", board->AdsBtn->gameObject, {}, Size2(b.Size("adsSize")), Localized(b, "adsCaption", korean),
          b.FontSize("adsFontSize"), text);

  // ---- under the track: the brick and dice counters the tokens fly to, the gems ----
  const pf::Vec3 first = b.Vec("counterFirstPos");
  const float step = b.Float("counterStep");
  // Counters 0 to 5 are the bricks and 6 is the dice. They stand in one row: with a first x of -3
  // and a step of 1 they run from -3 to 3, all at the same height.
  for (int i = 0; i < 7; ++i) {
    pf::GameObject* c = Node(s, fmt::format("DiceBoardCounter_{}", i), panel, {first.x + step * i, first.y, 0});
    AddImage(c, "UI/Panel", Size2(b.Size("counterSize")), b.Color("counterColor"), false);
    pf::GameObject* icon = Node(s, fmt::format("DiceBoardCounterIcon_{}", i), c, b.Vec("counterIconPos"));
    AddImage(icon, i < 6 ? "Brick/Brick_" + std::to_string(i) : b.String("diceRewardSprite"),
             Size2(b.Size("counterIconSize")), pf::Color::White(), false);
    // The icon, not the counter's panel, is stored as the target, so a flying token ends on the
    // picture.
    board->rewardTargets[static_cast<size_t>(i)] = icon;
    board->countText[static_cast<size_t>(i)] =
        AddText(s, fmt::format("DiceBoardCounterText_{}", i), c, b.Vec("counterTextPos"), Size2(b.Size("counterTextSize")),
                "0", b.FontSize("counterFontSize"), text);
  }
  // The shell's existing gem text is moved here instead of making a second one, so whoever updates
  // it through the shell keeps the same pointer. Its position is set after the new parent, because
  // a local position is measured from the parent.
  if (shell.dicediaText) {
    pf::GameObject* gems = Node(s, "DiceBoardGems", panel, b.Vec("gemsPos"));
    AddImage(Node(s, "DiceBoardGemsIcon", gems, {-0.45f, 0, 0}), "UI/Gem", Size2(b.Size("rewardGemSize")),
             pf::Color::White(), false);
    shell.dicediaText->gameObject->SetParent(gems);
    shell.dicediaText->gameObject->transform.localPosition = {0.2f, 0, 0};
    shell.dicediaText->gameObject->SetActive(true);
  }
  // Hidden only once its contents are in place. The board starts closed and is opened through the
  // dice counter.
  panel->SetActive(false);

  // ---- wiring: the dice counter rolls and opens the board, the ad doubles, the shop sells ----
  if (DiceCountCtrl* dice = timers.dice) {
    dice->startRoll = [board] { board->OnClick_DiceCount(); };
    // The pointer is copied now and not looked up on the press, so the shop has to be in out.shop
    // before this runs. If it is null here, the callback stays without effect. Capturing out
    // itself would tie the callback to a reference that may be gone by then.
    ShopManager* shop = out.shop;
    dice->openBrickShop = [shop] {
      if (shop) shop->OnClickTap_B_Oepn();
    };
  }
  if (timers.diceCounter) {
    // The counter was made as a display, so its picture has to accept touches before the button
    // added below can be pressed.
    if (auto* img = timers.diceCounter->GetComponent<pf::Image>()) img->raycastTarget = true;
    auto* open = timers.diceCounter->AddComponent<pf::Button>();
    open->AddListener([board] { board->OnClickBoardOpen(); });
  }
  if (ads) ads->diceDoubling = [board] { board->OnClickAdsBtnx2_Complete(); };
  // The dice icon is looked up by name, hidden objects included. It has to exist by now, since the
  // search is not repeated, and renaming that node breaks the link.
  if (auto* fly = s.FindObjectOfType<BrickGetManager>(true)) fly->endPosList[kDiceIndex] = s.FindIncludingInactive("DiceIcon");
}

}  // namespace clockout
