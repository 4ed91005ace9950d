// Sounds by pure synthesis (oscillators, envelopes, noise), written as 16-bit PCM mono
// 44.1 kHz WAV. The music is a 16 s loop whose note tails wrap around to its start, so the
// loop point is seamless. Oscillators are sums of their harmonics below the audible top, so no
// partial folds back under the Nyquist frequency.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "artgen.h"

namespace artgen {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

using Buf = std::vector<float>;

void put16(std::ofstream& o, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
  o.write(b, 2);
}
void put32(std::ofstream& o, uint32_t v) {
  const char b[4] = {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255), static_cast<char>((v >> 16) & 255),
                     static_cast<char>(v >> 24)};
  o.write(b, 4);
}

void write_wav(const std::string& file, const Buf& s) {
  std::ofstream o(file, std::ios::binary);
  if (!o) throw std::runtime_error("cannot write " + file);
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  o.write("RIFF", 4);
  put32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, kRate);
  put32(o, kRate * 2);
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, data);
  for (float v : s) put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
  if (!o) throw std::runtime_error("cannot write " + file);
}

void fade_end(Buf& s) {
  const size_t n = std::min<size_t>(s.size(), kRate / 200);
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Scales to the given peak and fades the last few milliseconds so a one-shot never clicks.
void finish(Buf& s, double peak, bool fade_out = true) {
  float m = 1e-6f;
  for (float v : s) m = std::max(m, std::abs(v));
  const float k = static_cast<float>(peak / m);
  for (float& v : s) v *= k;
  if (fade_out) fade_end(s);
}

// Scales to the given RMS level in dBFS (a loop's loudness, whatever its peaks).
void finish_rms(Buf& s, double dbfs) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  const double rms = std::sqrt(sum / std::max<size_t>(1, s.size()));
  const float k = static_cast<float>(std::pow(10.0, dbfs / 20) / std::max(rms, 1e-9));
  for (float& v : s) v *= k;
}

double midi_hz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

// Partials up to here: above it nothing is heard and, near the Nyquist frequency, a partial
// would fold back as a tone that is not in the scale.
constexpr double kTopHz = 16000;

// A pulse of the given duty cycle at `hz`, phase `ph` in cycles: ±1 peaks like the plain wave,
// centred so that narrow pulses carry no DC offset. Its partial n has 4 sin(n pi d) / (n pi).
double square(double ph, double hz, double duty = 0.5) {
  double v = 0;
  for (int n = 1; n * hz < kTopHz; ++n)
    v += 4 / (n * kPi) * std::sin(n * kPi * duty) * std::cos(kTau * n * ph - n * kPi * duty);
  return v;
}
// From -1 at the cycle's start to 1 at its middle; odd partials falling as 1/n^2.
double triangle(double ph, double hz) {
  double v = 0;
  for (int n = 1; n * hz < kTopHz && n < 120; n += 2) v -= 8 / (kPi * kPi * n * n) * std::cos(kTau * n * ph);
  return v;
}

// One-pole low-pass, in place.
void lowpass(Buf& s, double hz) {
  const double a = 1 - std::exp(-kTau * hz / kRate);
  double y = 0;
  for (float& v : s) v = static_cast<float>(y += a * (v - y));
}
void highpass(Buf& s, double hz) {
  const double a = 1 - std::exp(-kTau * hz / kRate);
  double y = 0;
  for (float& v : s) {
    y += a * (v - y);
    v = static_cast<float>(v - y);
  }
}

Buf noise(art::Rng& rng, size_t n) {
  Buf b(n);
  for (float& v : b) v = static_cast<float>(rng.range(-1, 1));
  return b;
}

size_t samples(double sec) { return static_cast<size_t>(sec * kRate); }

// A swing and a hit: a whoosh of filtered noise, then a falling thump and a crack.
Buf hit(int kind) {
  art::Rng rng(100 + kind);
  const double len = 0.26;
  Buf out(samples(len), 0);
  Buf whoosh = noise(rng, samples(0.09));
  lowpass(whoosh, 2500 + kind * 600);
  highpass(whoosh, 400);
  for (size_t i = 0; i < whoosh.size(); ++i) {
    const double t = static_cast<double>(i) / whoosh.size();
    out[i] += static_cast<float>(whoosh[i] * std::sin(kPi * t) * 0.35);
  }
  const size_t at = samples(0.06);
  const double f0 = kind == 1 ? 150 : 230, f1 = kind == 1 ? 48 : 80;
  double ph = 0;
  Buf crack = noise(rng, out.size() - at);
  lowpass(crack, kind == 2 ? 7000 : 3500);
  for (size_t i = 0; at + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = f1 + (f0 - f1) * std::exp(-t * 30);
    ph += f / kRate;
    double v = std::sin(kTau * ph) * std::exp(-t * (kind == 1 ? 16 : 22)) * 0.9;
    v += crack[i] * std::exp(-t * 60) * 0.6;
    if (kind == 2)  // a metallic ring
      for (double p : {523.0, 1247.0, 1873.0}) v += std::sin(kTau * p * t) * std::exp(-t * 18) * 0.16;
    out[at + i] += static_cast<float>(v);
  }
  finish(out, 0.9);
  return out;
}

