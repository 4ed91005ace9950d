/*
 * Pays out rewards and shows them. A drop takes a free label from CoinValueList, sends tokens from
 * a queue flying to the counter, and credits the wallet and the statistics through the label's
 * CoinValue. The credit is made in the call itself and does not wait for the tokens to land. When
 * no label is free, CreditWithoutLabel pays without any show. Labels return to the pool by being
 * switched off after kLabelSeconds, tokens by joining the end of their queue when their flight
 * ends.
 */
#include "core/coins_manager.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>

#include "core/big_integer_ctrl_global.h"
#include "platform/camera.h"
#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/bg_sound_ctrl.h"

namespace clockout {
namespace {

// Labels show for this long and then go back to the pool.
constexpr float kLabelSeconds = 1.0f;
// Below this camera size the label text is set to kSmallCameraFontSize.
constexpr float kSmallCameraSize = 10.0f;
constexpr int kSmallCameraFontSize = 16;

// The text is looked for on the first child only. A null result makes the callers skip the text,
// not the credit.
pf::TextMesh* LabelText(pf::GameObject* display) {
  if (!display || display->children().empty()) return nullptr;
  return display->children().front()->GetComponent<pf::TextMesh>();
}

// "+" and the amount's short form, written over the label's own text.
void SetPlusText(std::string& text, std::string_view digits) {
  text.assign("+");
  if (auto* f = BigIntegerCtrl_global::bigInteger) text += f->ChangeMoney(digits);
  else text += digits;
}

// A text that is no number counts as 0, so MissionClearCoin still runs to its end and its label is
// released in time.
pf::BigNumber ParseGold(const std::string& value) {
  if (auto v = pf::BigNumber::Parse(value)) return *v;
  pf::log::Warn("reward drop: gold amount '{}' is not a decimal number; nothing credited", value.substr(0, 64));
  return pf::BigNumber(0);
}

}  // namespace

namespace {
// The whole text must be a number: 12a and an empty text fail, -5 passes. 2147483648 is read but
// fails the range check.
bool DiaAmount(const std::string& value, long long* amount) {
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *amount);
  return ec == std::errc() && end == value.data() + value.size() && *amount >= INT_MIN && *amount <= INT_MAX;
}
}  // namespace

void AddDia(const std::string& value, GemSource source) {
  long long amount = 0;
  if (!DiaAmount(value, &amount)) {
    pf::log::Warn("reward drop: gem amount {:?} is not a 32-bit integer; nothing credited", value.substr(0, 64));
    return;
  }
  DataController* wallet = DataController::Instance();
  if (!wallet) return;
  // Added in long long, since two 32-bit counts can exceed an int: 2147483647 plus 1 is held at
  // 2147483647 below.
  long long sum = amount + wallet->Dia();
  if (sum > INT_MAX || sum < INT_MIN) {
    pf::log::Warn("reward drop: {} gems more would overflow the gem count; kept at the limit", amount);
    sum = sum > INT_MAX ? INT_MAX : INT_MIN;
  }
  wallet->Dia(static_cast<int>(sum));
  Statistics::GemsEarned(source, amount);
}

// ---- CoinValue ----

void CoinValue::OnEnable() {
  value.clear();
  value.push_back('0');
}

void CoinValue::MissionClearCoin() {
  valueBig = ParseGold(value);
  ClearGold(valueBig.ToString());
}

// valueBig has to be set before this call, as it is what gets credited; digits is only shown.
void CoinValue::ClearGold(std::string_view digits) {
  if (DataController* wallet = DataController::Instance()) {
    pf::BigNumber sum = wallet->gold();
    sum += valueBig;
    wallet->gold(sum);
    Statistics::GoldEarned(valueBig);
  }
  if (auto* t = LabelText(coinNumObject)) SetPlusText(t->text, digits);
  CamSizeCheck();
  // Switches the label off after a second, which makes it free for GetPoolObj_A again.
  Invoke([this] { ObjectFalse(); }, kLabelSeconds);
}

