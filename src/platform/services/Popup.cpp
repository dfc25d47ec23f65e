#include "platform/services/Popup.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {

namespace {
// A closed popup starts this small and grows to its laid-out size.
constexpr float kClosedScale = 0.8f;
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}
}  // namespace

const std::string& Popup::name() const {
    return popupName.empty() ? gameObject().name : popupName;
}

void Popup::Awake() {
    // A panel laid out visible counts as shown; one activated by Show is already opening.
    if (state_ == State::Hidden) {
        state_ = State::Shown;
        openness_ = 1;
        baseScale_ = transform().localScale();
    }
}

void Popup::Show() {
    if (gameObject().destroying()) return;
    if (state_ == State::Hidden) {
        baseScale_ = transform().localScale();
        openness_ = 0;
    }
    state_ = animationTime > 0 ? State::Opening : State::Shown;
    if (state_ == State::Shown) openness_ = 1;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    Apply();
}

void Popup::Hide() {
    if (state_ == State::Hidden) return;
    if (animationTime > 0 && gameObject().activeInHierarchy()) {
        state_ = State::Closing;
        return;
    }
    gameObject().SetActive(false);
}

void Popup::Update() {
    if (state_ != State::Opening && state_ != State::Closing) return;
    float step = world().time().unscaledDeltaTime / animationTime;
    if (state_ == State::Opening) {
        openness_ = std::min(1.0f, openness_ + step);
        if (openness_ >= 1) state_ = State::Shown;
        Apply();
    } else {
        openness_ = std::max(0.0f, openness_ - step);
        Apply();
        if (openness_ <= 0) gameObject().SetActive(false);
    }
}

void Popup::OnDisable() {
    // However the panel went away, it is closed now and keeps its laid-out size for the next opening.
    if (state_ == State::Opening || state_ == State::Closing) transform().SetLocalScale(baseScale_);
    state_ = State::Hidden;
    openness_ = 0;
}

void Popup::Apply() {
    float s = kClosedScale + (1 - kClosedScale) * Smooth(openness_);
    transform().SetLocalScale(baseScale_ * s);
}

GOBBLE_REGISTER(Popup) {
    GOBBLE_FIELD(popupName);
    GOBBLE_FIELD(animationTime);
    GOBBLE_OP(Show);
    GOBBLE_OP(Hide);
}

}  // namespace engine
