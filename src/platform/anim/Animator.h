// The animator: parameters set by name (bools, triggers, ints, floats), a controller it plays state by
// state, clip events that call operations by name on the components of its object, clip curves that pose
// the object's parts (crossfaded between states), override controllers, root motion and the enable switch.
// Animators advance after every Update, on game time (frozen at time scale 0) unless set to unscaled time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/core/World.h"

namespace engine {

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    // AlwaysAnimate poses the rig every update. CullUpdateTransforms keeps the rig's state, time and
    // events going but leaves its parts as they are while the rig lies outside the camera's view (what
    // its clips write waits until it is seen again): for rigs whose pose is only looked at, never
    // played against.
    enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };

    // Scene data.
    bool applyRootMotion = false;
    float speed = 1;  // multiplies every state's speed
    UpdateMode updateMode = UpdateMode::Normal;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;

    // The controller in use. Setting one with a different graph starts it over: parameters back to its
    // defaults, its entry state at the next update. Setting an override of the graph already playing (or
    // the same controller again) keeps the parameters and the current state; only the clips change.
    void SetController(AnimatorControllerRef controller);
    void SetController(std::shared_ptr<AnimatorOverrideController> controller);
    // The graph being played (an override's base); nullptr with none.
    const AnimatorControllerRef& controller() const { return controller_; }
    // The override in use, or nullptr when a plain controller plays.
    const std::shared_ptr<AnimatorOverrideController>& overrideController() const { return override_; }

    // Parameters by exact name. A name the controller does not declare is kept as a loose parameter of the
    // type first set (readable, so tests can see it; no transition looks at it). Setting a declared
    // parameter with the wrong type does nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state (an unknown name does nothing), cutting any crossfade short. Its events at the start
    // time fire in the next update.
    void Play(std::string_view state, float normalizedTime = 0);
    // "" until the first update, or with no controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view state) const { return !state.empty() && currentStateName() == state; }
    // Passes through the current state's clip: 0.5 is half way through the first pass, 2.25 a quarter into
    // the third. A state with no clip, or a clip of length 0, reads 1 once entered.
    float normalizedTime() const;
    // Seconds spent in the current state (scaled by the speeds).
    float stateTime() const { return static_cast<float>(time_); }
    // The clip the current state plays, after overrides.
    AnimationClipRef currentClip() const;
    // A transition with a duration crossfades: the clip left plays on (its events fire) under the clip
    // entered until the fade is over. 0 outside a fade.
    float crossfadeWeight() const;
    bool crossfading() const { return pose_.fading(); }

    // One update of `dt` seconds; the animator system calls it. Returns after an event switches the
    // animator off, destroys its object or changes its state.
    void Tick(float dt, bool inView = true);

    void OnEnable() override;
    void OnDisable() override;

    // Scene-data operations (UI bindings may fire triggers).
    void SetTriggerOp(const std::string& name) { SetTrigger(name); }
    void ResetTriggerOp(const std::string& name) { ResetTrigger(name); }
    void PlayOp(const std::string& state) { Play(state); }

private:
    friend struct AnimatorFields;
    friend class AnimatorSystem;

    struct Param {
        std::string name;
        AnimatorParameterType type;
        bool b = false;
        int32_t i = 0;
        float f = 0;
    };

    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    Param* ParamFor(std::string_view name, AnimatorParameterType type);
    // The parameters follow the graph: a different graph (or the first look) brings its defaults.
    void EnsureParameters() const;
    void EnterState(int state, double time);
    const AnimationClip* ResolveClip();
    bool Advance(double step);
    bool FireEvents(const AnimationClip& clip, double t0, double t1, bool includeStart);
    bool AdvanceOutgoing(double step);
    void StartCrossfade(const AnimatorTransition& t, const AnimatorState& left);
    bool Ready(const AnimatorTransition& t, double prevN, double curN, bool loop) const;
    const AnimatorTransition* FindTransition(double prevN, double curN, bool loop) const;

    AnimatorControllerRef controller_;
    std::shared_ptr<AnimatorOverrideController> override_;
    mutable std::vector<Param> params_;  // the controller's, in its order, then loose ones
    mutable const AnimatorController* paramsFor_ = nullptr;
    mutable bool paramsReady_ = false;
    int state_ = -1;
    double time_ = 0;
    bool startEventsPending_ = false;  // events at the entry time still to fire
    bool exitFresh_ = false;           // no update has run in this state yet
    uint64_t generation_ = 0;          // bumped on every state entry and controller change
    AnimationClipRef clip_;            // cached lookup of the current state's clip
    int clipState_ = -1;
    uint64_t clipVersion_ = 0;
    bool registered_ = false;
    AnimatorPose pose_;
    AnimationClipRef fromClip_;  // the clip left, playing out under a crossfade
    double fromTime_ = 0;
    float fromSpeed_ = 1;
    double fadeTime_ = 0;
    double fadeDuration_ = 0;
    // Where a culled rig stands and how far it reaches, kept while neither it nor an ancestor moves.
    Vec3 cullCentre_{0};
    float cullReach_ = 0;
    uint64_t cullStamp_ = 0;
    bool cullKnown_ = false;
};

// The first animator among the object and its children (active ones, in hierarchy order).
inline Animator* FirstAnimatorIn(const GameObject& object) {
    return object.GetComponentInChildren<Animator>();
}

// Advances every enabled animator on an active object after the frame's Update pass.
class AnimatorSystem : public WorldService<AnimatorSystem> {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}

    SystemPhase phase() const override { return SystemPhase::Animators; }
    void AfterUpdate() override;
    void BeforeFree(const std::vector<GameObject*>& objects) override;
    size_t animatorCount() const { return animators_.size(); }

private:
    friend class Animator;
    void Add(Animator& a);
    void Remove(Animator& a);

    // The camera's view as the last frame left it, for rigs culled outside it.
    static constexpr float kViewSlack = 1.25f;
    static constexpr float kRigReach = 3.0f;
    struct View {
        bool known = false;  // no camera has posed yet: every rig counts as seen
        Vec3 eye{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
        float tanH = 1, tanV = 1, secH = 1, secV = 1;
        bool Sees(Vec3 centre, float reach) const;
    };
    View ViewNow() const;

    World& world_;
    std::vector<Animator*> animators_;  // removed ones read nullptr until the list is compacted
    bool dirty_ = false;
    bool updating_ = false;
};

template <>
struct EnumNames<Animator::UpdateMode> {
    static constexpr std::array<std::string_view, 2> names{"Normal", "UnscaledTime"};
};
template <>
struct EnumNames<Animator::CullingMode> {
    static constexpr std::array<std::string_view, 2> names{"AlwaysAnimate", "CullUpdateTransforms"};
};

}  // namespace engine
