/*
 * Runs gacha batches and the upgrade-all action, and lays out the cards of both in one panel.
 * StartBatch does the lasting work at once: it takes the gems, counts the draws toward the gacha
 * level, and lets RandomSelect roll, which calls back into BoxRandomResult to award and queue the
 * item. PickLoop then only turns the queue into cards, with pickLoopbool barring another batch or
 * upgrade until it ends. Closing the panel clears the cards and rechecks whether the current kind
 * can level up.
 */
#include "gear/pick_collection_ctrl.h"

#include "core/data_controller.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/mark_manager.h"
#include "gear/pick_level_ctrl.h"
#include "gear/random_select.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "presentation/Language_Ctrl.h"
#include "progression/quest_manager.h"

namespace clockout {
namespace {

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

void SetInteractable(pf::Button* b, bool on) {
  if (b) b->interactable = on;
}

void ShowButton(pf::Button* b, bool on) {
  if (b) b->gameObject->SetActive(on);
}

}  // namespace

void PickCollectionCtrl::Awake() { instance = this; }
void PickCollectionCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Button strings carry upper-case "WP" or "SH", while batch types are lower-case, and the search
// is case-sensitive. A string with neither leaves the kind as it was.
void PickCollectionCtrl::SelectKind(const std::string& BtnType) {
  if (Has(BtnType, "WP")) {
    pickType = PickType::pick_wp;
    if (RandomSelect::instance) RandomSelect::instance->GachaTableInput_WP();
  }
  if (Has(BtnType, "SH")) {
    pickType = PickType::pick_sh;
    if (RandomSelect::instance) RandomSelect::instance->GachaTableInput_SH();
  }
}

void PickCollectionCtrl::OnClickPick_10count_Type(const std::string& BtnType) {
  // Checked before SelectKind, since StartBatch's own refusal would come after the kind and the
  // deck weights had changed.
  if (pickLoopbool) return;
  SelectKind(BtnType);
  OnClickPick_10count();
}

void PickCollectionCtrl::OnClickPick_35count_Type(const std::string& BtnType) {
  if (pickLoopbool) return;
  SelectKind(BtnType);
  OnClickPick_35count();
}

bool PickCollectionCtrl::OnClickPick_10count_Free(const std::string& BtnType) {
  // A second batch would share the running one's counter and stop both early.
  if (pickLoopbool) return false;
  // Without a kind SelectKind would change nothing, and the free draw would go to whichever kind
  // was used last.
  if (!Has(BtnType, "WP") && !Has(BtnType, "SH")) return false;
  SelectKind(BtnType);
  return StartBatch(10, PickDia10, PickDia10);
}

void PickCollectionCtrl::OnClickPick_10count() { StartBatch(10, PickDia10); }
void PickCollectionCtrl::OnClickPick_35count() { StartBatch(35, PickDia35); }

bool PickCollectionCtrl::StartBatch(int count, int price, int credit) {
  // One batch at a time: a second request changes nothing.
  if (pickLoopbool) return false;
  DataController* wallet = DataController::Instance();
  if (!wallet) return false;
  // A credit equal to the price passes the test even at 0 gems: 0 + 100 covers 100. Widening to
  // long long keeps the sum from overflowing.
  const long long gems = static_cast<long long>(wallet->Dia()) + credit;
  if (gems < price) {
    // The shop opens on its gem tab, over the draws, where gems are bought.
    if (Language_Ctrl::instance) Language_Ctrl::instance->WarningbarMessageOn(2);
    if (openGemShop) openGemShop();
    return false;
  }
  const std::string type = pickType == PickType::pick_wp ? "pick_wp" : pickType == PickType::pick_sh ? "pick_sh" : "";
  {
    // Paid, counted, rolled and awarded in one store transaction; the cards follow frame by frame.
    pf::SaveGroup group(pf::Engine::Get().store());
    if (credit != price) wallet->Dia(static_cast<int>(gems - price));  // a free batch leaves the gems as they are
    OnClickPickOkBtn();
    pickLoopbool = true;
    SetInteractable(PickOkBtn, false);
    // AllUpgrade may have hidden these two, so they are shown again, though disabled until the
    // last card.
    ShowButton(Pick10Btn, true);
    ShowButton(Pick35Btn, true);
    SetInteractable(Pick10Btn, false);
    SetInteractable(Pick35Btn, false);
    pickLoopcount = 0;
    // Counted before the rolls, so a level reached by this batch already sets its odds: at 995 of
    // 1000, ten draws reach 1005 and all ten roll with the next level's weights.
    if (Has(type, "pick_wp") && pickLevelCtrl_WP) pickLevelCtrl_WP->PurchaseExp(count, "wp");
    if (Has(type, "pick_sh") && pickLevelCtrl_SH) pickLevelCtrl_SH->PurchaseExp(count, "sh");
    // Must be emptied before the rolls, because an award appends its item here.
    pending_.clear();
    if (RandomSelect* rs = RandomSelect::instance) {
      // The odds of this batch's own kind, whatever kind asked last.
      if (Has(type, "pick_wp")) rs->GachaTableInput_WP();
      if (Has(type, "pick_sh")) rs->GachaTableInput_SH();
      for (int i = 0; i < count; ++i) rs->StartRandomCall(type);
    }
  }
  ++batchesMade_;
  StartCoroutine(PickLoop(type, count));
  return true;
}

void PickCollectionCtrl::BoxRandomResult(const std::string& type, int num) {
  for (PickType kind : {PickType::pick_wp, PickType::pick_sh}) {
    if (!Has(type, KindName(kind))) continue;
    GearInfo* item = GearItem(kind, num);
    if (!item) continue;
    // From the store first: the entry may not have been shown (and loaded) yet this run.
    if (auto* gdc = GearDataController::instance) gdc->LoadItem(item);
    item->count = item->count + 1;
    item->isPurchased = true;
    item->sliderInput();
    if (item->gameObject && !item->gameObject->activeSelf()) item->gameObject->SetActive(true);
    if (auto* gdc = GearDataController::instance) gdc->SaveItem(item);
    // Only awarded draws are queued, so the list can be shorter than the batch.
    pending_.push_back(num);
    ++drawsMade_;
  }
}

// Takes type by value: the coroutine outlives StartBatch's local string, and a reference would
// dangle.
pf::Routine PickCollectionCtrl::PickLoop(std::string type, int count) {
  for (;;) {
    if (!pickLoopbool) co_return;
    // A draw that awarded nothing has no entry; its step still counts toward the batch and the
    // quest, so the loop ends after count steps.
    if (pickLoopcount < static_cast<int>(pending_.size())) {
      const int num = pending_[pickLoopcount];
      PickPanelResult(type, "null", num);
      if (GearInfo* item = GearItem(type == "pick_sh" ? PickType::pick_sh : PickType::pick_wp, num))
        item->RefreshColours();
    }
    pickLoopcount = pickLoopcount + 1;
    if (QuestManager::instance) QuestManager::instance->Addcurrent();
    co_await pf::WaitRealSeconds{0.001f};
    if (pickLoopcount >= count) {
      pickLoopbool = false;
      SetInteractable(Pick10Btn, true);
      SetInteractable(Pick35Btn, true);
      SetInteractable(PickOkBtn, true);
    }
  }
}

void PickCollectionCtrl::PickPanelResult(const std::string& type, const std::string& level, int num) {
  if (PickScrollView) PickScrollView->SetActive(true);
  if (!TemplatePick || !ContentRoot) return;
  pf::GameObject* card = scene().Instantiate(TemplatePick, ContentRoot);
  card->SetAsLastSibling();
  // Slot 9 with 7 per row lands in column 2 of row 1, both counted from 0. Rows go down, as y is
  // subtracted.
  const int slot = cardsShown_++;
  const int perRow = cardsPerRow > 0 ? cardsPerRow : 1;
  card->transform.localPosition = {firstCardPos.x + cardStep.x * static_cast<float>(slot % perRow),
                                   firstCardPos.y - cardStep.y * static_cast<float>(slot / perRow), 0};
  card->transform.localScale = {1, 1, 1};
  card->SetActive(true);
  auto* info = card->GetComponent<Pickinfo>();
  if (!info) return;
  const PickType kind = Has(type, "sh") ? PickType::pick_sh : PickType::pick_wp;
  if (GearInfo* item = GearItem(kind, num)) {
    if (info->image) {
      info->image->sprite = item->image ? item->image->sprite : nullptr;
      info->image->color = pf::Color::White();
    }
    if (info->bgimage && item->bgimage) info->bgimage->color = item->bgimage->color;
  }
  if (info->LvText) {
    // Draw cards pass "null" as their level, which stays unseen because their label is hidden.
    const bool upgrade = Has(type, "upgrade");
    info->LvText->gameObject->SetActive(upgrade);
    if (upgrade) info->LvText->text = "Lv" + level;
  }
}

void PickCollectionCtrl::OnClickPickOkBtn() {
  if (PickScrollView) PickScrollView->SetActive(false);
  if (ContentRoot)
    for (pf::GameObject* c : ContentRoot->children()) c->Destroy();
  cardsShown_ = 0;
  // Copies may have been gained or spent since the last check, so the button and the red mark of
  // the current kind are recomputed.
  if (pickType == PickType::pick_wp) UpgradeCheck_WP();
  if (pickType == PickType::pick_sh) UpgradeCheck_SH();
  // Both kinds: an all-upgrade of one kind may have been followed by a tab change.
  if (auto* g = GearCommonCtrl::instance) {
    g->TotalAtkPer_Load(PickType::pick_sh);
    g->TotalAtkPer_Load(PickType::pick_wp);
  }
}

// One ready item is enough to end the search. The result is applied either way, so the button and
// mark also go off once no item qualifies.
void PickCollectionCtrl::UpgradeCheck(PickType kind) {
  const bool weapon = kind == PickType::pick_wp;
  bool ready = false;
  for (GearInfo* item : GearItems(kind))
    if (item->count >= item->maxcount) {
      ready = true;
      break;
    }
  if (auto* g = GearCommonCtrl::instance) SetInteractable(weapon ? g->AllUpgradeBtn_WP : g->AllUpgradeBtn_SH, ready);
  if (auto* m = MarkManager::instance) {
    const char* mark = weapon ? "gearTap_wp" : "gearTap_sh";
    if (ready) m->Marking_On(mark);
    else m->Marking_Off(mark);
  }
}

void PickCollectionCtrl::UpgradeCheck_WP() { UpgradeCheck(PickType::pick_wp); }
void PickCollectionCtrl::UpgradeCheck_SH() { UpgradeCheck(PickType::pick_sh); }

void PickCollectionCtrl::AllUpgrade(PickType kind) {
  if (pickLoopbool) return;  // the cards of a running batch stay as they are
  ShowButton(Pick10Btn, false);
  ShowButton(Pick35Btn, false);
  // Remembered so that closing the panel rechecks the kind just upgraded.
  pickType = kind;
  pf::SaveGroup group(pf::Engine::Get().store());
  // An item rises at most one level per press, however many copies it holds.
  for (GearInfo* item : GearItems(kind))
    if (item->count >= item->maxcount) item->LevelUpgrade();
}

void PickCollectionCtrl::OnClickButton_AllUpgrade_WP() { AllUpgrade(PickType::pick_wp); }
void PickCollectionCtrl::OnClickButton_AllUpgrade_SH() { AllUpgrade(PickType::pick_sh); }

}  // namespace clockout
