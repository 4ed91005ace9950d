// The mix as a player hears it: the game's own mixer, rendered frame by frame alongside the real
// scene into a buffer; and the mixer's parts (limiter, ramps, voice rules) on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/clock.h"
#include "platform/sdl/sdl_audio.h"
#include "presentation/bg_sound_ctrl.h"
#include "scenes/bot.h"
#include "tests/play_harness.h"
#include "timers/offline_timer_ctrl.h"

namespace clockout {
namespace {

using testing::PlayHarness;

// Checks sound by measuring samples instead of listening: peak, RMS level and the jump between
// neighbouring frames. Two tests drive the real scene through a wrapper that advances the game one
// step and then renders 1/60 s of its audio, so positions in the recording mark moments of play.
// The others feed the mixer, the limiter or the fader curve signals simple enough to work out by
// hand. Buffers hold interleaved left and right floats, so a frame count is doubled wherever it
// becomes an index or a size.
constexpr int kRate = 44100;
constexpr int kFrame = kRate / 60;  // one game step of audio
const float kFullScale = 32767.0f / 32768.0f;

// The bounds index single samples, not frames, and `to` is cut to the buffer's end. An empty range
// gives 0, the same as silence.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}
float RmsDb(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  // The 1e-20 keeps the logarithm finite: silence or an empty buffer reads -200 dB.
  return static_cast<float>(10 * std::log10(sum / std::max<size_t>(1, s.size()) + 1e-20));
}

// The real scene with its sound through the mixer; every step renders that step's audio.
class HeardGame {
 public:
  // WithAudio fills device_ while h_ is being initialised, so device_ must stay declared before
  // h_; the other way round it would be assigned before its own construction.
  explicit HeardGame(pf::headless::WorldOptions o = {}, GameOptions game = {}) : h_(WithAudio(o), game) {}
  PlayHarness& h() { return h_; }
  pf::Mixer& mixer() { return device_->mixer(); }
  std::vector<float>& heard() { return heard_; }
  size_t at() const { return heard_.size(); }

  // The step count is truncated: 0.5 s is 30 steps, and 1.0f / 60 is a single one.
  void Play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h_.Step();
      heard_.resize(heard_.size() + 2 * kFrame, 0.0f);
      // Take the pointer only after the resize, which may move the buffer. Each step adds 735
      // frames, or 1470 samples.
      mixer().Render(heard_.data() + heard_.size() - 2 * kFrame, kFrame);
    }
  }

 private:
  pf::headless::WorldOptions WithAudio(pf::headless::WorldOptions o) {
    device_ = std::make_unique<pf::MixerDevice>(pf::sdl::LoadSound, kRate);
    o.audio = device_.get();
    return o;
  }
  std::unique_ptr<pf::MixerDevice> device_;  // made before the game, gone after it
  PlayHarness h_;
  std::vector<float> heard_;
};

TEST(HeardMixTest, AMinuteOfPlayAtFullVolumesNeverReachesFullScaleAndPauseAndMuteSilenceAllAtOnce) {
  pf::headless::WorldOptions o;
  o.seed = 11;
  GameOptions bot;
  bot.bot = true;  // fights, buys, calls bosses, claims level-ups
  HeardGame g(o, bot);
  g.Play(60);
  ASSERT_GT(BGSoundCtrl::instance->audioSource->oneShots(), 60) << "a minute of fighting: hits and coins";
  EXPECT_LT(Peak(g.heard()), kFullScale);
  EXPECT_GT(RmsDb(g.heard()), -30.0f) << "the music and the fight are heard";
  // The levels leave room for a fight's ordinary overlaps: the limiter is the last guard only.
  EXPECT_LT(g.mixer().limitedFrames(), 60 * kRate / 100);

  // Samples in a millisecond over both channels: 88, so 10 * ms is 880 samples, or 440 frames,
  // just under 10 ms.
  const size_t ms = 2 * kRate / 1000;
  // In the background the game is silent within 10 ms, and heard again on its return.
  const size_t paused = g.at();
  g.h().world().engine().SetPaused(true);
  g.Play(0.5f);
  const size_t back = g.at();
  g.h().world().engine().SetPaused(false);
  g.Play(0.5f);
  EXPECT_EQ(Peak(g.heard(), paused + 10 * ms, back), 0.0f);
  EXPECT_GT(Peak(g.heard(), back), 0.01f);

  // The bot stops and the panel it left open is closed: the speaker button takes no press under one.
  g.h().scene().FindObjectOfType<Bot>()->gameObject->SetActive(false);
  // Closing one panel may reveal another, so each pass presses once and plays one step, for at
  // most 600 steps (10 s).
  for (int i = 0; i < 600 && !g.h().scene().modals().bare(); ++i) {
    if (!g.h().world().Click("LvUpOkButton")) g.h().world().Key(pf::Key::Escape);
    g.Play(1.0f / 60);
  }
  ASSERT_TRUE(g.h().scene().modals().bare());
  BGSoundCtrl::instance->CoinSound_On();  // a token arrives: its coin rings on over the mute
  g.Play(2.0f / 60);
  const size_t muted = g.at();
  ASSERT_TRUE(g.h().world().Click("SoundOnButton"));
  g.Play(1.0f);
  EXPECT_GT(Peak(g.heard(), muted, muted + ms), 0.0f) << "the mute glides down rather than cutting";
  EXPECT_EQ(Peak(g.heard(), muted + 10 * ms), 0.0f) << "music, hits and coins silent within 10 ms";
}

