#include "scenes/scene_values.h"

#include <fmt/format.h>

namespace clockout {

SceneValues::SceneValues(std::string_view text, std::string source) : source_(std::move(source)) {
  try {
    table_ = toml::parse(text, source_);
  } catch (const toml::parse_error& e) {
    throw SceneValueError(fmt::format("{}:{}:{}: {}", source_, e.source().begin.line, e.source().begin.column,
                                      e.description()));
  }
}

SceneValues SceneValues::Load(pf::Resources& resources, const std::string& scene) {
  std::string text;
  try {
    text = resources.LoadText("scenes/" + scene);
  } catch (const pf::ResourceError& e) {
    throw SceneValueError(e.what());
  }
  return SceneValues(text, "scenes/" + scene + ".toml");
}

void SceneValues::Fail(std::string_view path, std::string_view what) const {
  throw SceneValueError(fmt::format("{}: {}: {}", source_, path, what));
}

toml::node_view<const toml::node> SceneValues::Node(std::string_view path) const {
  auto n = table_.at_path(path);
  if (!n) Fail(path, "missing");
  return n;
}

bool SceneValues::Has(std::string_view path) const { return static_cast<bool>(table_.at_path(path)); }

int SceneValues::Int(std::string_view path) const {
  auto n = Node(path);
  auto v = n.value<int64_t>();
  if (!n.is_integer() || !v) Fail(path, "expected a whole number");
  if (*v < INT32_MIN || *v > INT32_MAX) Fail(path, "out of the 32-bit range");
  return static_cast<int>(*v);
}

float SceneValues::Float(std::string_view path) const {
  auto n = Node(path);
  if (!n.is_number()) Fail(path, "expected a number");
  return static_cast<float>(*n.value<double>());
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
  const pf::Color bad{-1, -1, -1, -1};
  pf::Color c = pf::Color::FromHex(s.c_str(), bad);
  if (c == bad) Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  return c;
}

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
    auto v = e.value<int64_t>();
    if (!e.is_integer() || !v || *v < INT32_MIN || *v > INT32_MAX) Fail(path, "expected an array of whole numbers");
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
    if (!e.is_number()) Fail(path, "expected an array of numbers");
    out.push_back(static_cast<float>(*e.value<double>()));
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
  return SceneValues(*t, source_ + ": " + std::string(path));
}

size_t SceneValues::ArraySize(std::string_view path) const {
  auto n = Node(path);
  const toml::array* a = n.as_array();
  if (!a) Fail(path, "expected an array");
  return a->size();
}

}  // namespace clockout
