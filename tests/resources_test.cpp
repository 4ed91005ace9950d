// The generated art and sounds: every path the game loads exists in the build's resource
// folder, every picture is a real PNG of a sensible size, every sound a PCM WAV the mixer takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks picture and sound files by their raw header bytes, without decoding them. Lists of
// expected files drive the loops, read_head fetches the first bytes, and the small integer readers
// put the fields together, big-endian for PNG and little-endian for WAV. Those readers do not
// check bounds, so each test asserts the length of the head before it uses them. The folder
// searched is the first entry of a colon-separated list set by the build.
std::string resource_dir() {
  const std::string dirs = CO_RESOURCE_DIRS;
  // With no colon in the list, find gives npos and substr keeps the whole string.
  return dirs.substr(0, dirs.find(':'));
}

// Returns at most n bytes. A file that cannot be opened gives an empty vector and a short file a
// shorter one, so one size check by the caller covers both.
std::vector<unsigned char> read_head(const std::string& file, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> b(n);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
  b.resize(static_cast<size_t>(in.gcount()));
  return b;
}

// The bytes 00 00 02 D0 give 2 * 256 + 208 = 720. The top byte is widened to unsigned before the
// shift, since a value of 128 or more shifted by 24 would overflow an int.
uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
// The lowest byte comes first: 44 AC 00 00 gives 68 + 172 * 256 = 44100.
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t le16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

struct Pic {
  std::string path;
  int w = 0, h = 0;  // exact size where the game depends on it, 0 where any size will do
  bool alpha = true;  // opaque pictures may be stored as RGB
};

std::vector<Pic> pictures() {
  std::vector<Pic> p;
  for (int i = 0; i < 30; ++i) {
    p.push_back({"Enemy/Enemy_" + std::to_string(i)});
    p.push_back({"Boss/Boss_" + std::to_string(i)});
  }
  for (int i = 0; i < 35; ++i) {
    p.push_back({"Weapon/Weapon_" + std::to_string(i)});
    p.push_back({"Shield/Shield_" + std::to_string(i)});
  }
  p.push_back({"Player/Warrior"});
  for (const char* ui : {"UI/Coin", "UI/Gem", "UI/ButtonRound", "UI/Lock", "UI/Icon_Atk", "UI/Icon_CritDmg",
                         "UI/Icon_DoubleCritDmg", "UI/Icon_CritChance", "UI/Icon_DoubleCritChance", "UI/Icon_Boss",
                         "UI/Icon_Auto", "UI/Icon_Sound", "UI/Icon_SoundOff", "UI/Icon_Pass", "UI/Icon_Level"})
    p.push_back({ui});
  p.push_back({"UI/Panel", 256, 256});
  p.push_back({"UI/Button", 256, 96});
  p.push_back({"UI/BarBack", 256, 32});
  p.push_back({"UI/BarFill", 256, 32});
  // This one needs its exact size listed, because a picture without one must be at least 32 on
  // each side.
  p.push_back({"UI/White", 8, 8, false});
  p.push_back({"UI/Circle", 64, 64});
  // The layers tile across the 720-wide canvas.
  p.push_back({"Background/Sky", 720, 1280, false});
  p.push_back({"Background/Far_0", 720, 700});
  p.push_back({"Background/Far_1", 720, 700});
  p.push_back({"Background/Near_0", 720, 400});
  p.push_back({"Background/Near_1", 720, 400});
  // Gives Build_A0 to Build_F9, ten pictures for each of six letters.
  for (char k = 'A'; k <= 'F'; ++k)
    for (int l = 0; l < 10; ++l) p.push_back({std::string("Build/Build_") + k + std::to_string(l)});
  for (int i = 0; i < 6; ++i) p.push_back({"Brick/Brick_" + std::to_string(i)});
  // The dice count from 1, unlike the numbered sets above, which start at 0.
  for (int i = 1; i <= 6; ++i) p.push_back({"Dice/Dice_" + std::to_string(i)});
  return p;
}

