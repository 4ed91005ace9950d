#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene.h"

namespace pf {
namespace {
Keyframe Sample(const std::vector<Keyframe>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  for (size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& b = keys[i];
    if (t > b.time) continue;
    const Keyframe& a = keys[i - 1];
    float span = b.time - a.time;
    float k = span > 0 ? (t - a.time) / span : 1.0f;
    return {t, Vec3::Lerp(a.position, b.position, k), a.rotation + (b.rotation - a.rotation) * k};
  }
  return keys.back();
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
const AnimationClip* Animator::Playing() {
  if (playingEdits_ != currentEdits_ || clipsData_ != clips.data() || clipsSize_ != clips.size()) {
    playingEdits_ = currentEdits_;
    clipsData_ = clips.data();
    clipsSize_ = clips.size();
    playing_ = Find(current_);
  }
  return playing_;
}

// The speed parameter's value; the map's nodes stay put, so it is found once per name.
float Animator::Speed() {
  if (speedName_ != speedParameter || !speed_) {
    auto it = floats_.find(speedParameter);
    if (it == floats_.end()) return 0.0f;
    speedName_ = speedParameter;
    speed_ = &it->second;
  }
  return *speed_;
}

static GameObject* TrackTarget(GameObject* root, const std::string& path) {
  return path.empty() ? root : root->FindChild(path);
}

const std::vector<GameObject*>& Animator::Targets(const AnimationClip& c) {
  if (bound_.size() != clips.size() + 1) bound_.assign(clips.size() + 1, Bound{});
  const bool ours = &c >= clips.data() && &c < clips.data() + clips.size();
  Bound& b = bound_[ours ? static_cast<size_t>(&c - clips.data()) : clips.size()];  // the last: any other clip
  if (!ours) b.valid = false;
  const uint64_t hierarchy = scene().hierarchyVersion();
  if (!b.valid || b.hierarchy != hierarchy || b.tracks != c.tracks.data() || b.count != c.tracks.size()) {
    b.targets.clear();
    for (auto& tr : c.tracks) b.targets.push_back(TrackTarget(gameObject, tr.path));
    b.hierarchy = hierarchy;
    b.tracks = c.tracks.data();
    b.count = c.tracks.size();
    b.valid = true;
  }
  return b.targets;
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
  RecordRestPose();
  SetCurrent(clip);
  time_ = 0;
}

void Animator::Rebind() {
  RecordRestPose();
  for (auto& [path, pose] : rest_)
    if (GameObject* o = TrackTarget(gameObject, path)) {
      o->transform.localPosition = pose.first;
      o->transform.localRotation = pose.second;
    }
  pendingTriggers_.clear();
  bound_.clear();
  SetCurrent(defaultClip);
  time_ = 0;
}

void Animator::Apply(const AnimationClip& c, float t) {
  const std::vector<GameObject*>& targets = Targets(c);
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimTrack& tr = c.tracks[i];
    GameObject* o = targets[i];
    if (!o || tr.keys.empty()) continue;
    Keyframe k = Sample(tr.keys, t);
    if (tr.animatePosition) o->transform.localPosition = k.position;
    if (tr.animateRotation) o->transform.localRotation = k.rotation;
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
  float speed = speedParameter.empty() ? 1.0f : Speed();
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
  std::vector<AnimEvent> events = c->events;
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

void StepAnimators(Scene& scene, float dt) {
  const auto& list = scene.animators();
  for (size_t i = 0; i < list.size(); ++i) {
    Animator* a = list[i];
    if (a->isActiveAndEnabled()) a->Step(dt);
  }
}

}  // namespace pf
