// The animator's state machine: parameter storage, clip playback with events once per pass, exit times,
// trigger consumption, crossfades, root motion, and the system that advances every animator after Update.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera/CameraBrain.h"
#include "platform/core/Transform.h"
#include "platform/scene/Reflection.h"

namespace engine {

namespace {
// A frame that spans more passes than this through a very short looping clip fires the events of the last
// passes only; no real clip comes near it.
constexpr double kMaxPassesPerUpdate = 64;
}  // namespace

// Scene data reaches the private controller through this friend.
struct AnimatorFields {
    static constexpr auto controller = &Animator::controller_;
};

GOBBLE_REGISTER(Animator) {
    type.Field("controller", AnimatorFields::controller);
    GOBBLE_FIELD(applyRootMotion);
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(updateMode);
    GOBBLE_FIELD(cullingMode);
    GOBBLE_OP_AS("SetTrigger", SetTriggerOp);
    GOBBLE_OP_AS("ResetTrigger", ResetTriggerOp);
    GOBBLE_OP_AS("Play", PlayOp);
}

// ---------------------------------------------------------------------------------------------------------
// Controller and parameters

void Animator::OnEnable() {
    // Registration follows the enabled state: the system ticks what is on its list, and the list
    // is filled here and cleared in OnDisable.
    AnimatorSystem::Of(world()).Add(*this);
}

void Animator::OnDisable() {
    // Looks the system up without Of, so switching off never creates a system just to leave it.
    if (auto* s = world().GetSystem<AnimatorSystem>()) s->Remove(*this);
}

// Copies the controller's parameters with their defaults the first time they are needed and again
// whenever the controller pointer differs. The copies keep the controller's order, which the
// transition conditions rely on when they index params_. Values set under one controller do not
// carry over to another.
void Animator::EnsureParameters() const {
    if (paramsReady_ && paramsFor_ == controller_.get()) return;
    paramsReady_ = true;
    paramsFor_ = controller_.get();
    params_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        params_.push_back({p.name, p.type, p.defaultBool, p.defaultInt, p.defaultFloat});
    }
}

void Animator::SetController(AnimatorControllerRef controller) {
    // Without an override the same controller changes nothing. With one, the call goes on, because
    // the clips may have to come from the controller again.
    if (controller == controller_ && !override_) return;
    const bool sameGraph = controller && controller == controller_;
    override_.reset();
    controller_ = std::move(controller);
    // The state index may stay the same while its clip differs, so the cached clip is marked
    // stale.
    clipState_ = -1;
    // Dropping an override of the same controller keeps the state, time and parameters; only the
    // clips change.
    if (sameGraph) return;
    // Tells a FireEvents loop that is still running that its state is gone, so it stops.
    ++generation_;
    // A negative state makes the next Tick enter the entry state.
    state_ = -1;
    time_ = 0;
    pose_.Reset();
    fromClip_.reset();
}

void Animator::SetController(std::shared_ptr<AnimatorOverrideController> controller) {
    if (!controller) {
        SetController(AnimatorControllerRef{});
        return;
    }
    if (controller == override_) return;
    // An override built on the controller already playing swaps clips under the current state
    // without restarting it.
    const bool sameGraph = controller->baseController() && controller->baseController() == controller_;
    override_ = std::move(controller);
    clipState_ = -1;
    if (sameGraph) return;
    controller_ = override_->baseController();
    ++generation_;
    state_ = -1;
    time_ = 0;
    pose_.Reset();
    fromClip_.reset();
}

