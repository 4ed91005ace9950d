/*
 * Most entries here turn what a reader accepted back into text, read that again and compare, or
 * test the result against fixed ranges and orders. A refusal through the reader's own channel (its
 * error type or an empty result) is a good outcome and ends the check early, while an exception of
 * another type escapes to the caller. The entries don't depend on each other. SaveFile alone keeps
 * something between calls: a temporary folder, which it empties before use.
 */
#include "fuzz/fuzz_entry.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <variant>
#include <vector>

#include "app/replay.h"
#include "platform/big_number.h"
#include "platform/clock.h"
#include "platform/save_backups.h"
#include "platform/save_store.h"
#include "scenes/scene_values.h"
#include "tables/csv_reader.h"

namespace clockout::fuzz {
namespace {

// Int and float both widen to double without loss, so an int 3 and a float 3.0 compare equal. A
// text cell would make std::get throw; callers must rule text out first.
double Numeric(const CSVCell& c) {
  if (auto* i = std::get_if<int>(&c)) return *i;
  return std::get<float>(c);
}

}  // namespace

std::string Csv(std::string_view data) {
  CSVReader::Table t;
  try {
    t = CSVReader::Parse(data);
  } catch (const TableError&) {
    return "";
  }
  // The loop below indexes both vectors with the same r, so their sizes must agree before it
  // starts.
  if (t.rows.size() != t.lines.size()) return "rows and their line numbers differ in count";
  for (size_t r = 0; r < t.rows.size(); ++r) {
    // Line numbers must rise strictly but may skip: 2 then 5 passes, 2 then 2 fails.
    if (r > 0 && t.lines[r] <= t.lines[r - 1]) return fmt::format("row {} comes from an earlier line", r);
    for (const auto& [column, cell] : t.rows[r]) {
      // This comes before the round trip because a NaN is unequal even to itself and would be
      // reported as a reading fault instead.
      if (auto* f = std::get_if<float>(&cell); f && !std::isfinite(*f))
        return fmt::format("column {:?} holds a float that is not finite", column);
      if (std::holds_alternative<std::string>(cell)) continue;
      // A number's text form types back to the same number.
      const std::string text = CellText(cell);
      // Only the value has to survive, not the cell's kind: if the float 3.0 were written as "3"
      // and came back as an int, it would still pass.
      const CSVCell again = CSVReader::TypeCell(text);
      if (std::holds_alternative<std::string>(again) || Numeric(again) != Numeric(cell))
        return fmt::format("column {:?}: {:?} does not read back as the same number", column, text);
    }
  }
  return "";
}

std::string BigNumberParse(std::string_view data) {
  const auto n = pf::BigNumber::Parse(data);
  if (!n) return "";
  const std::string text = n->ToString();
  const auto again = pf::BigNumber::Parse(text);
  if (!again || *again != *n) return fmt::format("{:?} does not read back from its text", text);
  // The text of a number is canonical: no leading zeros, no "-0".
  if (text == "-0" || (text.size() > 1 && text[0] == '0') || text.starts_with("-0"))
    return fmt::format("{:?} is not canonical", text);
  // Zero is left out because it would be the divisor. For -7 the product is 49, and 49 / -7 gives
  // -7 again.
  if (n->raw() != 0 && (*n * *n) / *n != *n) return "n * n / n is not n";
  if (*n - *n != pf::BigNumber(0) || (*n + *n) - *n != *n) return "adding and taking away do not cancel";
  return "";
}

std::string StoredValue(std::string_view data) {
  // One class byte and eight value bytes are the least that can be decoded. Exactly nine leaves an
  // empty type name and no bytes.
  if (data.size() < 9) return "";
  pf::StoredValue v;
  // The remainder folds every byte onto the values 0 to 4, so 7 becomes 2. The cast to unsigned
  // char keeps bytes from 0x80 up from turning negative where char is signed: 0xFF gives 255 % 5 =
  // 0, not -1.
  v.cls = static_cast<pf::StoredValue::Class>(static_cast<unsigned char>(data[0]) % 5);
  std::memcpy(&v.integer, data.data() + 1, sizeof v.integer);
  std::memcpy(&v.real, data.data() + 1, sizeof v.real);  // any bit pattern, NaNs included
  data.remove_prefix(9);
  const size_t cut = data.find('\n');
  const std::string_view type = data.substr(0, cut);
  // Without a newline the whole rest is the type name. The npos case needs its own branch: npos +
  // 1 wraps to 0, and substr(0) would hand the type name over as the bytes too.
  v.bytes = cut == std::string_view::npos ? std::string_view() : data.substr(cut + 1);
  const pf::DecodedValue d = pf::DecodeStoredValue(type, v);
  using K = pf::DecodedValue::Kind;
  // The check runs one way only: a decoded kind implies the type name, but a row named "int" may
  // still come out as Unusable, provided it gives a reason.
  switch (d.kind) {
    case K::Int:
      if (type != "int") return fmt::format("an int from a row of type {:?}", type);
      break;
    case K::Float:
      if (type != "float") return fmt::format("a float from a row of type {:?}", type);
      // The store refuses to write NaN, so none reads back; infinities are stored values.
      if (std::isnan(d.f)) return "a float that is NaN";
      break;
    case K::Text:
      if (type != "text") return fmt::format("text from a row of type {:?}", type);
      break;
    case K::Unusable:
      if (d.text.empty()) return "an unusable row without a reason";
      break;
  }
  return "";
}

std::string Replay(std::string_view data) {
  std::string error;
  const auto events = ParseReplay(data, &error);
  // Even a refusal is checked: its message has to start with the line it concerns.
  if (!events) return error.starts_with("line ") ? "" : fmt::format("refused without a line: {:?}", error);
  double last = 0;
  for (const ReplayEvent& e : *events) {
    // The condition is written as a negated "in range" so that a NaN time, for which both
    // comparisons are false, is caught. With last starting at 0, negative times fail too, while
    // two events at the same time are fine.
    if (!(e.at >= last && e.at <= kMostGameSeconds)) return fmt::format("line {}: time {} out of order or range", e.line, e.at);
    last = e.at;
    if (e.kind == ReplayEvent::Kind::Clock && !(e.seconds >= 0 && e.seconds <= kMostClockJumpSeconds))
      return fmt::format("line {}: clock jump {} out of range", e.line, e.seconds);
    // Objects are named for clicks, presses and releases, keys (Escape too) by their own name.
    const bool named = e.kind != ReplayEvent::Kind::Pause && e.kind != ReplayEvent::Kind::Resume &&
                       e.kind != ReplayEvent::Kind::Clock;
    // Both sides true means a name is needed but missing; both false means a Pause, Resume or
    // Clock event carries one.
    if (named == e.name.empty()) return fmt::format("line {}: an object name where none belongs, or none", e.line);
  }
  return "";
}

std::string DateTime(std::string_view data) {
  const auto t = pf::ParseDateTime(data);
  if (!t) return "";
  if (!pf::DateTimeInRange(*t)) return "accepted an instant outside the years 1 to 9999";
  const std::string text = pf::FormatDateTime(*t);
  const auto again = pf::ParseDateTime(text);
  // Instants are compared, not texts, so an input spelled differently from FormatDateTime's output
  // can still pass.
  if (!again || *again != *t) return fmt::format("{:?} does not read back to the same instant", text);
  return "";
}

std::string SceneValues(std::string_view data) {
  // The optional lets the object be built inside the try and still be alive for the reads after
  // it.
  std::optional<clockout::SceneValues> values;
  try {
    values.emplace(data, "fuzz.toml");
  } catch (const SceneValueError&) {
    return "";
  }
  // Every path the file holds, read as every kind: each read gives a value or a SceneValueError.
  std::vector<std::string> paths{"", "missing", "a.b", "rows[0]", "rows[99999999999]"};
  // The same bytes are parsed a second time because walk needs the node tree. This is reached only
  // once the constructor above has accepted them.
  const toml::table table = toml::parse(data);
  // Depth first, each node adds its own path before its children: a table a with b = [1, 2] gives
  // "", "a", "a.b", "a.b[0]" and "a.b[1]". The 256 limit and the eight elements per array keep the
  // later paths-times-reads loop bounded for large inputs.
  std::function<void(const toml::node&, const std::string&)> walk = [&](const toml::node& n, const std::string& at) {
    if (paths.size() > 256) return;
    paths.push_back(at);
    if (auto* t = n.as_table())
      for (const auto& [k, child] : *t) walk(child, at.empty() ? std::string(k.str()) : at + "." + std::string(k.str()));
    else if (auto* a = n.as_array())
      for (size_t i = 0; i < a->size() && i < 8; ++i) walk((*a)[i], fmt::format("{}[{}]", at, i));
  };
  walk(table, "");
  const auto reads = std::to_array<std::function<void(const std::string&)>>({
      [&](const std::string& p) { values->Int(p); },
      [&](const std::string& p) { values->Int(p, -5, 5); },
      [&](const std::string& p) { values->Float(p); },
      [&](const std::string& p) { values->Float(p, -1.0f, 1.0f); },
      [&](const std::string& p) { values->Positive(p); },
      [&](const std::string& p) { values->NonNegative(p); },
      [&](const std::string& p) { values->Size(p); },
      [&](const std::string& p) { values->FontSize(p); },
      [&](const std::string& p) { values->Layer(p); },
      [&](const std::string& p) { values->Layers(p); },
      [&](const std::string& p) { values->Bool(p); },
      [&](const std::string& p) { values->String(p); },
      [&](const std::string& p) { values->Color(p); },
      [&](const std::string& p) { values->Vec(p); },
      [&](const std::string& p) { values->Ints(p); },
      [&](const std::string& p) { values->Floats(p); },
      [&](const std::string& p) { values->Strings(p); },
      [&](const std::string& p) { values->Has(p); },
      [&](const std::string& p) { values->ArraySize(p); },
      [&](const std::string& p) {
        // A table that resolves is read from once more, so the returned sub-object is exercised
        // and not just created.
        const clockout::SceneValues sub = values->Table(p);
        sub.Has("x");
      },
  });
  for (const std::string& p : paths)
    for (const auto& read : reads) {
      // The try sits around a single read, so one refusal doesn't skip the remaining kinds and
      // paths.
      try {
        read(p);
      } catch (const SceneValueError&) {
      }
    }
  return "";
}

std::string SaveFile(std::string_view data) {
  namespace fs = std::filesystem;
  // One folder per process, emptied for each input.
  static const fs::path root = [] {
    // mkdtemp replaces the X characters in place, so it needs a writable, named string. The static
    // initializer runs it once per process.
    std::string tmpl = (fs::temp_directory_path() / "co_fuzz_save_XXXXXX").string();
    return fs::path(mkdtemp(tmpl.data()));
  }();
  const fs::path dir = root / "save";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  // The stream is a temporary and closes at the end of this statement, so the bytes are written
  // out before the check below opens the file.
  std::ofstream(dir / "save.db", std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  std::string why;
  std::vector<pf::SavedRow> rows;
  // The rows are taken before OpenWithRecovery, which may move the file aside. If the check fails,
  // rows stays empty and the key loop further down does nothing.
  if (pf::CheckSaveFile(dir / "save.db", &why)) pf::ReadSaveRows(dir / "save.db", &rows, &why);
  pf::SaveRecovery recovery;
  // A fixed time instead of the real clock gives recovery the same "now" each time an input is
  // replayed.
  const pf::TimePoint now = *pf::ParseDateTime("2026-12-23 09:00:00");
  auto store = pf::OpenWithRecovery(dir, now, &why, &recovery);
  if (!store) {
    // Refused: a foreign database is left byte for byte, anything else was moved aside.
    std::ifstream in(dir / "save.db", std::ios::binary);
    const std::string left{std::istreambuf_iterator<char>(in), {}};
    // A fault needs all three: the file is still there, its bytes differ, and no recovery was
    // reported.
    if (fs::exists(dir / "save.db") && left != data && !recovery.happened)
      return "a refused save was changed: " + why;
    return "";
  }
  // Every row read, as each kind; then the first writes of a game.
  for (const pf::SavedRow& r : rows) {
    // The results are dropped on purpose: these reads only have to get through keys and values of
    // any shape.
    store->GetInt(r.key, 0);
    store->GetInt(r.key, 0, 0, 10);
    store->GetFloat(r.key, 0.0f);
    store->GetString(r.key, "");
    store->GetBigNumber(r.key, pf::BigNumber(0), pf::BigNumber(0));
  }
  {
    // The inner braces end the group before Flush is called.
    pf::SaveGroup g(*store);
    store->SetInt("fuzzLevel", 7);
    store->SetString("fuzzGold", "123456789012345678901234567890");
    store->DeleteKey(rows.empty() ? "none" : rows.front().key);
  }
  const bool saved = store->Flush() && !store->status().unsaved;
  // The store is destroyed before the file is checked and opened again, so the values compared
  // below come from disk and not from this object.
  store.reset();
  if (!saved) return "";  // a save this store cannot write (read-only, say) is told, not a fault here
  if (!pf::CheckSaveFile(dir / "save.db", &why)) return "a save the game wrote does not check: " + why;
  auto again = pf::SaveStore::Open(dir, &why);
  if (!again) return "a save the game wrote does not open: " + why;
  if (again->GetInt("fuzzLevel", 0) != 7 || again->GetString("fuzzGold") != "123456789012345678901234567890")
    return "the first writes did not read back";
  return "";
}

}  // namespace clockout::fuzz
