/*
 * Turns extensionless resource paths into files below an ordered list of roots and loads sprites,
 * clips and text from them. The loaders go through Locate and throw ResourceError when it finds
 * nothing. Sprites and clips are read for their headers' facts only, then cached and shared under
 * the path as given. Text is read afresh on each call.
 */
#include "platform/resources.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace pf {
namespace {
uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// Width and height from the PNG header; the backend decodes the pixels itself.
bool PngSize(const std::filesystem::path& f, int& w, int& h) {
  std::ifstream in(f, std::ios::binary);
  unsigned char head[24];
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // 4 each of width and height.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") return false;
  w = static_cast<int>(Be32(head + 16));
  h = static_cast<int>(Be32(head + 20));
  // A size with its top bit set turns negative in the cast, so this rejects it along with zero.
  return w > 0 && h > 0;
}

// Length of a PCM WAV from its header; 0 when it cannot be told.
float WavLength(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), {});
  if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return 0;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= data.size()) {
    auto le = [&](size_t p) {
      return uint32_t(uint8_t(data[p])) | (uint32_t(uint8_t(data[p + 1])) << 8) |
             (uint32_t(uint8_t(data[p + 2])) << 16) | (uint32_t(uint8_t(data[p + 3])) << 24);
    };
    std::string id = data.substr(pos, 4);
    uint32_t len = le(pos + 4);
    if (id == "fmt " && pos + 20 <= data.size()) byteRate = le(pos + 16);
    // The rate must come from an earlier "fmt " chunk. At 176400 bytes per second, 352800 bytes of
    // data give 2 seconds.
    if (id == "data") return byteRate ? float(len) / float(byteRate) : 0;
    pos += 8 + len + (len & 1);
  }
  return 0;
}
}  // namespace

Resources::Resources(std::string_view roots) {
  while (!roots.empty()) {
    size_t c = roots.find(':');
    std::string_view r = roots.substr(0, c);
    // Empty pieces are dropped, so "a::b" gives just a and b.
    if (!r.empty()) roots_.emplace_back(std::string(r));
    roots = c == std::string_view::npos ? std::string_view{} : roots.substr(c + 1);
  }
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::initializer_list<const char*> exts) const {
  // A resource path is relative and never climbs out of its root.
  std::filesystem::path rel{std::string(path)};
  if (path.empty() || rel.is_absolute()) return std::nullopt;
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  // Roots are the outer loop, so an .ogg in the first root beats a .wav in the second.
  for (auto& root : roots_)
    for (const char* ext : exts) {
      // The extension is appended, not replaced, so a dot in the name survives: "v1.2" becomes
      // "v1.2.png".
      std::filesystem::path f = root / (std::string(path) + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(f, ec)) return f;
    }
  return std::nullopt;
}

std::string Resources::Missing(std::string_view path) const {
  std::string where;
  for (auto& r : roots_) where += (where.empty() ? "" : ", ") + r.string();
  return "missing resource \"" + std::string(path) + "\" (looked in " + where + ")";
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
  std::string key(path);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  auto f = Locate(path, {".png"});
  if (!f) throw ResourceError(Missing(path));
  auto s = std::make_shared<Sprite>();
  s->path = key;
  s->file = *f;
  if (!PngSize(*f, s->width, s->height)) throw ResourceError("unreadable picture \"" + key + "\": " + f->string());
  // Cached only once the header has been read, so a failed load is tried again at the next call.
  sprites_[key] = s;
  return s;
}

std::shared_ptr<const Sprite> Resources::TryLoadSprite(std::string_view path) {
  try {
    return LoadSprite(path);
  } catch (const ResourceError& e) {
    log::Error("{}", e.what());
    return nullptr;
  }
}

std::shared_ptr<const AudioClip> Resources::LoadClip(std::string_view path) {
  std::string key(path);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto f = Locate(path, {".wav", ".ogg"});
  if (!f) throw ResourceError(Missing(path));
  auto c = std::make_shared<AudioClip>();
  c->path = key;
  c->file = *f;
  // An .ogg has no RIFF header and so loads with length 0; an unknown length is not an error here.
  c->length = WavLength(*f);
  clips_[key] = c;
  return c;
}

std::string Resources::LoadText(std::string_view path) {
  // The empty extension comes last, so a path that already carries its extension is found too.
  auto f = Locate(path, {".csv", ".txt", ".toml", ""});
  if (!f) throw ResourceError(Missing(path));
  std::ifstream in(*f, std::ios::binary);
  if (!in) throw ResourceError("unreadable resource \"" + std::string(path) + "\": " + f->string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace pf
