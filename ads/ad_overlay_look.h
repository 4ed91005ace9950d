#pragma once
// How a rewarded ad looks on the desktop: the services' overlay dressed as part of the game, with
// what the ad pays, a bar that fills with the countdown, and what closing does now.
#include <array>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class AdOverlayLook : public pf::Component {
 public:
  std::array<std::string, 10> rewardTexts;  // by kind; "" for kinds that pay nothing
  std::array<std::string, 10> rewardIcons;  // picture paths by kind
  std::string sponsorTitle, sponsorLine, sponsorTag, sponsorPicture;
  std::string rewardCaption;  // above the reward's text
  std::string hintEarly;      // under the close control while closing forfeits the reward
  std::string hintDone;       // once the reward is earned
  pf::Color cardColor, rewardColor, barBackColor, barFillColor, accentColor, textColor, dimTextColor;
  pf::Vec3 cardPos, cardSize, picturePos, pictureSize, rewardPos, rewardSize, barPos, barSize, hintPos;
  float seconds = 5;  // the ad's length (the services' setting)

  // Dresses the overlay on show for an ad of `kind`; nothing when none shows.
  void Decorate(int kind);
};

// Fills the overlay's bar as the ad plays and turns the close hint once it is done.
class AdOverlayProgress : public pf::Component {
 public:
  float seconds = 5;
  pf::Image* fill = nullptr;
  pf::Text* hint = nullptr;
  std::string hintDone;
  void Update() override;
  bool done() const { return done_; }

 private:
  float elapsed_ = 0;
  bool done_ = false;
};

}  // namespace clockout