void CoinValue::MissionClearDia() {
  AddDia(value, source);
  // Gems are shown as the plain text, not in the chosen notation as gold is.
  if (auto* t = LabelText(coinNumObject)) t->text = fmt::format("+{}", value);
  CamSizeCheck();
  Invoke([this] { ObjectFalse(); }, kLabelSeconds);
}

void CoinValue::CamSizeCheck() {
  if (!camSize) return;
  if (camSize->orthographicSize < kSmallCameraSize)
    if (auto* t = LabelText(coinNumObject)) t->fontSize = kSmallCameraFontSize;
}

void CoinValue::ObjectFalse() { gameObject->SetActive(false); }

// ---- CoinValueList ----

void CoinValueList::Start() {
  objectList.clear();
  for (int i = 0; i < kLabelCount; ++i) {
    pf::GameObject* label = scene().Instantiate(coinNumTemplate, root);
    label->transform.localScale = {1, 1, 1};
    // Off means free: GetPoolObj_A hands out labels that are not active.
    label->SetActive(false);
    objectList.push_back(label);
  }
}

pf::GameObject* CoinValueList::GetPoolObj_A() {
  for (pf::GameObject* o : objectList)
    if (!o->activeSelf()) return o;
  // With every label busy the callers credit without one; the pool does not grow.
  return nullptr;
}

// ---- CoinsManager ----

void CoinsManager::Awake() {
  instance = this;
  if (cointarget) CointargetPosition = cointarget->transform.position();
  PrepareCoins();
}

void CoinsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CoinsManager::PrepareCoins() {
  for (int i = 0; i < maxCoins; ++i) {
    // A missing template leaves its queue empty; Fly then skips the tokens and the credit goes on.
    if (animatedCoinTemplate) {
      pf::GameObject* coin = scene().Instantiate(animatedCoinTemplate, CoinRoot);
      coin->SetActive(false);
      coinsQueue.push_back(coin);
    }
    if (animatedDiaTemplate) {
      pf::GameObject* dia = scene().Instantiate(animatedDiaTemplate, DiaRoot);
      dia->SetActive(false);
      diasQueue.push_back(dia);
    }
  }
}

CoinValue* CoinsManager::TakeLabel(float spread2) {
  pf::GameObject* label = coinValueList ? coinValueList->GetPoolObj_A() : nullptr;
  CoinValue* coinValue = label ? label->GetComponent<CoinValue>() : nullptr;
  if (!coinValue) return nullptr;
  // Switched on before the caller fills in the amount, because OnEnable sets value back to 0.
  label->SetActive(true);
  spread = spread2;
  return coinValue;
}

void CoinsManager::MissionCoinList_call(const std::string& type, int count, const std::string& value,
                                        pf::GameObject* pos, float spread2, GemSource source) {
  CoinValue* coinValue = TakeLabel(spread2);
  if (!coinValue) {
    CreditWithoutLabel(type, value, source);
    return;
  }
  coinValue->value = value;
  coinValue->source = source;
  CoinListGet_All(type, count, pos, coinValue->gameObject);
}

// gold and digits must be the same number: with a label gold is credited and digits shown, without
// one digits is parsed and credited.
void CoinsManager::DropGold(int count, const pf::BigNumber& gold, std::string_view digits, pf::GameObject* pos,
                            float spread2) {
  CoinValue* coinValue = TakeLabel(spread2);
  if (!coinValue) {
    CreditWithoutLabel("coin", std::string(digits), GemSource::Other);
    return;
  }
  coinValue->value.assign(digits);
  coinValue->valueBig = gold;
  coinValue->source = GemSource::Other;
  // As CoinListGet_All does for "coin": tokens first, then the label at the counter.
  CoinAnimate(pos ? pos->transform.position() : pf::Vec3{}, count);
  if (goldTextPos) coinValue->transform().SetPosition(goldTextPos->transform.position());
  coinValue->ClearGold(coinValue->value);
}

