#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene.h"

namespace pf {
namespace {
// The first key at or after t, for t strictly inside the keys' times; playback moves on a little
// each step, so the search starts from the pair used last.
size_t KeyAfter(const std::vector<Keyframe>& keys, float t, uint32_t& hint) {
  size_t i = hint;
  if (i >= 1 && i < keys.size() && t <= keys[i].time && t > keys[i - 1].time) return i;
  for (i = 1; i + 1 < keys.size() && t > keys[i].time; ++i) {
  }
  hint = static_cast<uint32_t>(i);
  return i;
}
}  // namespace

const AnimationClip* Animator::Find(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::SetCurrent(const std::string& clip) {
  current_ = clip;
  ++currentEdits_;
}

// The clip playing, looked up by name only after the name or the clip list changed.
inline const AnimationClip* Animator::Playing() {
  if (playingEdits_ == currentEdits_ && clipsData_ == clips.data() && clipsEnd_ == clips.data() + clips.size())
    return playing_;
  playingEdits_ = currentEdits_;
  clipsData_ = clips.data();
  clipsEnd_ = clips.data() + clips.size();
  playing_ = Find(current_);
  return playing_;
}

// The speed parameter's value, found once per name.
inline float Animator::Speed() {
  if (speed_) return *speed_;
  return speedParameter_.empty() ? 1.0f : FindSpeed();
}

float Animator::FindSpeed() {
  auto it = floats_.find(speedParameter_);
  if (it == floats_.end()) return 0.0f;
  speed_ = &it->second;
  return *speed_;
}

void Animator::SetSpeedParameter(std::string name) {
  speedParameter_ = std::move(name);
  speed_ = nullptr;
}

static GameObject* TrackTarget(GameObject* root, const std::string& path) {
  return path.empty() ? root : root->FindChild(path);
}

// Most steps play the clip of the step before, its targets still in place.
inline Animator::Bound& Animator::Targets(const AnimationClip& c) {
  Bound* b = lastBound_;
  if (b && lastClip_ == &c && lastClips_ == clips.data() && lastClipsEnd_ == clips.data() + clips.size() &&
      b->valid && b->hierarchy == scene().hierarchyVersion() && b->tracks == c.tracks.data() &&
      b->count == c.tracks.size())
    return *b;
  return Retarget(c);
}

Animator::Bound& Animator::Retarget(const AnimationClip& c) {
  if (bound_.size() != clips.size() + 1) bound_.assign(clips.size() + 1, Bound{});
  const bool ours = &c >= clips.data() && &c < clips.data() + clips.size();
  Bound* b = &bound_[ours ? static_cast<size_t>(&c - clips.data()) : clips.size()];  // the last: any other clip
  if (!ours) b->valid = false;
  lastBound_ = ours ? b : nullptr;
  lastClip_ = &c;
  lastClips_ = clips.data();
  lastClipsEnd_ = clips.data() + clips.size();
  const uint64_t hierarchy = scene().hierarchyVersion();
  if (!b->valid || b->hierarchy != hierarchy || b->tracks != c.tracks.data() || b->count != c.tracks.size()) {
    b->targets.clear();
    for (auto& tr : c.tracks) b->targets.push_back({TrackTarget(gameObject, tr.path), 1});
    b->hierarchy = hierarchy;
    b->tracks = c.tracks.data();
    b->count = c.tracks.size();
    b->valid = true;
  }
  return *b;
}

// Tracks not seen before have never been moved by this animator, so their pose now is the rest pose.
void Animator::RecordRestPose() {
  size_t tracks = 0;
  bool allSeen = true;
  for (auto& c : clips)
    for (auto& tr : c.tracks) {
      ++tracks;
      if (rest_.count(tr.path)) continue;
      if (GameObject* o = TrackTarget(gameObject, tr.path))
        rest_[tr.path] = {o->transform.localPosition, o->transform.localRotation};
      else
        allSeen = false;  // its target may appear later
    }
  restTracks_ = allSeen ? tracks + clips.size() : ~size_t{0};
}

void Animator::RecordNewRestPoses() {
  size_t tracks = clips.size();
  for (auto& c : clips) tracks += c.tracks.size();
  if (tracks != restTracks_) RecordRestPose();
}

void Animator::Awake() {
  RecordRestPose();
  if (current_.empty()) SetCurrent(defaultClip);
}

void Animator::SetTrigger(const std::string& name) { pendingTriggers_.push_back(name); }
void Animator::ResetTrigger(const std::string& name) { std::erase(pendingTriggers_, name); }
void Animator::SetFloat(const std::string& name, float v) { floats_[name] = v; }
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& clip) {
  if (!Find(clip)) {
    log::Warn("animator on '{}': no clip '{}'", gameObject->name, clip);
    return;
  }
  RecordNewRestPoses();
  SetCurrent(clip);
  time_ = 0;
}

void Animator::Rebind() {
  RecordNewRestPoses();
  for (auto& [path, pose] : rest_)
    if (GameObject* o = TrackTarget(gameObject, path)) {
      o->transform.localPosition = pose.first;
      o->transform.localRotation = pose.second;
    }
  pendingTriggers_.clear();
  for (Bound& b : bound_) b.valid = false;
  SetCurrent(defaultClip);
  time_ = 0;
}

void Animator::Apply(const AnimationClip& c, float t) {
  Bound& b = Targets(c);
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimTrack& tr = c.tracks[i];
    GameObject* o = b.targets[i].object;
    if (!o || tr.keys.empty()) continue;
    const std::vector<Keyframe>& keys = tr.keys;
    Vec3 position;
    float rotation = 0;
    if (t <= keys.front().time) {
      position = keys.front().position;
      rotation = keys.front().rotation;
    } else if (t >= keys.back().time) {
      position = keys.back().position;
      rotation = keys.back().rotation;
    } else {
      const size_t at = KeyAfter(keys, t, b.targets[i].keyAfter);
      const Keyframe& from = keys[at - 1];
      const Keyframe& to = keys[at];
      const float span = to.time - from.time;
      const float k = span > 0 ? (t - from.time) / span : 1.0f;
      if (tr.animatePosition) position = Vec3::Lerp(from.position, to.position, k);
      if (tr.animateRotation) rotation = from.rotation + (to.rotation - from.rotation) * k;
    }
    if (tr.animatePosition) o->transform.localPosition = position;
    if (tr.animateRotation) o->transform.localRotation = rotation;
  }
}