// Two bell-like notes, mostly sine with a soft second partial: heard on every token, so it sits
// near the hits' level and brightness rather than above them.
Buf coin() {
  Buf out(samples(0.34), 0);
  const double notes[2] = {midi_hz(79), midi_hz(84)};  // G5 then C6
  for (int n = 0; n < 2; ++n) {
    const size_t at = samples(n * 0.06);
    for (size_t i = 0; at + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double env = std::min(1.0, t * 300) * std::exp(-t * (n == 0 ? 22 : 11));
      const double f = notes[n];
      const double v = 0.8 * std::sin(kTau * f * t) + 0.2 * std::sin(kTau * 2 * f * t) * std::exp(-t * 25);
      out[at + i] += static_cast<float>(v * env * (n == 0 ? 0.6 : 0.8));
    }
  }
  lowpass(out, 5000);
  finish(out, 0.8);
  return out;
}

Buf click() {
  art::Rng rng(7);
  Buf out(samples(0.05), 0);
  Buf tick = noise(rng, out.size());
  highpass(tick, 2000);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(std::sin(kTau * 1500 * t) * std::exp(-t * 140) * 0.8 + tick[i] * std::exp(-t * 400) * 0.5);
  }
  finish(out, 0.7);
  return out;
}

Buf level_up() {
  Buf out(samples(1.1), 0);
  const int notes[5] = {72, 76, 79, 84, 88};
  for (int n = 0; n < 5; ++n) {
    const size_t at = samples(n * 0.085);
    const double f = midi_hz(notes[n]);
    const double decay = n == 4 ? 3.5 : 9;
    for (size_t i = 0; at + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double env = std::min(1.0, t * 300) * std::exp(-t * decay);
      const double vib = n == 4 ? 0.004 * std::sin(kTau * 6 * t) * std::min(1.0, t * 4) : 0;
      const double v = 0.5 * square(f * t * (1 + vib), f, 0.25) + 0.5 * triangle(f * t * (1 + vib), f);
      out[at + i] += static_cast<float>(v * env * 0.5);
    }
  }
  lowpass(out, 7000);
  finish(out, 0.8);
  return out;
}

Buf boss_alarm() {
  Buf out(samples(1.6), 0);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = (static_cast<int>(t / 0.2) % 2 == 0) ? 440 : 622;
    ph += f / kRate;
    const double trem = 0.75 + 0.25 * std::sin(kTau * 12 * t);
    const double env = std::min(1.0, t * 50) * std::min(1.0, (1.6 - t) * 8);
    out[i] = static_cast<float>((0.6 * square(ph, f, 0.5) + 0.4 * triangle(ph * 0.5, f * 0.5)) * trem * env * 0.5);
  }
  lowpass(out, 3000);
  for (int beat = 0; beat < 4; ++beat) {  // low drum hits under the siren
    const size_t at = samples(beat * 0.4);
    double dph = 0;
    for (size_t i = 0; at + i < out.size() && i < samples(0.3); ++i) {
      const double t = static_cast<double>(i) / kRate;
      dph += (45 + 90 * std::exp(-t * 25)) / kRate;
      out[at + i] += static_cast<float>(std::sin(kTau * dph) * std::exp(-t * 10) * 0.7);
    }
  }
  finish(out, 0.85);
  return out;
}

// --- music -----------------------------------------------------------------------------

constexpr double kBpm = 120;
constexpr double kEighth = 60.0 / kBpm / 2;  // 0.25 s; 64 eighths = 16 s
constexpr int kEighths = 64;

struct Loop {
  Buf s = Buf(static_cast<size_t>(kEighths * kEighth * kRate), 0);
  // Adds a rendered voice at a time, wrapping past the end onto the start.
  void add(double at, const Buf& v, double gain) {
    const size_t n = s.size(), o = static_cast<size_t>(at * kRate);
    for (size_t i = 0; i < v.size(); ++i) s[(o + i) % n] += static_cast<float>(v[i] * gain);
  }
};

// wave: 0 square, 1 narrow pulse, 2 triangle, 3 soft lead.
Buf tone(double hz, double dur, int wave, double attack, double decay, double sustain, double release, double cutoff) {
  Buf b(samples(dur + release), 0);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double env = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    if (t > dur) env *= std::exp(-(t - dur) / (release / 4));
    const double vib = t > 0.18 ? 0.003 * std::sin(kTau * 5.5 * t) : 0;
    const double ph = hz * t * (1 + vib);
    double v = 0;
    switch (wave) {
      case 0: v = square(ph, hz, 0.5); break;
      case 1: v = square(ph, hz, 0.25); break;
      case 2: v = triangle(ph, hz); break;
      default: v = 0.35 * square(ph, hz, 0.5) + 0.65 * triangle(ph, hz); break;  // a softer lead
    }
    b[i] = static_cast<float>(v * env);
  }
  lowpass(b, cutoff);
  return b;
}

