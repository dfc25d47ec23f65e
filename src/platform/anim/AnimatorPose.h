// The pose an animator puts on its object's parts: the curves of the clip playing, or during a crossfade the
// blend of the clip left and the clip entered. Parts are found by path when a clip is first bound, and again
// after any re-parenting in the world or when a part found before has been freed; frames only follow
// indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Object.h"

namespace engine {

class AnimatorPose {
public:
    // Forgets the clips bound so far (a new graph); the parts found stay known.
    void Reset();

    // Starts a crossfade towards `to`. `from` plays on under it; nullptr holds the pose on screen now (a
    // fade that interrupts another starts from where that one had got to).
    void BeginFade(Transform& root, const AnimationClipRef& from, const AnimationClipRef& to);
    void EndFade();
    bool fading() const { return fading_; }

    // Puts `to` at `toTime` seconds on the parts under `root`; while fading, blended with `from` at
    // `fromTime` by `weight` (0 all `from`, 1 all `to`).
    void Apply(Transform& root, const AnimationClipRef& to, double toTime, const AnimationClipRef& from,
               double fromTime, float weight);

    // Objects are about to be freed (in any world): every pose looks again whether its parts are alive.
    static void NoteFreeing() { ++freeings_; }

private:
    static constexpr uint16_t kNoChannel = 0xffff;
    struct Part {
        std::string path;
        Ref<GameObject> object;
        Transform* transform = nullptr;  // valid while `object` is
        uint16_t positionChannel = kNoChannel;
        uint16_t rotationChannel = kNoChannel;
    };
    // One property of one part; the values of a fade are kept here between the passes of a frame.
    struct Channel {
        uint16_t part = 0;
        CurveProperty property = CurveProperty::Position;
        bool inFade = false;
        bool active = false;  // the flag to set at the end of the pass
        bool listed = false;  // in the list a write plan is being made for
        Vec4 start{0};        // on screen when the fade began
        Vec4 from{0};
        Vec4 to{0};  // also the value the frame's pass writes
    };
    // A channel's write; a position goes with its part's rotation, when the same pass writes that too,
    // so the part changes once.
    struct WriteOp {
        Transform* transform = nullptr;  // the part's, refreshed whenever parts are found again
        uint16_t channel = 0;
        uint16_t rotation = kNoChannel;
    };
    struct Binding {
        AnimationClipRef clip;
        std::vector<uint16_t> channels;    // one per curve of the clip
        std::vector<CurveCursor> cursors;  // per curve, where its last sample fell
        std::vector<WriteOp> plan;
    };

    // Binds the clips of this frame, keeping the earlier bindings of other clips for later entries.
    void BindClips(Transform& root, const AnimationClipRef& to, const AnimationClipRef& from);
    int BindingFor(Transform& root, const AnimationClipRef& clip);
    uint16_t PartFor(Transform& root, const std::string& path);
    uint16_t ChannelFor(uint16_t part, CurveProperty property);
    void FindParts(Transform& root);
    void ReportMissing(Transform& root, const Binding& binding) const;
    void AddToFade(int binding);
    Vec4 Read(const Channel& c) const;
    // Samples the curves of the clip bound at `binding` into their channels' `to`, and `from` with kFrom
    // (where the clip entered does not reach, the parts follow the clip left).
    template <bool kFrom>
    void SampleClip(int binding, const AnimationClip& clip, double time);
    void PlanWrites(const std::vector<uint16_t>& channels, std::vector<WriteOp>& plan);
    // Writes the `to` value of every channel in `plan`; active flags wait for the end of the frame's pass.
    void Write(const std::vector<WriteOp>& plan);
    void WriteActiveFlags();

    std::vector<Part> parts_;
    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;
    std::vector<uint16_t> fadeChannels_;
    std::vector<WriteOp> fadePlan_;
    bool fadePlanStale_ = true;
    std::vector<uint16_t> activeWrites_;
    int toBinding_ = -1;  // indices into bindings_
    int fromBinding_ = -1;
    uint64_t partsStamp_ = 0;
    uint64_t freeingsSeen_ = 0;
    inline static uint64_t freeings_ = 0;
    bool partsFound_ = false;
    bool fading_ = false;
};

}  // namespace engine
