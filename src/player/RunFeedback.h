// Small touches that tell the player what just happened on the run: a "+1" that floats up over the runner
// for each fruit it eats (and a gold one for coins), counting up to "+N" while a streak of pickups follows
// close behind; a quick squash-and-stretch of the character as it grows and a shiver as it shrinks; and a
// small camera shake for the heavy moments, sent through the runner's own impulse source.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

class PlayerController;

namespace runfeedback {

// Shake strengths, as multiples of the runner's impulse source's default impulse.
inline constexpr float kWallBreakShake = 0.5f;
inline constexpr float kBossBlowShake = 0.4f;

// One impulse from the runner's impulse source, scaled by `force`; nothing without a runner or a source.
void ShakeCamera(engine::World& world, float force);

// Where a world point shows on the screen the cameras frame this frame, as fractions of the screen's
// width and height from the bottom left; nothing for a point behind the camera.
std::optional<engine::Vec2> ViewportPoint(engine::World& world, engine::Vec3 point);

}  // namespace runfeedback

// The floating pickup counts. Sits on a UI object of the run's screen; each label is a text of its own
// whose anchors it moves to the spot over the runner's head.
class PickupPopups : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    engine::Ref<engine::Text> fruitLabel;
    engine::Ref<engine::Text> coinLabel;
    // Seconds a count stays up; a pickup within that time adds to it instead of starting a new one.
    float showSeconds = 0.8f;
    // Metres above the runner's origin the count starts from, at a runner scale of 1.
    float height = 2.6f;
    // Canvas units a count rises over its time, and how far to each side of the runner the two stand.
    float rise = 90;
    float aside = 70;

    void Start() override;
    void LateUpdate() override;

    // The count a label shows now, 0 when it is hidden.
    int32_t fruitShown() const { return fruit_.shown; }
    int32_t coinShown() const { return coin_.shown; }

private:
    struct Popup {
        int32_t last = 0;
        int32_t shown = 0;
        float age = 0;
    };
    void Step(Popup& p, engine::Text* label, int32_t count, std::optional<engine::Vec2> at, float side, float dt);

    bool counted_ = false;
    Popup fruit_;
    Popup coin_;
};

// The character's squash as it grows and shiver as it shrinks, played on its model (the rig's pivot) so
// that the runner's own scale, the game's measure of its size, stays exact.
class GrowthSquash : public engine::Component {
public:
    engine::Ref<engine::GameObject> model;
    // Seconds of the squash; the stretch that follows lasts as long again.
    float squashSeconds = 0.1f;
    float squash = 0.2f;
    float shiverSeconds = 0.25f;
    float shiver = 0.1f;
    // Wobbles a second of the shiver.
    float shiverRate = 20;

    void Start() override;
    void LateUpdate() override;

    // The factor on the model's scale now ((1, 1, 1) when still).
    engine::Vec3 factor() const { return factor_; }

private:
    enum class Play { None, Grow, Shrink };
    engine::Vec3 FactorAt(float t) const;

    float lastScale_ = 0;
    bool seen_ = false;
    Play play_ = Play::None;
    float age_ = 0;
    engine::Vec3 factor_{1, 1, 1};
    // What this component last wrote to the model, so an animator's own scale keys are kept apart from it.
    engine::Vec3 written_{1, 1, 1};
    bool wrote_ = false;
};