TEST(Resources, EveryPictureIsAPngOfItsSize) {
  const std::string dir = resource_dir();
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Pic& pic : pictures()) {
    SCOPED_TRACE(pic.path);
    // 33 bytes hold the 8-byte signature and the whole IHDR chunk: length 4, name 4, data 13,
    // checksum 4. Width is at 16, height at 20, bit depth at 24 and colour type at 25.
    const auto b = read_head(dir + "/" + pic.path + ".png", 33);
    ASSERT_EQ(b.size(), 33u) << "missing or truncated: " << dir << "/" << pic.path << ".png";
    EXPECT_TRUE(std::equal(signature, signature + 8, b.begin())) << "not a PNG";
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    const uint32_t w = be32(b, 16), h = be32(b, 20);
    EXPECT_EQ(b[24], 8) << "bit depth";
    // Palette and grey pictures fail in both branches, even when they carry transparency of their
    // own.
    if (pic.alpha)
      EXPECT_EQ(b[25], 6) << "colour type: RGBA expected, this picture needs transparency";
    else
      EXPECT_TRUE(b[25] == 2 || b[25] == 6) << "colour type: RGB or RGBA expected";
    if (pic.w > 0) {
      EXPECT_EQ(w, static_cast<uint32_t>(pic.w));
      EXPECT_EQ(h, static_cast<uint32_t>(pic.h));
    } else {
      EXPECT_GE(w, 32u);
      EXPECT_GE(h, 32u);
      EXPECT_LE(w, 512u);
      EXPECT_LE(h, 512u);
    }
  }
}

TEST(Resources, BossesAreLargerThanTheirEnemies) {
  const std::string dir = resource_dir();
  for (int i = 0; i < 30; ++i) {
    // 24 bytes end just after the height, which is all this comparison reads.
    const auto e = read_head(dir + "/Enemy/Enemy_" + std::to_string(i) + ".png", 24);
    const auto b = read_head(dir + "/Boss/Boss_" + std::to_string(i) + ".png", 24);
    ASSERT_EQ(e.size(), 24u);
    ASSERT_EQ(b.size(), 24u);
    // Width and height must each be larger; a boss that is wider but no taller fails.
    EXPECT_GT(be32(b, 16), be32(e, 16)) << i;
    EXPECT_GT(be32(b, 20), be32(e, 20)) << i;
  }
}

TEST(Resources, EverySoundIsMonoPcmWithinItsLength) {
  struct Snd {
    const char* path;
    double min_s, max_s;
  };
  const Snd sounds[] = {
      {"Sound/Hit_0", 0.05, 0.3}, {"Sound/Hit_1", 0.05, 0.3},     {"Sound/Hit_2", 0.05, 0.3},
      {"Sound/Coin", 0.1, 1.0},   {"Sound/Click", 0.01, 0.2},     {"Sound/LevelUp", 0.3, 2.0},
      {"Sound/BossAlarm", 0.5, 4.0}, {"Sound/Music", 12.0, 24.0},
  };
  const std::string dir = resource_dir();
  for (const Snd& s : sounds) {
    SCOPED_TRACE(s.path);
    const std::string file = dir + "/" + s.path + ".wav";
    // 44 bytes is the plain header with a 16-byte format block and the samples right behind it. A
    // file with another chunk before its samples fails the "data" check below.
    const auto b = read_head(file, 44);
    ASSERT_EQ(b.size(), 44u) << "missing or truncated: " << file;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le16(b, 20), 1) << "PCM";
    EXPECT_EQ(le16(b, 22), 1) << "mono";
    EXPECT_EQ(le32(b, 24), 44100u);
    EXPECT_EQ(le16(b, 34), 16) << "bits per sample";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    const uint32_t bytes = le32(b, 40);
    // Opened at its end, the stream's position is the file size. Anything stored after the samples
    // makes the sizes disagree.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<uint64_t>(in.tellg()), 44u + bytes) << "data size disagrees with the file";
    // Mono 16-bit sound takes 2 bytes a sample, or 88200 bytes a second, so the 0.05 second
    // minimum for a hit is 4410 bytes.
    const double seconds = bytes / 2.0 / 44100.0;
    EXPECT_GE(seconds, s.min_s);
    EXPECT_LE(seconds, s.max_s);
  }
}

}  // namespace
