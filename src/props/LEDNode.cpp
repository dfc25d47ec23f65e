/*
 * Runs each light as a small state machine, IDLE to INCR to DECR and back, and writes the
 * resulting intensity to the material's emission every frame. Nodes are joined only by polling: an
 * idle node reads its predecessor's signal flag and lights when it is up. The intensity is either
 * the minimum or the maximum, with no fade between them.
 */
#include "props/LEDNode.h"

#include <cmath>

#include "platform/fx/Light.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(LEDNode) {
    GOBBLE_FIELD(prevNode);
    GOBBLE_FIELD(isFirstNode);
    GOBBLE_FIELD(isPointLightEn);
    GOBBLE_FIELD(slowProgress);
}

namespace {

// The sRGB transfer curve, linear to gamma.
float LinearToGamma(float v) {
    // The ends are returned outright, which also keeps negative values away from the power; 0.5
    // gives about 0.735.
    if (v <= 0) return 0;
    if (v >= 1) return 1;
    return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

void LEDNode::Start() {
    pointLight = engine::Ref(gameObject().GetComponent<engine::Light>());
    rend = engine::Ref(gameObject().GetComponent<engine::MeshRenderer>());
}

void LEDNode::SetLight(bool on) {
    if (engine::Light* l = pointLight.get()) l->SetEnabled(on);
}

void LEDNode::Update() {
    float dt = world().time().deltaTime;
    switch (lightState_) {
        case LightState::INCR:
            // Without slowProgress the signal goes up as soon as this node is lit, so the next one
            // follows while it still shines.
            if (!slowProgress && !nextStart_) nextStart_ = true;
            intensity_ = maxIntensity;
            if (isPointLightEn) SetLight(true);
            if (onTime < maxOnTime) {
                // With a limit of 1 and a speed of 2 a second, the light stays on for about half a
                // second.
                onTime += onTimerSpeed * dt;
            } else {
                onTime = 0;
                lightState_ = LightState::DECR;
            }
            break;
        case LightState::DECR:
            intensity_ = minIntensity;
            if (isPointLightEn) SetLight(false);
            // With slowProgress the signal goes up here, as the light goes dark, and the next IDLE
            // update takes it down. It thus stands for one frame, long enough for the follower's
            // update on either side of this one.
            nextStart_ = slowProgress;
            lightState_ = LightState::IDLE;
            break;
        case LightState::IDLE:
            if (slowProgress && nextStart_) nextStart_ = false;
            // A predecessor takes precedence: isFirstNode counts only when there is none.
            if (prevNode) {
                if (prevNode->nextStart()) lightState_ = LightState::INCR;
            } else if (isFirstNode) {
                if (offTime < maxOffTime) {
                    offTime += offTimerSpeed * dt;
                } else {
                    offTime = 0;
                    lightState_ = LightState::INCR;
                    nextStart_ = true;
                }
            }
            break;
    }
    UpdateColour();
}

void LEDNode::UpdateColour() {
    engine::MeshRenderer* r = rend.get();
    if (!r) return;
    engine::Material& m = r->material();
    float k = LinearToGamma(intensity_);
    m.emissionColor = engine::Color{m.color.r * k, m.color.g * k, m.color.b * k, m.color.a * k};
}
