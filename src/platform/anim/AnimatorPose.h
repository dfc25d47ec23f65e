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
    // One property of one part. The values a frame samples, blends and writes live in a scratch array
    // every pose shares, so the part of a crowd's poses kept between frames stays a few cache lines each.
    struct Channel {
        uint16_t part = 0;
        CurveProperty property = CurveProperty::Position;
        bool inFade = false;
        bool active = false;  // the flag to set at the end of the pass
        bool listed = false;  // in the list a write plan is being made for
    };
    // A channel's write; a position goes with its part's rotation, when the same pass writes that too,
    // so the part changes once.
    struct WriteOp {
        Transform* transform = nullptr;  // the part's, refreshed whenever parts are found again
        uint16_t channel = 0;
        uint16_t rotation = kNoChannel;
        CurveProperty property = CurveProperty::Position;
    };
    // The curves of a clip keyed at the same times (most clips key every curve alike) share one search
    // for the segment a frame's time falls in.
    struct KeyTrack {
        CurveCursor cursor;  // where the last sample fell
        uint16_t curve = 0;  // one of the clip's curves keyed at these times
        uint16_t count = 0;  // curves keyed at them, next to each other in the binding's list
    };
    // A curve of a bound clip, with what a frame needs to sample it inside a segment; the key data stays
    // where it is as long as the binding keeps the clip.
    struct BoundCurve {
        const Vec4* keys = nullptr;  // the curve's SegmentData()
        uint16_t channel = 0;
        uint16_t curve = 0;  // its index in the clip
        SegmentForm form = SegmentForm::Hold;
        uint8_t stride = 1;
    };
    struct Binding {
        AnimationClipRef clip;
        std::vector<uint16_t> channels;  // per curve of the clip, in its order
        std::vector<KeyTrack> tracks;
        std::vector<BoundCurve> curves;  // track by track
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
    // Samples the curves of the clip bound at `binding` into `to` by channel, and with kFrom into `from`
    // as well (where the clip entered does not reach, the parts follow the clip left).
    template <bool kFrom>
    void SampleClip(int binding, const AnimationClip& clip, double time, Vec4* to, Vec4* from);
    void PlanWrites(const std::vector<uint16_t>& channels, std::vector<WriteOp>& plan);
    // Writes the value in `to` of every channel in `plan`, with kBlend blended from `from` by `weight`;
    // active flags wait for the end of the pass.
    template <bool kBlend>
    void Write(const std::vector<WriteOp>& plan, const Vec4* to, const Vec4* from, float weight);
    void WriteActiveFlags();

    std::vector<Part> parts_;
    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;
    std::vector<uint16_t> fadeChannels_;
    std::vector<Vec4> fadeStarts_;  // per fade channel, its value on screen when the fade began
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
