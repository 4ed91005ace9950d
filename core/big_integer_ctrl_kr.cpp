#include "core/big_integer_ctrl_kr.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"

namespace clockout {
namespace {

// The four-digit group `k` (0 = ones) of a decimal text, leading zeros dropped.
int Group(std::string_view s, size_t k) {
  const size_t end = s.size() - 4 * k;
  const size_t begin = end >= 4 ? end - 4 : 0;
  int v = 0;
  std::from_chars(s.data() + begin, s.data() + end, v);
  return v;
}

}  // namespace

std::string BigIntegerCtrl_kr::ToStringKR(const pf::BigNumber& n) {
  static const char* const kUnits[] = {"원", "만", "억", "조", "경"};
  const std::string s = n.ToString();
  if (n < pf::BigNumber(10'000)) return s + "원";
  // Groups above the ones: 1 below 10^8, 2 below 10^12, 3 below 10^16, 4 below 10^20.
  int top = 0;
  if (n < pf::BigNumber(int64_t{100'000'000})) top = 1;
  else if (n < pf::BigNumber(int64_t{1'000'000'000'000})) top = 2;
  else if (n < pf::BigNumber(int64_t{10'000'000'000'000'000})) top = 3;
  else if (n < pf::BigNumber(int64_t{1'000'000'000'000'000'000}) * pf::BigNumber(100)) top = 4;
  else return "";

  // The top group is whatever lies left of the lower groups.
  std::string out = s.substr(0, s.size() - 4 * static_cast<size_t>(top)) + kUnits[top];
  for (int k = top - 1; k >= 0; --k) {
    const int g = Group(s, static_cast<size_t>(k));
    // Up to 억 a blank goes before every lower group, empty or not; from 조 up only before a shown one.
    if (top <= 2) out += ' ';
    if (g != 0) {
      if (top > 2) out += ' ';
      out += std::to_string(g) + kUnits[k];
    }
  }
  return out;
}

std::string BigIntegerCtrl_kr::ToUnitsKR(std::string_view d) {
  // 10^4k for k = 1 … 12; the ones have no unit.
  static const char* const kUnits[] = {"", "만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"};
  constexpr size_t kLast = sizeof kUnits / sizeof kUnits[0] - 1;
  size_t lead = 0;
  while (lead + 1 < d.size() && d[lead] == '0') ++lead;
  d.remove_prefix(lead);
  if (d.size() <= 4) return std::string(d);
  const size_t top = (d.size() - 1) / 4;
  if (top > kLast) return "";
  std::string out = std::to_string(Group(d, top)) + kUnits[top];
  if (const int next = Group(d, top - 1); next != 0) out += ' ' + std::to_string(next) + kUnits[top - 1];
  return out;
}

void BigIntegerCtrl_kr::Start() { Show(); }

void BigIntegerCtrl_kr::Update() {
  if (pf::Input::GetKey(pf::Key::S)) BtnPlus();
}

void BigIntegerCtrl_kr::BtnPlus() { Add(kStep); }
void BigIntegerCtrl_kr::BtnMinus() { Add(-kStep); }

void BigIntegerCtrl_kr::Add(int64_t delta) {
  int64_t next = 0;
  if (__builtin_add_overflow(BigData, delta, &next)) {
    // A 64-bit amount cannot go further; wrapping round to the other sign would be nonsense.
    pf::log::Warn("BigIntegerCtrl_kr: {} {:+} leaves the 64-bit range; kept", BigData, delta);
    return;
  }
  BigData = next;
  Show();
  SaveMoney();
  LoadMoney();
}

void BigIntegerCtrl_kr::SaveMoney() { pf::Engine::Get().store().SetString(kSaveKey, std::to_string(BigData)); }

void BigIntegerCtrl_kr::LoadMoney() {
  const std::string stored = pf::Engine::Get().store().GetString(kSaveKey, "");
  int64_t v = 0;
  const char* end = stored.data() + stored.size();
  auto [p, ec] = std::from_chars(stored.data(), end, v);
  if (stored.empty() || ec != std::errc() || p != end) {
    pf::log::Warn("BigIntegerCtrl_kr: stored {} {:?} is not a 64-bit integer; the amount stays {}", kSaveKey,
                  stored.substr(0, 64), BigData);
    return;
  }
  BigData = v;
  Show();  // the Load button shows what it loaded
}

void BigIntegerCtrl_kr::Show() {
  if (MyText) MyText->text = ToStringKR(pf::BigNumber(BigData));
}

}  // namespace clockout
