#pragma once
// Clips with a length, events at clip times that call an operation by name, keyed motion of child
// transforms; triggers that start clips; float parameters; Rebind back to the default pose.
#include <map>
#include <string>
#include <vector>

#include "platform/object.h"

namespace pf {

struct Keyframe {
  float time = 0;
  Vec3 position;
  float rotation = 0;  // degrees
};

struct AnimTrack {
  std::string path;  // child below the animator's object ("" = the object itself)
  bool animatePosition = true;
  bool animateRotation = true;
  std::vector<Keyframe> keys;  // sorted by time; linear between keys
};

struct AnimEvent {
  float time = 0;
  std::string op;  // sent to the animator's object as a message
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

class Animator : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string defaultClip;                          // played at start and after a one-shot ends
  std::map<std::string, std::string> triggerToClip; // SetTrigger(name) plays that clip

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  // The float parameter scaling playback ("" = 1).
  void SetSpeedParameter(std::string name);
  void Play(const std::string& clip);
  // Back to the default clip at time 0 and the pose recorded before the first frame; tracks find
  // their targets anew.
  void Rebind();

  const std::string& currentClip() const { return current_; }
  float clipTime() const { return time_; }

  // Advanced by the engine after routines; events fire as playback crosses their times.
  void Step(float dt);
  void Awake() override;

 private:
  const AnimationClip* Find(const std::string& name) const;
  void SetCurrent(const std::string& clip);
  const AnimationClip* Playing();
  struct Bound {
    uint64_t hierarchy = 0;
    const AnimTrack* tracks = nullptr;
    size_t count = 0;
    bool valid = false;
    struct Target {
      GameObject* object;
      uint32_t keyAfter;  // the key after the time last sampled
    };
    std::vector<Target> targets;  // by track
  };
  // Each track's target, found by path again only once the scene's tree or the clip changed.
  Bound& Targets(const AnimationClip& c);
  Bound& Retarget(const AnimationClip& c);  // finds the clip's slot and, when stale, its targets
  float Speed();
  float FindSpeed();
  void Apply(const AnimationClip& c, float t);
  void RecordRestPose();
  // Each step: the full pass only while some track's target is unseen or the clips grew.
  void RecordNewRestPoses();
  size_t restTracks_ = ~size_t{0};  // tracks in the clips when every target was last seen
  std::string current_;
  float time_ = 0;
  std::map<std::string, float> floats_;
  std::vector<std::string> pendingTriggers_;
  std::map<std::string, std::pair<Vec3, float>> rest_;
  // Lookups kept between steps.
  uint64_t currentEdits_ = 0, playingEdits_ = ~uint64_t{0};  // changes of current_
  const AnimationClip* clipsData_ = nullptr;
  const AnimationClip* clipsEnd_ = nullptr;
  const AnimationClip* playing_ = nullptr;
  std::string speedParameter_;
  const float* speed_ = nullptr;  // its value in floats_ (whose nodes stay put), once it is there
  std::vector<AnimEvent> firing_;  // the events of a step that fires some, kept for its capacity
  std::vector<Bound> bound_;  // by clip index, then one for any other clip
  Bound* lastBound_ = nullptr;  // into bound_: the slot of lastClip_, one of ours
  const AnimationClip* lastClip_ = nullptr;
  const AnimationClip *lastClips_ = nullptr, *lastClipsEnd_ = nullptr;  // clips' extent then
};

void StepAnimators(Scene& scene, float dt);

}  // namespace pf
