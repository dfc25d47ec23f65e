/*
 * Copies a scene component's look into the world's shared render settings and restores the
 * defaults when that component's object is freed. The latest Apply wins and becomes the recorded
 * source.
 */
#include "platform/fx/RenderSettings.h"
#include "platform/scene/Reflection.h"

#include <algorithm>

namespace engine {

void RenderSettings::ResetToDefaults() {
    // Assigns just the RenderLook part, so the new defaults also drop the old skybox and sun.
    static_cast<RenderLook&>(*this) = RenderLook{};
    source_.reset();
    sourceObject_ = nullptr;
}

void RenderSettings::BeforeFree(const std::vector<GameObject*>& objects) {
    if (!sourceObject_) return;
    // Freeing other objects must not disturb the look; a reset happens only if the recorded source
    // is in the list.
    if (std::find(objects.begin(), objects.end(), sourceObject_) == objects.end()) return;
    ResetToDefaults();
}

void SceneRenderSettings::Awake() {
    Apply();
}

void SceneRenderSettings::Apply() {
    RenderSettings& r = RenderSettings::Of(world());
    r.skybox = skybox;
    r.fog = fog;
    r.fogColor = fogColor;
    r.fogMode = fogMode;
    r.fogDensity = fogDensity;
    r.fogStartDistance = fogStartDistance;
    r.fogEndDistance = fogEndDistance;
    r.ambientLight = ambientLight;
    r.sun = sun;
    r.source_ = Ref<SceneRenderSettings>(this);
    r.sourceObject_ = &gameObject();
}

GOBBLE_REGISTER(SceneRenderSettings) {
    GOBBLE_FIELD(skybox);
    GOBBLE_FIELD(fog);
    GOBBLE_FIELD(fogColor);
    GOBBLE_FIELD(fogMode);
    GOBBLE_FIELD(fogDensity);
    GOBBLE_FIELD(fogStartDistance);
    GOBBLE_FIELD(fogEndDistance);
    GOBBLE_FIELD(ambientLight);
    GOBBLE_FIELD(sun);
}

}  // namespace engine
