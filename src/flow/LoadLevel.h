// The level loader: each load of the game scene it decides between the bonus level and an ordinary
// one, creates the level layout from the resource store as its own child, dresses the sky and hands the
// chosen path to the player's follower.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/ReflectionFwd.h"
#include "platform/scene/Resources.h"

namespace engine {
class Light;
class Material;
}  // namespace engine
class PathFollower;

// Theme decorations, in the order of LoadLevel::themes.
enum class LevelTheme : int32_t { Forest = 0, Snow = 1, Desert = 2, Ocean = 3, Volcano = 4 };

namespace engine {
template <>
struct EnumNames<LevelTheme> {
    static constexpr std::array<std::string_view, 5> names{"Forest", "Snow", "Desert", "Ocean", "Volcano"};
};
}  // namespace engine

class LoadLevel : public engine::Component {
public:
    // Kept by the world across scene loads.
    struct Shared {
        engine::Ref<LoadLevel> instance;
        bool isBonus = false;
    };
    // The registered loader; a second one never replaces a live one.
    static engine::Ref<LoadLevel>& instance(engine::World& w) { return w.Statics<Shared>().instance; }
    // True while the loaded level is the bonus level. Kept across scene loads until the next load
    // clears it.
    static bool& isBonus(engine::World& w) { return w.Statics<Shared>().isBonus; }

    // The scene's sun.
    engine::Ref<engine::Light> directionalLight;
    // Theme decorations, indexed by LevelTheme.
    std::vector<engine::Ref<engine::GameObject>> themes;
    engine::Ref<engine::GameObject> chestpanel;
    std::vector<std::shared_ptr<engine::Material>> materials;
    int32_t MaxLevelsinTheme = 0;
    engine::Ref<engine::GameObject> level1;
    engine::Ref<engine::GameObject> level2;
    // The three player paths, each carrying a spline path; lpath1 is the default and the bonus path.
    engine::Ref<engine::GameObject> lpath1;
    engine::Ref<engine::GameObject> lpath2;
    engine::Ref<engine::GameObject> lpath3;
    engine::Ref<PathFollower> playerpath;
    // Sky materials; the sky routines use entries 0, 1 and 2.
    std::vector<std::shared_ptr<engine::Material>> Sky_Boxes;
    // The bonus-level hammer.
    engine::Ref<engine::GameObject> Hammmer;
    // The bonus period: the countdown's start value.
    int32_t BonusLevlNumber = 0;
    int32_t BonusLevelId = 0;
    // Layout number to create.
    int32_t ThisLevelNumber = 0;
    // Theme number (0 forest, 1 snow, 2 desert, 5 volcano); as laid out, the theme of the fixed levels.
    int32_t currentTheme = 0;
    // The level being played: saved "Level" + 1.
    int32_t currentlevel = 0;
    // A copy of isBonus, refreshed every frame.
    bool check1 = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Bonus level or ordinary level, then the load.
    void loadCurrrentLKevel();
    // The ordinary level: layout and theme, the copy, its sky and its path.
    void Check();
    // Layout and theme of a level number: the fixed campaign up to 23, a random draw beyond.
    void SetLevels(int32_t level_ID);
    // Hides the three paths.
    void resetpath();
    // The sky, sun and fog of one theme family.
    void RandomSkyBox();
    void RandomSkyBox_Snow();
    void RandomSkyBox_desert();
    void RandomSkyBox_Volcano();
    // Destroys the layout copy (every direct child of the loader).
    void DestroyLoaded();
    void showChest(bool check);
    void SetTheme(LevelTheme theme);
    void ResetTheme();

    // The template of the layout loaded for this level, or none.
    const std::shared_ptr<const engine::Template>& loadedTemplate() const { return thislevel; }
    // The path object the layout's tag picked, or none before a load.
    engine::GameObject* chosenPath() const { return chosenPath_.get(); }

private:
    struct SkyCell {
        float intensity;
        engine::Color light;
        engine::Color fog;
    };
    // Applies the cell of the drawn sky index, or leaves the sky as laid out for an index without one.
    void ApplySky(const std::vector<std::optional<SkyCell>>& cells);
    // Creates the layout of that number under the loader; a missing one is replaced by a random layout
    // that exists, with one warning.
    void CreateLayout(int32_t layoutNumber);
    void ChoosePath();
    void UsePath(const engine::Ref<engine::GameObject>& path);

    std::shared_ptr<const engine::Template> thislevel;
    engine::Ref<engine::GameObject> chosenPath_;
    bool firstEnabled_ = false;
};