TEST(HeardMixTest, AThirtyTokenPayoutPlaysACoinPerTokenWithoutReachingFullScale) {
  HeardGame g;
  pf::SaveStore& store = g.h().store();
  // The stored time must be in place before the reload and is counted back from the game world's
  // own clock.
  store.SetString("ClockOutOfflineTimerStr", pf::FormatDateTime(g.h().world().clock().Now() - std::chrono::hours(5)));
  g.h().Reload();
  // Stepping the harness directly advances the game without adding to the recording.
  g.h().StepSeconds(2.5f);
  ASSERT_TRUE(g.h().world().Click("OfflineTakeButton"));
  const int coinsBefore = BGSoundCtrl::instance->audioSource->oneShots();
  const int droppedBefore = g.mixer().dropped();
  const size_t from = g.at();
  g.Play(3.0f);
  // At least, not exactly: other one-shots, such as hits, may add to the same count.
  EXPECT_GE(BGSoundCtrl::instance->audioSource->oneShots() - coinsBefore, OfflineTimerCtrl::instance->payTokens);
  EXPECT_EQ(g.mixer().dropped(), droppedBefore) << "every token's coin sounds";
  EXPECT_LT(Peak(g.heard(), from), kFullScale);
}

// ---- the mixer's parts ----

std::shared_ptr<pf::SoundData> Constant(float value, float seconds) {
  auto d = std::make_shared<pf::SoundData>();
  d->samples.assign(2 * static_cast<size_t>(seconds * kRate), value);
  return d;
}

