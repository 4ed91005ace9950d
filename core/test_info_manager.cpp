/*
 * Publishes the manager in instance between Awake and OnDestroy, and hides its panel on request.
 */
#include "core/test_info_manager.h"

namespace clockout {

void TestInfoManager::Awake() { instance = this; }

void TestInfoManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TestInfoManager::OnClickTestInfoPanel_Close() {
  if (TestInfoPanel) TestInfoPanel->SetActive(false);
}

}  // namespace clockout