Buf music() {
  Loop loop;
  // Cmaj7, Am7, Fmaj7, G7 - two bars each.
  const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 65}};
  const int roots[4] = {36, 33, 29, 31};
  struct Note {
    int at, len, midi;
  };
  const Note melody[] = {
      {0, 2, 76},  {2, 1, 79},  {3, 1, 81},  {4, 2, 79},  {6, 2, 76},  {8, 2, 74},  {10, 2, 76}, {12, 4, 72},
      {16, 2, 69}, {18, 1, 72}, {19, 1, 76}, {20, 2, 79}, {22, 2, 76}, {24, 2, 74}, {26, 2, 72}, {28, 4, 69},
      {32, 2, 81}, {34, 1, 79}, {35, 1, 76}, {36, 2, 77}, {38, 2, 81}, {40, 2, 79}, {42, 2, 76}, {44, 4, 72},
      {48, 2, 74}, {50, 1, 76}, {51, 1, 79}, {52, 2, 83}, {54, 2, 81}, {56, 4, 79}, {60, 2, 77}, {62, 2, 74},
  };
  for (const Note& n : melody)
    loop.add(n.at * kEighth, tone(midi_hz(n.midi), n.len * kEighth * 0.9, 3, 0.006, 0.12, 0.55, 0.08, 4000), 0.2);

  const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int e = 0; e < kEighths; ++e) {
    const int c = e / 16;
    const int m = chords[c][arp[e % 8]] + ((e % 16) >= 8 ? 12 : 0);
    loop.add(e * kEighth, tone(midi_hz(m), 0.05, 1, 0.003, 0.07, 0.0, 0.12, 3000), 0.07);
  }
  for (int bar = 0; bar < 8; ++bar) {
    const int root = roots[bar / 2] + 12;
    const double t0 = bar * 8 * kEighth;
    const std::pair<int, int> pattern[] = {{0, 3}, {3, 1}, {4, 2}, {6, 2}};
    for (auto [at, len] : pattern) {
      const int m = root + (at == 6 ? 12 : 0);
      loop.add(t0 + at * kEighth, tone(midi_hz(m), len * kEighth * 0.85, 2, 0.005, 0.2, 0.7, 0.06, 1200), 0.34);
    }
  }
  // Drums: kick on 1 and 3, snare on 2 and 4, soft hats on the eighths.
  art::Rng rng(42);
  for (int e = 0; e < kEighths; ++e) {
    const double t0 = e * kEighth;
    if (e % 4 == 0) {
      Buf k(samples(0.25));
      double ph = 0;
      for (size_t i = 0; i < k.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        ph += (50 + 110 * std::exp(-t * 35)) / kRate;
        k[i] = static_cast<float>(std::sin(kTau * ph) * std::exp(-t * 14));
      }
      loop.add(t0, k, 0.5);
    }
    if (e % 4 == 2) {
      Buf sn = noise(rng, samples(0.18));
      lowpass(sn, 5000);
      highpass(sn, 900);
      for (size_t i = 0; i < sn.size(); ++i) sn[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kRate * 22));
      loop.add(t0, sn, 0.28);
    }
    Buf hat = noise(rng, samples(0.04));
    highpass(hat, 7000);
    for (size_t i = 0; i < hat.size(); ++i) hat[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kRate * 90));
    loop.add(t0, hat, e % 2 ? 0.05 : 0.08);
  }
  Buf out = loop.s;
  for (float& v : out) v = static_cast<float>(std::tanh(v * 1.2));
  // Under the fight, not over it: at full volume the effects stand out and the sum keeps room.
  finish_rms(out, -21);
  return out;
}

void wav(std::vector<Job>& jobs, const std::string& path, Buf (*make)()) {
  jobs.push_back({path, ".wav", [make](const std::string& file) { write_wav(file, make()); }});
}

}  // namespace

void add_sound_jobs(std::vector<Job>& jobs) {
  jobs.push_back({"Sound/Music", ".wav", [](const std::string& file) { write_wav(file, music()); }});
  for (int k = 0; k < 3; ++k)
    jobs.push_back({"Sound/Hit_" + std::to_string(k), ".wav", [k](const std::string& file) { write_wav(file, hit(k)); }});
  wav(jobs, "Sound/Coin", coin);
  wav(jobs, "Sound/Click", click);
  wav(jobs, "Sound/LevelUp", level_up);
  wav(jobs, "Sound/BossAlarm", boss_alarm);
}

}  // namespace artgen
