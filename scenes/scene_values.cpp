/*
 * Reads typed values out of a parsed TOML text by dotted path and turns each failure into a
 * SceneValueError that names the source and, past parsing, the path. Every getter goes through
 * Node, which refuses a missing path, then checks the type before taking the value. The ranged
 * getters build on the plain ones, so a missing or mistyped value is reported before its range is
 * looked at. Table gives a view of a subtable with paths relative to it.
 */
#include "scenes/scene_values.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace clockout {

// The source is set before the parse, as both the parser and the error message use it. A syntax
// error is reported as source:line:column.
SceneValues::SceneValues(std::string_view text, std::string source) : source_(std::move(source)) {
  try {
    table_ = toml::parse(text, source_);
  } catch (const toml::parse_error& e) {
    throw SceneValueError(fmt::format("{}:{}:{}: {}", source_, e.source().begin.line, e.source().begin.column,
                                      e.description()));
  }
}

// The resource is asked for without an extension, while messages name the file with ".toml". A
// resource error is rethrown as a SceneValueError, so callers handle one type.
SceneValues SceneValues::Load(pf::Resources& resources, const std::string& scene) {
  std::string text;
  try {
    text = resources.LoadText("scenes/" + scene);
  } catch (const pf::ResourceError& e) {
    throw SceneValueError(e.what());
  }
  return SceneValues(text, "scenes/" + scene + ".toml");
}

// Does not return: the getters go on to dereference what they have just checked, and rely on that.
void SceneValues::Fail(std::string_view path, std::string_view what) const {
  throw SceneValueError(fmt::format("{}: {}: {}", source_, path, what));
}

void SceneValues::OutOfRange(std::string_view path, double value, std::string_view range) const {
  Fail(path, fmt::format("{} is out of range, expected {}", value, range));
}

// The view points into this object's own table, so it must not outlive it.
toml::node_view<const toml::node> SceneValues::Node(std::string_view path) const {
  auto n = table_.at_path(path);
  if (!n) Fail(path, "missing");
  return n;
}

// Tells only that something stands at the path; a getter can still refuse its type.
bool SceneValues::Has(std::string_view path) const { return static_cast<bool>(table_.at_path(path)); }

int SceneValues::Int(std::string_view path) const {
  auto n = Node(path);
  // Type first: toml++ casts a float to int64 unchecked, so 1e300 asked as a value<int64_t> is
  // undefined behaviour.
  if (!n.is_integer()) Fail(path, "expected a whole number");
  auto v = n.value<int64_t>();
  if (!v) Fail(path, "expected a whole number");
  // Checked while still 64 bits wide, so 2147483648 fails instead of wrapping to a negative number
  // in the cast.
  if (*v < INT32_MIN || *v > INT32_MAX) Fail(path, "out of the 32-bit range");
  return static_cast<int>(*v);
}

// Both bounds are allowed values.
int SceneValues::Int(std::string_view path, int lo, int hi) const {
  const int v = Int(path);
  if (v < lo || v > hi) OutOfRange(path, v, fmt::format("a whole number from {} to {}", lo, hi));
  return v;
}

namespace {
// What a single-precision scene value can hold: nan, inf and 1e300 are no tuning values.
bool FiniteFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }
}  // namespace

float SceneValues::Float(std::string_view path) const {
  auto n = Node(path);
  if (!n.is_number()) Fail(path, "expected a number");
  // A whole number is accepted as well: 2 reads as 2.0.
  const double d = *n.value<double>();
  if (!FiniteFloat(d)) Fail(path, fmt::format("{} is not a finite number", d));
  return static_cast<float>(d);
}

float SceneValues::Float(std::string_view path, float lo, float hi) const {
  const float v = Float(path);
  if (v < lo || v > hi) OutOfRange(path, v, fmt::format("a number from {} to {}", lo, hi));
  return v;
}

float SceneValues::Positive(std::string_view path) const {
  const float v = Float(path);
  // Zero fails here but passes NonNegative.
  if (!(v > 0)) OutOfRange(path, v, "a number above 0");
  return v;
}

float SceneValues::NonNegative(std::string_view path) const {
  const float v = Float(path);
  if (v < 0) OutOfRange(path, v, "0 or more");
  return v;
}

