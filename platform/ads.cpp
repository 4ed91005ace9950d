/*
 * Simulates two ad services with an overlay drawn in the game's own scene. Load succeeds or fails
 * by the values in settings, and showing opens a countdown through ShowOverlay. Closing it reports
 * whether the countdown had run out: RewardedAd pays only then, and VideoService reports Completed
 * or Skipped. VideoService must be initialised first and answers through its listener, which may
 * be null.
 */
#include "platform/ads.h"
#include "platform/modal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/widgets.h"

namespace pf::ads {
namespace {

bool Korean() { return Engine::Get().app().systemLanguage() == "ko"; }

class AdOverlayCtrl;

// The overlays alive now, so that whether one shows is known without searching the scene. Never
// destroyed: an overlay may outlive the other statics at exit.
std::vector<const AdOverlayCtrl*>& Overlays() {
  static auto* v = new std::vector<const AdOverlayCtrl*>;
  return *v;
}

class AdOverlayCtrl : public Component {
 public:
  float remaining = 5;
  Text* countdown = nullptr;
  std::function<void(bool)> onClosed;

  // An overlay enters the list on construction and leaves it on destruction; copying is barred
  // because a copy would never have entered it.
  AdOverlayCtrl() { Overlays().push_back(this); }
  ~AdOverlayCtrl() override { std::erase(Overlays(), this); }
  AdOverlayCtrl(const AdOverlayCtrl&) = delete;
  AdOverlayCtrl& operator=(const AdOverlayCtrl&) = delete;

  void Update() override {
    // Unscaled time keeps the ad counting down while the game's time scale is 0.
    remaining -= Time::unscaledDeltaTime;
    if (!countdown) return;
    // Rounded up, so 4.2 s reads 5 and the reward text comes only once nothing remains.
    const int s = remaining > 0 ? static_cast<int>(std::ceil(remaining)) : 0;
    // Update runs per frame, but the text changes once a second. shown_ starts at -1, so even a
    // zero-length ad gets its text.
    if (s == shown_) return;
    shown_ = s;
    if (s > 0) countdown->text = Korean() ? fmt::format("광고 재생 중… {}초", s) : fmt::format("Ad playing… {} s", s);
    else countdown->text = Korean() ? "보상을 받았어요! 닫아 주세요" : "Reward earned! Close the ad";
  }
  void Close() {
    // The latch keeps a second close from reporting twice.
    if (closed_) return;
    closed_ = true;
    bool watched = remaining <= 0;
    // Moved out before the object is destroyed, so the callback no longer depends on this overlay
    // when it runs.
    auto fn = std::move(onClosed);
    gameObject->Destroy();
    log::Info("simulated ad closed ({})", watched ? "watched to the end" : "closed early");
    if (fn) fn(watched);
  }