void Animator::Step(float dt) {
  RecordNewRestPoses();
  // A trigger takes effect on the animator's next step, as a state machine transition would.
  if (!pendingTriggers_.empty()) {
    std::string trig = pendingTriggers_.front();
    pendingTriggers_.erase(pendingTriggers_.begin());
    auto it = triggerToClip.find(trig);
    if (it != triggerToClip.end() && Find(it->second)) {
      SetCurrent(it->second);
      time_ = 0;
      if (const AnimationClip* c = Find(current_)) Apply(*c, 0);
      for (auto& e : Find(current_)->events)
        if (e.time <= 0) gameObject->SendMessage(e.op);
    }
  }
  const AnimationClip* c = Playing();
  if (!c) return;
  float speed = Speed();
  float before = time_;
  float after = time_ + dt * speed;
  bool ended = !c->loop && after >= c->length;
  if (c->loop && c->length > 0 && after >= c->length) {
    for (auto& e : c->events)
      if (e.time > before && e.time <= c->length) gameObject->SendMessage(e.op);
    after = std::fmod(after, c->length);
    before = -1e-9f;
  }
  float end = ended ? c->length : after;
  Apply(*c, end);
  time_ = end;
  bool due = false;
  for (auto& e : c->events) due = due || (e.time > before && e.time <= end);
  if (!due) {
    if (ended) {
      SetCurrent(defaultClip);
      time_ = 0;
      if (const AnimationClip* d = Find(current_)) Apply(*d, 0);
    }
    return;
  }
  // Copy the event list: a handler may change clips (SetTrigger, Rebind).
  const std::string playing = current_;
  std::vector<AnimEvent>& events = firing_;
  events = c->events;
  for (auto& e : events)
    if (e.time > before && e.time <= end) {
      gameObject->SendMessage(e.op);
      if (current_ != playing || !isActiveAndEnabled()) return;
    }
  if (ended && current_ == playing) {
    SetCurrent(defaultClip);
    time_ = 0;
    if (const AnimationClip* d = Find(current_)) Apply(*d, 0);
  }
}

// In creation order, as one walk over every animator would go: one switched on during the walk
// steps in it when it comes after the one stepping now.
void StepAnimators(Scene& scene, float dt) {
  const std::vector<Animator*>& list = scene.animators();
  uint64_t seen = scene.animatorEdits();
  for (size_t i = 0; i < list.size();) {
    Animator* a = list[i++];
    a->Step(dt);
    if (seen != scene.animatorEdits()) {
      seen = scene.animatorEdits();
      const uint64_t cursor = a->order();  // a may be off the list now, but is not yet freed
      i = std::upper_bound(list.begin(), list.end(), cursor,
                           [](uint64_t order, const Animator* x) { return order < x->order(); }) -
          list.begin();
    }
  }
}

}  // namespace pf
