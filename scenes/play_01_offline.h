#pragma once
// The offline earnings' part of the Play_01 scene: the offer panel (the kill line, the amount, the
// take and ad controls) and the panel after the ad (the multiplied amount, its take control), on
// their own canvas over the HUD. Reads [offline]. The ad dispatch's kind 4 is wired to it here.
#include "platform/object.h"
#include "platform/scene.h"
#include "scenes/scene_values.h"

namespace clockout {

class AdMobManager;
class OfflineTimerCtrl;

OfflineTimerCtrl* BuildOffline(pf::Scene& s, const SceneValues& v, AdMobManager* ads);

}  // namespace clockout
