#pragma once
// Tells the player at once when progress cannot be saved (a full disk, a read-only folder), and
// keeps retrying: once the disk takes the changes again, the notice goes away by itself.
#include <array>
#include <string>

#include "platform/object.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace clockout {

class SaveNoticeCtrl : public pf::Component {
 public:
  pf::GameObject* notice = nullptr;  // hidden while everything is saved
  pf::Text* noticeText = nullptr;
  // The messages by cause: disk full, read-only, not a save of ours, any other disk error.
  std::array<std::string, 4> messages;
  float retrySeconds = 0;  // how often a write is tried again while nothing else writes
  std::string recreatedMessage;  // the save file was deleted under the game and written again
  float recreatedSeconds = 0;

  void Update() override;
  // A message of its own (a recovered save) for a while; a saving trouble still wins.
  void ShowFor(const std::string& text, float seconds);

 private:
  void Follow(pf::SaveStore& store);  // the notice and the retries after any change
  float messageLeft_ = 0;
  unsigned seen_ = 0;
  unsigned recreatedSeen_ = 0;
  float sinceRetry_ = 0;
};

}  // namespace clockout
