#pragma once
// A save key: a fixed prefix and the parts a component holds (its save prefix, its name), made
// again only when a part has changed, so a read at every look builds no string.
#include <string>
#include <string_view>

namespace clockout {

class SaveKey {
 public:
  explicit SaveKey(const char* prefix, const char* suffix = "") : prefix_(prefix), suffix_(suffix) {}

  const std::string& Of(std::string_view a, std::string_view b = {}) const {
    if (!built_ || a != a_ || b != b_) {
      a_.assign(a);
      b_.assign(b);
      key_.assign(prefix_).append(a).append(b).append(suffix_);
      built_ = true;
    }
    return key_;
  }

 private:
  const char* prefix_;
  const char* suffix_;
  mutable std::string a_, b_, key_;
  mutable bool built_ = false;
};

}  // namespace clockout
