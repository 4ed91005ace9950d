#pragma once
// Two simulated ad services with the operations and reports the game uses. A "rewarded ad" is an
// overlay with a countdown and a close control: closing after the countdown reports the reward,
// closing before it reports none. Reports arrive on the frame loop.
#include <functional>
#include <memory>
#include <string>

namespace pf {
class GameObject;
class Scene;
}

namespace pf::ads {

struct Settings {
  bool primaryLoaded = true;   // whether the primary service has an ad ready after a load
  bool secondLoaded = true;    // whether the second service's loads succeed
  float adSeconds = 5.0f;      // length of a simulated ad, real seconds
};
Settings& settings();

// The overlay both services show; named objects so a replay or the bot can close it.
// "AdOverlay" (the panel), "AdCountdown" (label), "AdCloseButton" (button).
void ShowOverlay(const std::string& title, std::function<void(bool watchedToEnd)> onClosed);
bool OverlayShowing();

// --- the primary service: rewarded and banner ads ---
class RewardedAd {
 public:
  explicit RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
  void Load();                 // a default request
  bool IsLoaded() const { return loaded_; }
  void Show();
  std::function<void()> onUserEarnedReward;
  const std::string& unitId() const { return unitId_; }

 private:
  std::string unitId_;
  bool loaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class BannerView {
 public:
  explicit BannerView(std::string unitId) : unitId_(std::move(unitId)) {}
  void Load() { loaded_ = true; }
  void Show();
  bool showing() const { return showing_; }

 private:
  std::string unitId_;
  bool loaded_ = false;
  bool showing_ = false;
};

// --- the second service: rewarded video by placement ---
enum class InitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, Initialization, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection,
                       AlreadyShowing, InternalError };
enum class ShowCompletionState { Completed, Skipped, Unknown };
const char* Name(InitError e);
const char* Name(LoadError e);
const char* Name(ShowError e);

class InitListener {
 public:
  virtual ~InitListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitError error, const std::string& message) = 0;
};
class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};
class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
  virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string&) {}
  virtual void OnShowClick(const std::string&) {}
};

namespace VideoService {
void Initialize(const std::string& gameId, bool testMode, InitListener* listener);
bool initialized();
void Load(const std::string& placementId, LoadListener* listener);
void Show(const std::string& placementId, ShowListener* listener);
void Reset();  // forget state between test runs
}  // namespace VideoService

}  // namespace pf::ads