 private:
  bool closed_ = false;
  int shown_ = -1;  // the seconds on the countdown
};

struct VideoState {
  bool initialized = false;
  std::string loadedPlacement;
};
VideoState& Video() {
  static VideoState v;
  return v;
}

}  // namespace

Settings& settings() {
  // One shared instance for the whole program; a change affects the next load or overlay, as the
  // values are read at those moments.
  static Settings s;
  return s;
}

bool OverlayShowing() {
  if (Overlays().empty() || !Engine::HasCurrent() || !Engine::Get().hasScene()) return false;
  const Scene& current = Engine::Get().scene();
  // An overlay stays listed until its destructor runs, so destroyed ones and those of another
  // scene are passed over.
  for (const AdOverlayCtrl* o : Overlays())
    if (!o->destroyed() && o->gameObject && !o->gameObject->destroyed() && &o->scene() == &current) return true;
  return false;
}

void ShowOverlay(const std::string& title, std::function<void(bool)> onClosed) {
  Scene& s = Engine::Get().scene();
  auto* root = s.CreateObject("AdOverlay");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingLayer = static_cast<int>(SortingLayers::Names().size());  // above every named layer
  canvas->sortingOrder = 100000;
  auto* back = root->AddComponent<Image>();
  back->size = {kCanvasWidth / kPixelsPerUnit, kCanvasHeight / kPixelsPerUnit};
  back->color = {0.04f, 0.04f, 0.08f, 0.94f};  // blocks every widget beneath

  auto label = [&](const char* name, const std::string& text, float y, int size) {
    auto* o = s.CreateObject(name, root);
    o->transform.localPosition = {0, y, 0};
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->size = {6.4f, 1.0f};
    return t;
  };
  label("AdTitle", title, 1.2f, 44);
  Text* count = label("AdCountdown", "", 0.2f, 32);

  auto* close = s.CreateObject("AdCloseButton", root);
  close->transform.localPosition = {2.9f, 5.7f, 0};
  auto* img = close->AddComponent<Image>();
  img->size = {0.9f, 0.9f};
  img->color = {0.85f, 0.85f, 0.9f, 1};
  img->sprite = Engine::Get().resources().TryLoadSprite("UI/Circle");
  auto* x = s.CreateObject("AdCloseLabel", close);
  auto* xt = x->AddComponent<Text>();
  xt->text.assign(1, 'X');
  xt->fontSize = 40;
  xt->size = {0.9f, 0.9f};
  xt->color = {0.1f, 0.1f, 0.15f, 1};

  auto* ctrl = root->AddComponent<AdOverlayCtrl>();
  ctrl->remaining = settings().adSeconds;
  ctrl->countdown = count;
  ctrl->onClosed = std::move(onClosed);
  auto* b = close->AddComponent<Button>();
  b->targetGraphic = img;
  b->AddListener([ctrl] { ctrl->Close(); });
  // Over every panel; Escape closes it only once it has paid (closing early forfeits the reward).
  auto* modal = root->AddComponent<Modal>();
  modal->back = b;
  modal->mayClose = [ctrl] { return ctrl->remaining <= 0; };
  // Fills the countdown label at once, as it was created empty; this also takes the current
  // frame's time off the countdown.
  ctrl->Update();
}

// --- primary ---

void RewardedAd::Load() {
  loaded_ = settings().primaryLoaded;
  log::Info("rewarded ad '{}' {}", unitId_, loaded_ ? "loaded" : "not loaded (no fill)");
}

void RewardedAd::Show() {
  if (!loaded_) return;
  loaded_ = false;  // one show per load
  // The callback holds a weak reference and a copy of the reward function instead of this, so the
  // ad object may be gone when the overlay closes; once alive has expired, the reward is dropped.
  std::weak_ptr<bool> alive = alive_;
  auto reward = onUserEarnedReward;
  ShowOverlay(Korean() ? "광고" : "Advertisement", [alive, reward](bool watched) {
    if (watched && !alive.expired() && reward) reward();
  });
}

void BannerView::Show() {
  // Without a load the flag keeps its former value. Nothing is drawn here, only logged.
  if (loaded_) showing_ = true;
  log::Info("banner '{}' {}", unitId_, showing_ ? "shown" : "not loaded");
}

// --- second service ---

const char* Name(InitError e) {
  // No case is left to a default; the return after the switch answers for a value outside the
  // enumerators, such as one cast from an integer.
  switch (e) {
    case InitError::Unknown: return "UNKNOWN";
    case InitError::InternalError: return "INTERNAL_ERROR";
    case InitError::InvalidArgument: return "INVALID_ARGUMENT";
    case InitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
  }
  return "UNKNOWN";
}
const char* Name(LoadError e) {
  switch (e) {
    case LoadError::Unknown: return "UNKNOWN";
    case LoadError::Initialization: return "INITIALIZE_FAILED";
    case LoadError::InternalError: return "INTERNAL_ERROR";
    case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: return "TIMEOUT";
  }
  return "UNKNOWN";
}
const char* Name(ShowError e) {
  switch (e) {
    case ShowError::Unknown: return "UNKNOWN";
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case ShowError::NoConnection: return "NO_CONNECTION";
    case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case ShowError::InternalError: return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

namespace VideoService {
void Initialize(const std::string& gameId, bool testMode, InitListener* listener) {
  // The listener is called before Initialize returns, and an empty id leaves the service's earlier
  // state untouched.
  if (gameId.empty()) {
    if (listener) listener->OnInitializationFailed(InitError::InvalidArgument, "empty game id");
    return;
  }
  Video().initialized = true;
  log::Info("video service initialised ({}{})", gameId, testMode ? ", test mode" : "");
  if (listener) listener->OnInitializationComplete();
}
bool initialized() { return Video().initialized; }

void Load(const std::string& placementId, LoadListener* listener) {
  // Initialisation is tested first, so an uninitialised service reports that even when no ad is
  // available.
  if (!Video().initialized) {
    if (listener) listener->OnAdFailedToLoad(placementId, LoadError::Initialization, "service not initialised");
    return;
  }
  if (!settings().secondLoaded) {
    if (listener) listener->OnAdFailedToLoad(placementId, LoadError::NoFill, "no ad available");
    return;
  }
  Video().loadedPlacement = placementId;
  if (listener) listener->OnAdLoaded(placementId);
}

void Show(const std::string& placementId, ShowListener* listener) {
  if (!Video().initialized) {
    if (listener) listener->OnShowFailure(placementId, ShowError::NotInitialized, "service not initialised");
    return;
  }
  // Overlays opened by RewardedAd count as well, since both services use the same one.
  if (OverlayShowing()) {
    if (listener) listener->OnShowFailure(placementId, ShowError::AlreadyShowing, "an ad is already showing");
    return;
  }
  Video().loadedPlacement.clear();
  if (listener) listener->OnShowStart(placementId);
  // The listener is kept as a plain pointer until the overlay closes, so it must live at least
  // that long. The placement id is copied, since the caller's reference may end sooner.
  ShowOverlay(Korean() ? "광고" : "Advertisement", [placementId, listener](bool watched) {
    if (listener)
      listener->OnShowComplete(placementId, watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
  });
}

// Returns to the uninitialised state, so Load and Show fail until Initialize runs again.
void Reset() { Video() = VideoState{}; }
}  // namespace VideoService

}  // namespace pf::ads
