#pragma once
// A save key: a fixed prefix and the parts a component holds (its save prefix, its name), made
// again only when a part has changed, so a read at every look builds no string; the store goes
// straight to it after the first use.
#include <string>
#include <string_view>
#include <utility>

#include "platform/save_store.h"

namespace clockout {

class SaveKey {
 public:
  explicit SaveKey(std::string prefix = {}, std::string suffix = {})
      : prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}

  const pf::StoreKey& Of(std::string_view a, std::string_view b = {}) const {
    if (!built_ || a != a_ || b != b_) {
      a_.assign(a);
      b_.assign(b);
      key_.Rename(prefix_ + a_ + b_ + suffix_);
      built_ = true;
    }
    return key_;
  }

 private:
  std::string prefix_, suffix_;
  mutable std::string a_, b_;
  mutable pf::StoreKey key_;
  mutable bool built_ = false;
};

}  // namespace clockout
