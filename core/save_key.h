#pragma once
// A save key: a fixed prefix and the parts a component holds (its save prefix, its name), made
// again only when a part has changed, so a read at every look builds no string.
#include <string>
#include <string_view>
#include <utility>

namespace clockout {

class SaveKey {
 public:
  explicit SaveKey(std::string prefix = {}, std::string suffix = {})
      : prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}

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
  std::string prefix_, suffix_;
  mutable std::string a_, b_, key_;
  mutable bool built_ = false;
};

}  // namespace clockout
