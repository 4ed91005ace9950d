/*
 * Builds the JSON as one string in a single depth-first walk over the scene. DumpSceneJson opens
 * the outer object and hands each root to Object, which appends one node and calls itself for the
 * children. Names and label texts go through Escape, so a quote or line break in them cannot break
 * the syntax.
 */
#include "app/dump.h"

#include <fmt/format.h>

#include "platform/widgets.h"

namespace clockout {
namespace {
void Escape(std::string& out, const std::string& s) {
  out += '"';
  // Unsigned, so that UTF-8 bytes above 0x7f pass through as they are; as negative chars they
  // would count as below 0x20.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) out += fmt::format("\\u{:04x}", c);
        else out += static_cast<char>(c);
    }
  }
  out += '"';
}

void Object(std::string& out, const pf::GameObject& o, int depth) {
  std::string pad(depth * 2, ' ');
  pf::Vec3 p = o.transform.position();
  out += pad + "{\"name\": ";
  Escape(out, o.name);
  out += fmt::format(", \"active\": {}, \"activeInHierarchy\": {}, \"position\": [{:.3f}, {:.3f}, {:.3f}]",
                     o.activeSelf(), o.activeInHierarchy(), p.x, p.y, p.z);
  if (auto* t = o.GetComponent<pf::Text>()) {
    out += ", \"text\": ";
    Escape(out, t->text);
  } else if (auto* tm = o.GetComponent<pf::TextMesh>()) {
    out += ", \"text\": ";
    Escape(out, tm->text);
  }
  const auto& ch = o.children();
  if (ch.empty()) {
    out += "}";
    return;
  }
  out += ", \"children\": [\n";
  // A flag, not the index, places the commas: a skipped destroyed child must leave none behind.
  bool first = true;
  for (const pf::GameObject* c : ch) {
    if (c->destroyed()) continue;
    if (!first) out += ",\n";
    first = false;
    Object(out, *c, depth + 1);
  }
  out += "\n" + pad + "]}";
}
}  // namespace

std::string DumpSceneJson(const pf::Scene& scene) {
  std::string out = "{\"scene\": ";
  Escape(out, scene.name());
  out += ", \"objects\": [\n";
  bool first = true;
  for (const pf::GameObject* o : scene.Roots()) {
    if (!first) out += ",\n";
    first = false;
    Object(out, *o, 1);
  }
  out += "\n]}\n";
  return out;
}

}  // namespace clockout