void CoinsManager::CreditWithoutLabel(const std::string& type, const std::string& value, GemSource source) {
  pf::log::Info("reward drop of {} '{}' with every label busy: credited without label or tokens", type, value);
  // type is matched by a part of it, so a text with both coin and dia in it credits value in both
  // currencies.
  if (type.find("coin") != std::string::npos)
    if (DataController* wallet = DataController::Instance()) {
      const pf::BigNumber gold = ParseGold(value);
      wallet->gold(wallet->gold() + gold);
      Statistics::GoldEarned(gold);
    }
  if (type.find("dia") != std::string::npos) AddDia(value, source);
}

// obj has to be a label with a CoinValue whose value is already filled in, as the amount is read
// from there.
void CoinsManager::CoinListGet_All(const std::string& type, int count, pf::GameObject* pos, pf::GameObject* obj) {
  if (long long unused = 0; type.find("dia") != std::string::npos && !DiaAmount(obj->GetComponent<CoinValue>()->value, &unused)) {
    // Nothing is credited, so nothing may look credited: no tokens, no "+amount".
    AddDia(obj->GetComponent<CoinValue>()->value);
    obj->SetActive(false);
    return;
  }
  const pf::Vec3 at = pos ? pos->transform.position() : pf::Vec3{};
  AddCoins(type, at, count);
  auto* coinValue = obj->GetComponent<CoinValue>();
  if (type.find("coin") != std::string::npos) {
    if (goldTextPos) obj->transform.SetPosition(goldTextPos->transform.position());
    coinValue->MissionClearCoin();
  }
  if (type.find("dia") != std::string::npos) {
    if (diaTextPos) obj->transform.SetPosition(diaTextPos->transform.position());
    coinValue->MissionClearDia();
  }
}

void CoinsManager::AddCoins(const std::string& type, pf::Vec3 position, int amount) {
  if (type.find("coin") != std::string::npos) CoinAnimate(position, amount);
  if (type.find("dia") != std::string::npos) DiaAnimate(position, amount);
}

void CoinsManager::CoinAnimate(pf::Vec3 position, int amount) {
  // Read anew for each drop, so the tokens follow a counter that has moved since Awake; without
  // cointarget the stored position is used.
  if (cointarget) CointargetPosition = cointarget->transform.position();
  Fly(coinsQueue, position, CointargetPosition, amount);
}

void CoinsManager::DiaAnimate(pf::Vec3 position, int amount) {
  if (diatarget) DiatargetPosition = diatarget->transform.position();
  Fly(diasQueue, position, DiatargetPosition, amount);
}

void CoinsManager::Fly(std::deque<pf::GameObject*>& queue, pf::Vec3 from, pf::Vec3 to, int amount) {
  if (amount <= 0) return;
  auto& random = pf::Engine::Get().random();
  for (int i = 0; i < amount; ++i) {
    if (queue.empty()) continue;  // every token of this kind is flying: this one is skipped
    pf::GameObject* token = queue.front();
    queue.pop_front();
    token->SetActive(true);
    const float dx = random.Range(-spread, spread);
    const float dy = random.Range(-spread, spread);
    // With a spread of 2, a token for x = 5 starts between 3 and 7; z is not scattered.
    token->transform.SetPosition({from.x + dx, from.y + dy, from.z});
    const float duration = random.Range(minAnimDuration, maxAnimDuration);
    // The callback keeps a reference to queue until the flight ends, so queue must be one of the
    // manager's members and not a local. The token is switched off before it rejoins, so waiting
    // tokens are inactive.
    scene().tweens().Move(token, to, duration, easeType, [token, &queue] {
      token->SetActive(false);
      queue.push_back(token);
      if (BGSoundCtrl::instance) BGSoundCtrl::instance->CoinSound_On();
    });
  }
}

}  // namespace clockout
