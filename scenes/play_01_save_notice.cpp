/*
 * Builds the save notice on its own canvas and fills a SaveNoticeCtrl with its texts and times.
 * The notice starts hidden and is left to the controller, except when a recovery has not been told
 * yet: then a text is chosen, filled in and shown at once.
 */
#include "scenes/play_01_save_notice.h"

#include "core/save_notice_ctrl.h"
#include "presentation/Language_Ctrl.h"
#include "scenes/build_kit.h"

namespace clockout {

using namespace kit;

SaveNoticeCtrl* BuildSaveNotice(pf::Scene& s, const SceneValues& v, pf::SaveRecovery* recovery) {
  const SceneValues n = v.Table("saveNotice");
  const bool korean = Language_Ctrl::DecideLanguageCode(v.Int("language.languageCode"),
                                                        pf::Engine::Get().app().systemLanguage()) ==
                      Language_Ctrl::kKorean;
  pf::GameObject* canvasObj = s.CreateObject("SaveNoticeCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = pf::SortingLayers::Index(n.String("sortingLayer"));
  canvas->sortingOrder = n.Int("sortingOrder");

  // Sits on the canvas and not on the notice, so it stays active while the notice is hidden.
  auto* ctrl = canvasObj->AddComponent<SaveNoticeCtrl>();
  ctrl->retrySeconds = n.Float("retrySeconds");
  ctrl->recreatedMessage = Localized(n, "recreated", korean);
  ctrl->recreatedSeconds = n.Positive("recreatedSeconds");
  // The order is the index into messages, so a name moved here gives its text to another cause.
  const char* causes[] = {"diskFull", "readOnly", "notOurs", "other"};
  for (size_t i = 0; i < ctrl->messages.size(); ++i) ctrl->messages[i] = Localized(n, causes[i], korean);

  // It takes no presses: the game goes on under it.
  ctrl->notice = Node(s, "SaveNotice", canvasObj, n.Vec("pos"));
  AddImage(ctrl->notice, n.String("sprite"), Size2(n.Vec("size")), n.Color("color"), false);
  ctrl->noticeText = AddText(s, "SaveNoticeText", ctrl->notice, {}, Size2(n.Vec("textSize")), "", n.Int("fontSize"),
                             n.Color("textColor"));
  ctrl->notice->SetActive(false);
  // The caller's record is changed, so a later build given the same one stays quiet. A null record
  // is allowed.
  if (recovery && recovery->happened && !recovery->told) {
    recovery->told = true;
    std::string text = recovery->restoredFrom.empty()   ? Localized(n, "recoveredFresh", korean)
                       : recovery->damagedFile.empty() ? Localized(n, "recoveredMissing", korean)
                                                       : Localized(n, "recovered", korean);
    // Replaces the first occurrence only; a text without the field stays as it is.
    auto put = [&](const std::string& field, const std::string& value) {
      if (auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
    };
    put("{when}", recovery->restoredFrom);
    put("{file}", recovery->damagedFile);
    // Must follow the SetActive(false) above, which would otherwise hide this message again.
    ctrl->ShowFor(text, n.Positive("recoverySeconds"));
  }
  return ctrl;
}

}  // namespace clockout