TEST(LimiterTest, NothingPassesTheCeilingAndQuietSoundGoesThroughUntouched) {
  struct Case {
    const char* what;
    float (*wave)(int);
    bool quiet;
  } cases[] = {
      {"a step to four times full scale", [](int i) { return i < 500 ? 0.3f : 4.0f; }, false},
      {"one spike", [](int i) { return i == 700 ? 3.0f : 0.1f; }, false},
      {"a loud 1 kHz tone", [](int i) { return 2.0f * std::sin(i * 6.2831853f * 1000 / kRate); }, false},
      {"a tone under the ceiling", [](int i) { return 0.5f * std::sin(i * 6.2831853f * 440 / kRate); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A ceiling of -1 dB is about 0.891: the 0.5 tone lies below it, while the peaks of 4, 3 and 2
    // must be turned down.
    pf::Limiter lim(kRate, -1.0f, 0.002f, 0.1f);
    std::vector<float> in(2 * 4000), out;
    for (int i = 0; i < 4000; ++i) in[2 * i] = in[2 * i + 1] = c.wave(i);
    // Process works in place, so the input is kept for the sample-by-sample comparison, shifted by
    // the limiter's delay.
    out = in;
    lim.Process(out.data(), 4000);
    EXPECT_LE(Peak(out), lim.ceiling());
    if (c.quiet)
      for (int i = lim.delay(); i < 4000; ++i) ASSERT_FLOAT_EQ(out[2 * i], in[2 * (i - lim.delay())]) << i;
    else
      EXPECT_GT(Peak(out), 0.9f * lim.ceiling()) << "turned down to the ceiling, not far under it";
  }
}

TEST(MixerTest, LevelChangesAndStopsGlideOverTheRampAndALoopFadesIn) {
  pf::MixSettings settings;
  pf::Mixer mixer(kRate, settings);
  const int ramp = static_cast<int>(settings.rampSeconds * kRate);
  // A limiter built from the same settings tells how many frames late the mixer's output arrives.
  const int delay = pf::Limiter(kRate, settings.ceilingDb, settings.lookaheadSeconds, settings.releaseSeconds).delay();
  std::vector<float> out(2 * 4 * ramp + 2 * delay, 0.0f);
  auto render = [&] {
    std::fill(out.begin(), out.end(), 0.0f);
    mixer.Render(out.data(), static_cast<int>(out.size() / 2));
  };
  // Compares left samples one frame apart. A linear ramp moves by the level change divided by its
  // length; the callers allow 1% more for rounding.
  auto largestStep = [&] {
    float step = 0;
    for (size_t i = 2; i < out.size(); i += 2) step = std::max(step, std::abs(out[i] - out[i - 2]));
    return step;
  };
  const pf::VoiceId v = mixer.Play(Constant(0.5f, 10), "Sound/Loop", true, 1.0f);
  render();
  EXPECT_LT(out[2 * delay], 0.01f) << "a loop starts from silence";
  EXPECT_FLOAT_EQ(out.back(), 0.5f);
  EXPECT_LE(largestStep(), 0.5f / ramp * 1.01f);

  mixer.SetVolume(v, 0.25f);
  render();
  // 0.5 * 0.25 = 0.125, reached once the limiter's delay and the full ramp have passed.
  EXPECT_FLOAT_EQ(out[2 * (delay + ramp + 1)], 0.125f);
  EXPECT_LE(largestStep(), 0.375f / ramp * 1.01f);

  mixer.Stop(v);
  // The voice counts as stopped at once, though its fade is still to be rendered.
  EXPECT_FALSE(mixer.IsPlaying(v));
  render();
  EXPECT_EQ(out[2 * (delay + ramp + 1)], 0.0f);
  EXPECT_LE(largestStep(), 0.125f / ramp * 1.01f);
}

TEST(MixerTest, RepeatsOfOneSoundAreSpacedCappedAndNeverStartTogether) {
  pf::Mixer mixer(kRate);
  // A click at the start of a silent half second shows where each voice began.
  auto tick = std::make_shared<pf::SoundData>();
  // The silent tail outlasts the 4096 frames rendered, so a voice is still playing when IsPlaying
  // is asked.
  tick->samples.assign(2 * kRate / 2, 0.0f);
  tick->samples[0] = tick->samples[1] = 0.1f;
  auto starts = [&](int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
    mixer.Render(out.data(), frames);
    std::vector<int> at;
    for (int i = 0; i < frames; ++i)
      if (out[2 * i] > 0.05f) at.push_back(i);
    return at;
  };

  pf::SoundRules spaced;
  spaced.minSpacing = 0.010f;
  spaced.maxVoices = 2;
  spaced.maxDelay = 0.025f;
  mixer.SetRules("Sound/Coin", spaced);
  std::vector<pf::VoiceId> ids;
  // Asked for together, the four fall due at 0, 10, 20 and 30 ms. The last exceeds maxDelay and
  // gets id 0.
  for (int i = 0; i < 4; ++i) ids.push_back(mixer.Play(tick, "Sound/Coin", false, 1.0f));
  EXPECT_EQ(ids[3], 0) << "30 ms later than asked is past its 25 ms";
  std::vector<int> at = starts(4096);
  ASSERT_EQ(at.size(), 3u);
  // 10 ms is 441 frames. The limiter delays each click equally, so the gaps are unaffected.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], kRate / 100);
  // Only the refused request counts as dropped, not the voice that gave way.
  EXPECT_EQ(mixer.dropped(), 1);
  // Two sound on; the first gave way to the third.
  EXPECT_FALSE(mixer.IsPlaying(ids[0]));
  EXPECT_TRUE(mixer.IsPlaying(ids[1]));
  EXPECT_TRUE(mixer.IsPlaying(ids[2]));

  pf::SoundRules jittered;
  jittered.startJitter = 0.008f;
  mixer.SetRules("Sound/Hit", jittered);
  for (int i = 0; i < 3; ++i) mixer.Play(tick, "Sound/Hit", false, 1.0f);
  at = starts(4096);
  // Clicks on the same frame would merge into one entry, so three entries prove three different
  // starts.
  ASSERT_EQ(at.size(), 3u) << "asked for in one block, started on three different frames";
  EXPECT_LE(at.back() - at.front(), 3 * static_cast<int>(0.008f * kRate) + 3);
}

TEST(FaderTest, SliderPositionsAreEvenStepsInDecibelsAndZeroIsSilence) {
  struct Case {
    float position, db;
  } cases[] = {{1.0f, 0.0f}, {0.5f, -20.0f}, {0.25f, -30.0f}, {0.05f, -38.0f}};
  // Decibels run in a straight line from the -40 floor to 0: position 0.25 gives -40 * 0.75 = -30.
  for (const Case& c : cases) EXPECT_NEAR(20 * std::log10(pf::FaderGain(c.position, -40.0f)), c.db, 1e-4) << c.position;
  // The line alone would give -40 dB here, a gain of 0.01, so zero needs its own case.
  EXPECT_EQ(pf::FaderGain(0.0f, -40.0f), 0.0f);
  EXPECT_EQ(pf::FaderGain(-1.0f, -40.0f), 0.0f);
  // NaN fails every ordered comparison, so a test for position <= 0 alone would let it through.
  EXPECT_EQ(pf::FaderGain(std::nanf(""), -40.0f), 0.0f);
}

}  // namespace
}  // namespace clockout