Animator::Param* Animator::FindParam(std::string_view name) {
    EnsureParameters();
    for (auto& p : params_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    EnsureParameters();
    for (const auto& p : params_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Gives the setters their slot. A name held by another type yields null, so the set is ignored. An
// unknown name is appended at the end, which leaves the indexes used by conditions intact. The
// pointer holds only until params_ next grows.
Animator::Param* Animator::ParamFor(std::string_view name, AnimatorParameterType type) {
    if (Param* p = FindParam(name)) return p->type == type ? p : nullptr;
    params_.push_back({std::string(name), type});
    return &params_.back();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = ParamFor(name, AnimatorParameterType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Bool && p->b;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = ParamFor(name, AnimatorParameterType::Trigger)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    // Uses FindParam and not ParamFor, so resetting an unknown name does not create a parameter.
    if (Param* p = FindParam(name); p && p->type == AnimatorParameterType::Trigger) p->b = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Trigger && p->b;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Param* p = ParamFor(name, AnimatorParameterType::Int)) p->i = value;
}

int32_t Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = ParamFor(name, AnimatorParameterType::Float)) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParam(name) != nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Playback

std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

AnimationClipRef Animator::currentClip() const {
    if (!controller_ || state_ < 0) return nullptr;
    const std::string& slot = controller_->states[static_cast<size_t>(state_)].clip;
    if (slot.empty()) return nullptr;
    return override_ ? override_->GetClip(slot) : controller_->FindClip(slot);
}

// Keeps clip_ matched to the current state and the override's version, so the lookup by name runs
// only when one of them changes. The raw pointer returned is owned by clip_ and may dangle once
// clip_ is replaced.
const AnimationClip* Animator::ResolveClip() {
    const uint64_t version = override_ ? override_->version() : 0;
    if (clipState_ != state_ || clipVersion_ != version) {
        clip_ = currentClip();
        clipState_ = state_;
        clipVersion_ = version;
    }
    return clip_.get();
}

float Animator::crossfadeWeight() const {
    // Fraction of the fade that has run: 0.1 s into a 0.4 s fade gives 0.25. It is 0 when no fade
    // runs.
    if (!pose_.fading() || fadeDuration_ <= 0) return 0;
    return static_cast<float>(std::clamp(fadeTime_ / fadeDuration_, 0.0, 1.0));
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    AnimationClipRef clip = currentClip();
    // A state without a clip, or with one of no length, counts as played through.
    if (!clip || clip->length <= 0) return 1;
    // Not wrapped for looping clips: 2.5 s into a 1 s clip gives 2.5.
    return static_cast<float>(time_ / clip->length);
}

// Jumps to a state at once, ending a running fade. Unknown names are ignored and a negative start
// counts as 0.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    const int index = controller_->FindState(state);
    if (index < 0) return;
    // Set ahead of EnterState because ResolveClip looks up the clip of state_, and that clip's
    // length turns the normalized start into seconds: 0.25 of a 2 s clip is 0.5 s.
    state_ = index;
    clipState_ = -1;
    pose_.EndFade();
    fromClip_.reset();
    const AnimationClip* clip = ResolveClip();
    const double length = clip ? clip->length : 0.0;
    EnterState(index, std::max(0.0f, normalizedTime) * length);
}

void Animator::EnterState(int state, double time) {
    state_ = state;
    time_ = time;
    // Lets the next Advance fire events lying exactly on the entry time, which the usual range
    // leaves out.
    startEventsPending_ = true;
    exitFresh_ = true;
    // Raised even when the same state is entered again, so an event that restarts its own state
    // still stops the loop that fired it.
    ++generation_;
}

// Moves the playhead by `step` seconds, moves the object by the clip's root motion and fires the events the
// playhead passes, in time order. False when an event switched the animator off, destroyed its object or
// changed its state, so the caller stops.
bool Animator::Advance(double step) {
    const AnimationClip* clip = ResolveClip();
    const AnimationClipRef hold = clip_;  // an event may replace the clip; this one stays alive while it runs
    const double t0 = time_;
    const double t1 = time_ + step;
    // Stored before any event runs, so an event that calls Play sets the final time and is not
    // overwritten. The pending flag is cleared early for the same reason.
    time_ = t1;
    const bool includeStart = startEventsPending_;
    startEventsPending_ = false;
    if (!clip) return true;

    const double length = clip->length;
    const bool loop = clip->loop && length > 0;
    if (applyRootMotion && step > 0 && clip->rootMotion != Vec3(0)) {
        // Past the end of a clip that does not loop the object stands still: going from 0.9 s to
        // 1.2 s in a 1 s clip moves it for 0.1 s only.
        const double moved = loop ? step : std::max(0.0, std::min(t1, length) - std::min(t0, length));
        if (moved > 0) transform().Translate(clip->rootMotion * static_cast<float>(moved), Space::Self);
    }
    return FireEvents(*clip, t0, t1, includeStart);
}

// Fires the events of `clip` whose times fall in (t0, t1] (or [t0, t1] with includeStart), pass by pass.
bool Animator::FireEvents(const AnimationClip& clip, double t0, double t1, bool includeStart) {
    if (clip.events.empty()) return true;
    const double length = clip.length;
    const bool loop = clip.loop && length > 0;
    // Remembered so that each event can be checked for having entered a state or changed the
    // controller.
    const uint64_t gen = generation_;
    auto fire = [&](const AnimationEvent& e) {
        CallOperationOnObject(gameObject(), e.op, e.arg, true);
        return generation_ == gen && isActiveAndEnabled() && !gameObject().destroying();
    };
    // The start is left out and the end included, so an event at 0.5 s fires in the update ending
    // at 0.5 s and not again in the one starting there.
    auto due = [&](double at) { return (at > t0 || (includeStart && at >= t0)) && at <= t1; };
    if (!loop) {
        for (const auto& e : clip.events) {
            if (due(e.time) && !fire(e)) return false;
        }
        return true;
    }
    // Passes are counted from the time of entry, as the playhead never wraps. In a 1 s clip going
    // from 0.9 to 2.1, passes 0 to 2 are tried; an event at 0.5 s falls at 0.5, 1.5 and 2.5, and
    // only 1.5 is due.
    double firstPass = std::floor(t0 / length);
    const double lastPass = std::floor(t1 / length);
    firstPass = std::max(firstPass, lastPass - kMaxPassesPerUpdate);
    for (double k = firstPass; k <= lastPass; k += 1) {
        for (const auto& e : clip.events) {
            if (due(k * length + e.time) && !fire(e)) return false;
        }
    }
    return true;
}

// True when the exit time, if there is one, was crossed in this update and all conditions hold.
// With neither, the transition is ready at once. Times are in clip lengths.
bool Animator::Ready(const AnimatorTransition& t, double prevN, double curN, bool loop) const {
    if (t.exitTime) {
        const double x = *t.exitTime;
        bool reached = false;
        if (loop && x < 1) {
            // Every pass through a looping clip reaches an exit time below 1 once.
            const double pass = std::floor(curN - x);
            // Takes the latest pass whose exit point is not beyond curN. With x 0.75, going from
            // 1.6 to 1.8 gives pass 1 and 1.75 > 1.6, so it is reached. The check for pass >= 0
            // matters in a state's first update: at curN 0.5 the pass is -1, and -0.25 would beat
            // a prevN of minus infinity.
            reached = pass >= 0 && pass + x > prevN;
        } else {
            // Crossed in one update only; if the conditions fail in that update, this exit time
            // does not come round again until the state is re-entered.
            reached = prevN < x && x <= curN;
        }
        if (!reached) return false;
    }
    for (const auto& c : t.conditions) {
        const Param& p = params_[static_cast<size_t>(c.parameter)];
        // Integers are compared as floats, so one threshold serves both types. Bools and triggers
        // are tested through b instead.
        const float v = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::If:
                ok = p.b;
                break;
            case AnimatorCondition::IfNot:
                ok = !p.b;
                break;
            case AnimatorCondition::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorTransition* Animator::FindTransition(double prevN, double curN, bool loop) const {
    // Transitions from any state come before the state's own, and within each list the first ready
    // one wins. Without toSelf, one leading to the current state is skipped; otherwise a condition
    // that stays true would restart the state again and again.
    for (const auto& t : controller_->anyStateTransitions) {
        if ((t.to != state_ || t.toSelf) && Ready(t, prevN, curN, loop)) return &t;
    }
    for (const auto& t : controller_->states[static_cast<size_t>(state_)].transitions) {
        if (Ready(t, prevN, curN, loop)) return &t;
    }
    return nullptr;
}

// The clip left by a crossfade plays on at its state's speed; its events fire as they would have.
bool Animator::AdvanceOutgoing(double step) {
    const double t0 = fromTime_;
    fromTime_ += step * fromSpeed_;
    // Nothing plays on when the fade started from a held pose or the state left had no clip.
    if (!fromClip_) return true;
    const AnimationClipRef hold = fromClip_;
    return FireEvents(*hold, t0, fromTime_, false);
}

void Animator::StartCrossfade(const AnimatorTransition& t, const AnimatorState& left) {
    // A transition without duration cuts straight to the new state and also ends a fade still
    // running.
    if (t.duration <= 0) {
        pose_.EndFade();
        fromClip_.reset();
        return;
    }
    // A fade that interrupts another holds the blended pose still and fades from it.
    fromClip_ = pose_.fading() ? nullptr : clip_;
    // Read here before EnterState resets the playhead, so this must be called while the old state
    // is still current.
    fromTime_ = time_;
    fromSpeed_ = left.speed;
    fadeTime_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::Tick(float dt, bool inView) {
    if (!controller_ || dt <= 0) return;
    EnsureParameters();
    if (state_ < 0) EnterState(controller_->entryState, 0);
    const AnimatorState& state = controller_->states[static_cast<size_t>(state_)];
    const double scaled = static_cast<double>(dt) * std::max(0.0f, speed);
    const double step = scaled * state.speed;
    if (pose_.fading()) {
        if (!AdvanceOutgoing(scaled)) return;
        fadeTime_ += scaled;
    }
    const double t0 = time_;
    const AnimationClip* clip = ResolveClip();
    const double length = clip ? clip->length : 0.0;
    const bool loop = clip && clip->loop && length > 0;
    if (!Advance(step)) return;

    // Normalized times before and after this update; a state's first update starts from nowhere, so an
    // exit time of 0 is reached too.
    const double before =
        exitFresh_ ? -std::numeric_limits<double>::infinity() : (length > 0 ? t0 / length : 1.0);
    const double after = length > 0 ? time_ / length : 1.0;
    exitFresh_ = false;
    if (const AnimatorTransition* t = FindTransition(before, after, loop)) {
        for (const auto& c : t->conditions) {
            Param& p = params_[static_cast<size_t>(c.parameter)];
            if (p.type == AnimatorParameterType::Trigger) p.b = false;
        }
        StartCrossfade(*t, state);
        const bool fade = t->duration > 0;
        EnterState(t->to, 0);
        if (fade) {
            ResolveClip();
            pose_.BeginFade(transform(), fromClip_, clip_);
        }
        // The new state's events at its start fire in this same update.
        if (!Advance(0)) return;
    }
    if (pose_.fading() && fadeTime_ >= fadeDuration_) {
        pose_.EndFade();
        fromClip_.reset();
    }
    ResolveClip();
    // A crossfade starts from the pose on screen, so a fading rig keeps posing wherever it is.
    if (!inView && !pose_.fading()) return;
    pose_.Apply(transform(), clip_, time_, fromClip_, fromTime_, crossfadeWeight());
}

// ---------------------------------------------------------------------------------------------------------
// The system

void AnimatorSystem::Add(Animator& a) {
    // Makes repeated calls harmless; an animator sits in the list once and is ticked once per
    // frame.
    if (a.registered_) return;
    a.registered_ = true;
    animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    if (!a.registered_) return;
    a.registered_ = false;
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    // The slot is emptied, not erased, because an event may switch an animator off while
    // AfterUpdate walks the list, and erasing would shift the entries still to come.
    if (it != animators_.end()) *it = nullptr;
    dirty_ = true;
}

void AnimatorSystem::AfterUpdate() {
    if (dirty_ && !updating_) {
        std::erase(animators_, nullptr);
        dirty_ = false;
    }
    const Time& time = world_.time();
    const View view = ViewNow();
    updating_ = true;
    // Animators enabled by an event wait for the next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled() || a->gameObject().destroying()) continue;
        bool inView = true;
        if (a->cullingMode != Animator::CullingMode::AlwaysAnimate && view.known) {
            const Transform& rig = a->transform();
            if (!a->cullKnown_ || rig.worldChangeStamp() > a->cullStamp_) {
                // A rig is taken to reach a few of its own sizes from its root, and never less than a metre.
                const Vec3 size = glm::abs(rig.lossyScale());
                a->cullReach_ = kRigReach * std::max({size.x, size.y, size.z, 1.0f});
                a->cullCentre_ = rig.position();
                a->cullStamp_ = Transform::CurrentStamp();
                a->cullKnown_ = true;
            }
            inView = view.Sees(a->cullCentre_, a->cullReach_);
        }
        a->Tick(a->updateMode == Animator::UpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime,
                inView);
    }
    updating_ = false;
}

AnimatorSystem::View AnimatorSystem::ViewNow() const {
    View view;
    const auto* brain = world_.GetSystem<CameraBrain>();
    if (!brain || !brain->hasPose()) return view;
    const CameraPose& pose = brain->pose();
    view.known = true;
    view.eye = pose.position;
    view.right = pose.rotation * Vec3(1, 0, 0);
    view.up = pose.rotation * Vec3(0, 1, 0);
    view.forward = pose.rotation * Vec3(0, 0, 1);
    // The pose is the last frame's: the view is taken wider than the screen, so what turns or comes into
    // it this frame was posed already.
    const float halfV = 0.5f * glm::radians(std::clamp(pose.fieldOfView, 1.0f, 179.0f));
    view.tanV = std::tan(halfV) * kViewSlack;
    view.tanH = std::tan(halfV) * std::max(brain->aspect, 0.0f) * kViewSlack;
    view.secV = std::sqrt(1 + view.tanV * view.tanV);
    view.secH = std::sqrt(1 + view.tanH * view.tanH);
    return view;
}

bool AnimatorSystem::View::Sees(Vec3 centre, float reach) const {
    if (!known) return true;
    const Vec3 v = centre - eye;
    const float z = glm::dot(v, forward);
    if (z < -reach) return false;
    if (std::abs(glm::dot(v, right)) > z * tanH + reach * secH) return false;
    if (std::abs(glm::dot(v, up)) > z * tanV + reach * secV) return false;
    return true;
}

void AnimatorSystem::BeforeFree(const std::vector<GameObject*>& objects) {
    if (!objects.empty()) AnimatorPose::NoteFreeing();
    for (GameObject* o : objects) {
        for (const auto& c : o->components()) {
            // The list holds plain pointers, so animators must leave it before their objects are
            // freed. For those already removed by OnDisable this does nothing.
            if (auto* a = dynamic_cast<Animator*>(c.get())) Remove(*a);
        }
    }
}

}  // namespace engine
