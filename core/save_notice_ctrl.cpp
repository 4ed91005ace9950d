/*
 * Drives one notice for two uses, a timed message and a saving trouble. Update returns early when
 * idle; otherwise Follow runs the countdown, retries the write and then reacts once to each new
 * value of status.changes.
 */
#include "core/save_notice_ctrl.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace clockout {

void SaveNoticeCtrl::ShowFor(const std::string& text, float seconds) {
  messageLeft_ = seconds;
  if (noticeText) noticeText->text = text;
  if (notice) notice->SetActive(true);
}

void SaveNoticeCtrl::Update() {
  pf::SaveStore& store = pf::Engine::Get().store();
  // Everything saved, no message counting down and nothing new: the frame has nothing to do.
  if (const pf::SaveStatus& st = store.status(); messageLeft_ <= 0 && !st.unsaved && st.changes == seen_) return;
  Follow(store);
}

void SaveNoticeCtrl::Follow(pf::SaveStore& store) {
  // The subtraction sits inside the test, so this hides the notice only in the frame the countdown
  // runs out, and not while changes are unsaved.
  if (messageLeft_ > 0 && (messageLeft_ -= pf::Time::unscaledDeltaTime) <= 0 && !store.status().unsaved && notice)
    notice->SetActive(false);
  if (store.status().unsaved) {
    sinceRetry_ += pf::Time::unscaledDeltaTime;
    if (sinceRetry_ >= retrySeconds) {
      sinceRetry_ = 0;
      store.Flush();
    }
  }
  // Read after the retry, so a Flush that succeeds can clear the notice in the same frame.
  const pf::SaveStatus& st = store.status();
  if (st.changes == seen_) return;  // one integer compare a frame while nothing changes
  seen_ = st.changes;
  if (st.recreated != recreatedSeen_) {
    recreatedSeen_ = st.recreated;
    if (!st.unsaved) {
      ShowFor(recreatedMessage, recreatedSeconds);
      return;
    }
  }
  if (!st.unsaved) {
    // A message still counting down keeps the notice up until its time ends.
    if (notice && messageLeft_ <= 0) notice->SetActive(false);
    return;
  }
  size_t i = 3;
  switch (st.trouble) {
    case pf::SaveTrouble::DiskFull: i = 0; break;
    case pf::SaveTrouble::ReadOnly: i = 1; break;
    case pf::SaveTrouble::NotOurs:
    case pf::SaveTrouble::Damaged: i = 2; break;
    default: break;
  }
  if (noticeText) noticeText->text = messages[i];
  if (notice) notice->SetActive(true);
}

}  // namespace clockout