// A left-out depth becomes 0, yet a written one must be above 0: [2, 1] gives {2, 1, 0}, while [2,
// 1, 0] fails.
pf::Vec3 SceneValues::Size(std::string_view path) const {
  const std::vector<float> f = Floats(path);
  if (f.size() != 2 && f.size() != 3) Fail(path, "expected [width, height] or [width, height, depth]");
  for (float part : f)
    if (!(part > 0)) OutOfRange(path, part, "a size whose every part is above 0");
  return {f[0], f[1], f.size() == 3 ? f[2] : 0.0f};
}

int SceneValues::FontSize(std::string_view path) const { return Int(path, 1, 512); }

int SceneValues::Layer(std::string_view path) const { return Int(path, 0, 31); }

std::vector<int> SceneValues::Layers(std::string_view path) const {
  std::vector<int> layers = Ints(path);
  // An empty list is refused, though Ints itself accepts one.
  if (layers.empty()) Fail(path, "expected at least one layer");
  for (int l : layers)
    if (l < 0 || l > 31) OutOfRange(path, l, "layers from 0 to 31");
  return layers;
}

bool SceneValues::Bool(std::string_view path) const {
  auto n = Node(path);
  if (!n.is_boolean()) Fail(path, "expected true or false");
  return *n.value<bool>();
}

std::string SceneValues::String(std::string_view path) const {
  auto n = Node(path);
  if (!n.is_string()) Fail(path, "expected a text");
  return *n.value<std::string>();
}

pf::Color SceneValues::Color(std::string_view path) const {
  std::string s = String(path);
  // The fallback has parts of -1, which hex digits cannot give, so it can't be mistaken for a real
  // colour, fully transparent black included.
  const pf::Color bad{-1, -1, -1, -1};
  pf::Color c = pf::Color::FromHex(s.c_str(), bad);
  if (c == bad) Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  return c;
}

// Unlike Size, it takes zero and negative parts; a missing z becomes 0.
pf::Vec3 SceneValues::Vec(std::string_view path) const {
  std::vector<float> f = Floats(path);
  if (f.size() != 2 && f.size() != 3) Fail(path, "expected [x, y] or [x, y, z]");
  return {f[0], f[1], f.size() == 3 ? f[2] : 0.0f};
}

std::vector<int> SceneValues::Ints(std::string_view path) const {
  auto n = Node(path);
  const toml::array* a = n.as_array();
  if (!a) Fail(path, "expected an array of whole numbers");
  std::vector<int> out;
  for (auto& e : *a) {
    if (!e.is_integer()) Fail(path, "expected an array of whole numbers");
    auto v = e.value<int64_t>();
    // One unfit element fails the whole array; nothing is skipped or clamped.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) Fail(path, "expected an array of whole numbers");
    out.push_back(static_cast<int>(*v));
  }
  return out;
}

std::vector<float> SceneValues::Floats(std::string_view path) const {
  auto n = Node(path);
  const toml::array* a = n.as_array();
  if (!a) Fail(path, "expected an array of numbers");
  std::vector<float> out;
  for (auto& e : *a) {
    // Whole and fractional numbers may be mixed, as in [1, 0.5]. An empty array gives an empty
    // list, so callers check the length.
    if (!e.is_number()) Fail(path, "expected an array of numbers");
    const double d = *e.value<double>();
    if (!FiniteFloat(d)) Fail(path, fmt::format("{} is not a finite number", d));
    out.push_back(static_cast<float>(d));
  }
  return out;
}

std::vector<std::string> SceneValues::Strings(std::string_view path) const {
  auto n = Node(path);
  const toml::array* a = n.as_array();
  if (!a) Fail(path, "expected an array of texts");
  std::vector<std::string> out;
  for (auto& e : *a) {
    if (!e.is_string()) Fail(path, "expected an array of texts");
    out.push_back(*e.value<std::string>());
  }
  return out;
}

SceneValues SceneValues::Table(std::string_view path) const {
  auto n = Node(path);
  const toml::table* t = n.as_table();
  if (!t) Fail(path, "expected a table");
  // The path is added to the source, so nested errors stay traceable: a missing MaxTime below
  // "timers.dice" ends in ": timers.dice: MaxTime: missing".
  return SceneValues(*t, source_ + ": " + std::string(path));
}

// Counts elements of whatever type; an empty array gives 0, a missing one throws.
size_t SceneValues::ArraySize(std::string_view path) const {
  auto n = Node(path);
  const toml::array* a = n.as_array();
  if (!a) Fail(path, "expected an array");
  return a->size();
}

}  // namespace clockout
