// The scene-wide look: sky material, fog and ambient light. A scene sets its values with a
// SceneRenderSettings component; game code may change them at run time (the level loader dresses each
// level's sky and fog). Unloading the scene that set them puts the defaults back, so each scene starts
// from its own values.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/fx/Light.h"
#include "platform/fx/Material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
    static constexpr std::array<std::string_view, 3> names{"Linear", "Exponential", "ExponentialSquared"};
};

class SceneRenderSettings;

// The values themselves, with their defaults.
struct RenderLook {
    // The sky is drawn with this material (its main colour; a renderer may read further named colours).
    MaterialPtr skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;  // linear fog
    float fogEndDistance = 300;  // linear fog
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    // The directional light that stands for the sun; empty: the renderer takes the first directional light.
    Ref<Light> sun;
};

class RenderSettings : public WorldService<RenderSettings>, public RenderLook {
public:
    explicit RenderSettings(World&) {}

    void ResetToDefaults();
    void BeforeFree(const std::vector<GameObject*>& objects) override;

private:
    friend class SceneRenderSettings;
    Ref<SceneRenderSettings> source_;
    GameObject* sourceObject_ = nullptr;  // compared only, never used: the Ref says whether it lives
};

// Scene data for the look above; applies its values when the scene is built.
class SceneRenderSettings : public Component {
public:
    MaterialPtr skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    Ref<Light> sun;

    void Awake() override;
    // Writes these values into the world's render settings.
    void Apply();
};

}  // namespace engine
