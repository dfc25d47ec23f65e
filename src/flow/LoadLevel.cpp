/*
 * Builds the level to be played when first enabled. The saved count of won levels gives the level
 * number, and a bonus countdown of zero loads the bonus layout instead. Otherwise Check settles a
 * layout and theme, CreateLayout instantiates the layout under this object, a sky function sets
 * light and fog, and ChoosePath puts the runner on a path. The chosen layout and theme are saved,
 * so a restart replays the same draw. An empty `thislevel` means that no layout could be used.
 */
#include "flow/LoadLevel.h"

#include <limits>
#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fx/Light.h"
#include "platform/fx/Material.h"
#include "platform/fx/RenderSettings.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/Reflection.h"
#include "player/PathFollower.h"

GOBBLE_REGISTER(LoadLevel) {
    GOBBLE_FIELD(directionalLight);
    GOBBLE_FIELD(themes);
    GOBBLE_FIELD(chestpanel);
    GOBBLE_FIELD(materials);
    GOBBLE_FIELD(MaxLevelsinTheme);
    GOBBLE_FIELD(level1);
    GOBBLE_FIELD(level2);
    GOBBLE_FIELD(lpath1);
    GOBBLE_FIELD(lpath2);
    GOBBLE_FIELD(lpath3);
    GOBBLE_FIELD(playerpath);
    GOBBLE_FIELD(Sky_Boxes);
    GOBBLE_FIELD(Hammmer);
    GOBBLE_FIELD(BonusLevlNumber);
    GOBBLE_FIELD(BonusLevelId);
    GOBBLE_FIELD(ThisLevelNumber);
    GOBBLE_FIELD(currentTheme);
    GOBBLE_FIELD(currentlevel);
    GOBBLE_FIELD(check1);
    GOBBLE_OP(loadCurrrentLKevel);
    GOBBLE_OP(Check);
    GOBBLE_OP(SetLevels);
    GOBBLE_OP(resetpath);
    GOBBLE_OP(RandomSkyBox);
    GOBBLE_OP(RandomSkyBox_Snow);
    GOBBLE_OP(RandomSkyBox_desert);
    GOBBLE_OP(RandomSkyBox_Volcano);
    GOBBLE_OP(DestroyLoaded);
    GOBBLE_OP(showChest);
    GOBBLE_OP(SetTheme);
    GOBBLE_OP(ResetTheme);
}

namespace {

constexpr std::string_view kLayoutPrefix = "NewLevelsMain/Level";
constexpr std::string_view kBonusLayout = "BonusLevel/Bonus_Level";
// Levels past the fixed campaign draw their layout from these (layout 20 belongs to level 20 alone).
constexpr int32_t kFirstRandomLayout = 1;
constexpr int32_t kLastRandomLayout = 19;
// Levels 1 to 23 have a set layout in SetLevels; 24 to 999 draw one.
constexpr int32_t kLastFixedLevel = 23;
// Up to here a level number goes through the campaign table; beyond, the number is the layout itself.
constexpr int32_t kLastTableLevel = 999;
// The very first level always gets this sky.
constexpr int32_t kFirstLevelSky = 2;
constexpr int32_t kForestTheme = 0;
constexpr int32_t kDesertTheme = 2;
constexpr int32_t kVolcanoTheme = 5;
// Used past the table only: level 1000 is volcano, 1001 to 1004 are forest.
constexpr int32_t kVolcanoPeriod = 5;
constexpr float kBrightSun = 1.0f;
constexpr float kDimSun = 0.55f;

engine::Color Rgb(int r, int g, int b) {
    return engine::Color::FromRgb8(r, g, b);
}

// The theme numbers that load a layout: forest, snow, desert and volcano.
bool HasLayouts(int32_t theme) {
    return (theme >= kForestTheme && theme <= kDesertTheme) || theme == kVolcanoTheme;
}

std::string LayoutPath(int32_t number) {
    return std::string(kLayoutPrefix) + std::to_string(number);
}

}  // namespace

void LoadLevel::Awake() {
    // The first loader to wake stays the world's instance; a later one doesn't replace it.
    if (!instance(world())) instance(world()) = engine::Ref(this);
}

void LoadLevel::OnEnable() {
    // Enabling the object again must not load a second layout on top of the first.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    // The flag belongs to the world, so it is cleared before the load decides whether this is a
    // bonus level.
    isBonus(w) = false;
    w.time().timeScale = 1;
    if (SaveKeys::HeldKeys(prefs.GetInt(SaveKeys::kKeys)) == SaveKeys::kChestKeys) showChest(true);
    const int32_t won = prefs.GetInt(SaveKeys::kLevel);
    // Before the first win the countdown is set to its full length; a stored 0 would open the game
    // with the bonus level.
    if (won == 0) prefs.SetInt(SaveKeys::kBonusLevelCount, BonusLevlNumber);
    // With 6 levels won, level 7 is played. The largest integer is kept as it is, since adding one
    // would overflow.
    currentlevel = won == std::numeric_limits<int32_t>::max() ? won : won + 1;
    loadCurrrentLKevel();
}

void LoadLevel::Update() {
    check1 = isBonus(world());
}

void LoadLevel::loadCurrrentLKevel() {
    engine::World& w = world();
    BonusLevelId = w.prefs().GetInt(SaveKeys::kBonusLevelCount);
    if (BonusLevelId != 0) {
        Check();
        return;
    }
    resetpath();
    // The bonus level takes `lpath1` whatever its template's tag says; ChoosePath runs only for
    // normal levels.
    UsePath(lpath1);
    std::string why;
    thislevel = w.resources().Lookup(kBonusLayout, why);
    if (thislevel) {
        engine::Instantiate(w, *thislevel, &transform());
    } else {
        engine::Log::Error("LoadLevel: the bonus level " + std::string(kBonusLayout) + " is " + why);
    }
    BonusLevelId = BonusLevlNumber;
    isBonus(w) = true;
    // The countdown is refilled when the bonus level loads, not when it is finished, so with a
    // nonzero `BonusLevlNumber` the next load is a normal level even if the bonus is abandoned.
    w.prefs().SetInt(SaveKeys::kBonusLevelCount, BonusLevlNumber);
}

// Settles `ThisLevelNumber` and `currentTheme` in one of three ways: through SetLevels up to level
// 999, from the saved pair on a restart past that, or from the level number itself. Only then are
// the layout and sky loaded.
void LoadLevel::Check() {
    engine::Prefs& prefs = world().prefs();
    const int32_t n = currentlevel;
    if (n <= kLastTableLevel) {
        SetLevels(n);
    } else if (prefs.GetInt(SaveKeys::kRestart) != 0) {
        ThisLevelNumber = prefs.GetInt(SaveKeys::kRestartedLvl);
        currentTheme = prefs.GetInt(SaveKeys::kRestartedThm);
    } else {
        ThisLevelNumber = n;
        currentTheme = n % kVolcanoPeriod == 0 ? kVolcanoTheme : 0;
        // Saved so that a restart of this level finds the same layout and theme.
        prefs.SetInt(SaveKeys::kRestartedLvl, n);
        prefs.SetInt(SaveKeys::kRestartedThm, currentTheme);
    }

    // Emptied first, so a load that fails can't leave the previous template behind for ChoosePath.
    thislevel.reset();
    if (!HasLayouts(currentTheme)) {
        // Only a stored replay (or a bad layout value) names a theme without layouts; left as it is, every
        // launch would load nothing and stay stuck there.
        engine::Log::Warning("LoadLevel: theme " + std::to_string(currentTheme) + " has no layouts; playing " +
                             LayoutPath(ThisLevelNumber) + " in theme " + std::to_string(kForestTheme) +
                             " instead");
        currentTheme = kForestTheme;
        // The saved theme is replaced too, or each restart would come back to the one without
        // layouts.
        prefs.SetInt(SaveKeys::kRestartedThm, currentTheme);
    }
    switch (currentTheme) {
        case 0:
            CreateLayout(ThisLevelNumber);
            RandomSkyBox();
            break;
        case 1:
            CreateLayout(ThisLevelNumber);
            RandomSkyBox_Snow();
            break;
        case 2:
            CreateLayout(ThisLevelNumber);
            RandomSkyBox_desert();
            break;
        case kVolcanoTheme:
            CreateLayout(ThisLevelNumber);
            RandomSkyBox_Volcano();
            break;
        default:
            break;
    }
    // ChoosePath reads the template's tag, so it needs one; without a layout the paths and the
    // runner stay as they were.
    if (thislevel) ChoosePath();
}

// Turns a level number into a layout. Levels 1 to 20 play the layout of their own number, 21 to 23
// reuse 6, 11 and 16, and the rest draw at random. Except for level 9 and the draws,
// `currentTheme` keeps the value it already had.
void LoadLevel::SetLevels(int32_t level_ID) {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    // A restart takes the saved pair before any draw is made, otherwise the player would get a
    // different layout.
    if (prefs.GetInt(SaveKeys::kRestart) != 0) {
        ThisLevelNumber = prefs.GetInt(SaveKeys::kRestartedLvl);
        currentTheme = prefs.GetInt(SaveKeys::kRestartedThm);
        return;
    }
    if (level_ID <= 0 || level_ID > kLastFixedLevel) {
        // The upper bound is exclusive, hence the + 1: themes 0 to 2, and layouts 1 to 19 below.
        currentTheme = w.random().Range(0, kDesertTheme + 1);
        level_ID = w.random().Range(kFirstRandomLayout, kLastRandomLayout + 1);
    } else if (level_ID == 9) {
        // Level 9 keeps its own layout and fixes only the theme.
        currentTheme = kDesertTheme;
    } else if (level_ID == 21) {
        level_ID = 6;
    } else if (level_ID == 22) {
        level_ID = 11;
    } else if (level_ID == 23) {
        level_ID = 16;
    }
    ThisLevelNumber = level_ID;
    // Saves the mapped number, not the level played: level 22 stores 11, which a restart uses
    // directly without mapping it again.
    prefs.SetInt(SaveKeys::kRestartedLvl, level_ID);
    prefs.SetInt(SaveKeys::kRestartedThm, currentTheme);
}

// Loads the layout, or a random substitute if it can't be found or built. On return `thislevel`
// holds the template in use, or is empty if neither worked.
void LoadLevel::CreateLayout(int32_t layoutNumber) {
    engine::World& w = world();
    std::string why;
    const std::string path = LayoutPath(layoutNumber);
    thislevel = w.resources().Lookup(path, why);
    // A copy that cannot be built (its content is unusable) has logged why.
    if (thislevel && engine::Instantiate(w, *thislevel, &transform())) return;
    // Lookup gives a reason only when it finds nothing; a template that was found but couldn't be
    // built needs its own word for the log.
    if (thislevel) why = "unusable";
    thislevel.reset();
    // A level whose layout is missing or unusable would stay unplayable at every reload: it plays one of
    // the random layouts instead, and remembers it as the draw.
    std::vector<int32_t> present;
    for (int32_t i = kFirstRandomLayout; i <= kLastRandomLayout; ++i) {
        std::string ignored;
        // The failed layout is left out so it can't be drawn as its own substitute. This tests
        // only that a template is found, not that it can be built.
        if (i != layoutNumber && w.resources().Lookup(LayoutPath(i), ignored)) present.push_back(i);
    }
    if (present.empty()) {
        engine::Log::Error("LoadLevel: layout " + path + " is " + why + " and no layout " +
                           LayoutPath(kFirstRandomLayout) + ".." + std::to_string(kLastRandomLayout) +
                           " exists to replace it");
        return;
    }
    // The draw is over positions in `present`, so gaps among the layout numbers don't matter.
    const int32_t substitute = present[w.random().Range(0, static_cast<int32_t>(present.size()))];
    engine::Log::Warning("LoadLevel: layout " + path + " is " + why + "; playing " + LayoutPath(substitute) +
                         " instead");
    ThisLevelNumber = substitute;
    // Overwrites the number saved by Check or SetLevels, so a restart goes straight to the
    // substitute.
    w.prefs().SetInt(SaveKeys::kRestartedLvl, substitute);
    w.prefs().SetInt(SaveKeys::kRestartedThm, currentTheme);
    thislevel = w.resources().Lookup(LayoutPath(substitute), why);
    // There is no second substitute: if this one can't be built either, the level stays without a
    // layout.
    if (thislevel && !engine::Instantiate(w, *thislevel, &transform())) thislevel.reset();
}

// Needs `thislevel` to be set. Any tag other than the two named here, or none, gives `lpath1`.
void LoadLevel::ChoosePath() {
    const std::string tag = thislevel->tag();
    if (tag == "RightPath") {
        UsePath(lpath3);
    } else if (tag == "LeftPath") {
        UsePath(lpath2);
    } else {
        UsePath(lpath1);
    }
}

// Makes `path` the only active one of the three and sets the runner at its start.
void LoadLevel::UsePath(const engine::Ref<engine::GameObject>& path) {
    // Has to come before the activation, because it switches off all three paths, the chosen one
    // included.
    resetpath();
    engine::SetActiveIfLive(path, true);
    chosenPath_ = path;
    PathFollower* follower = playerpath.get();
    engine::GameObject* object = path.get();
    // Without a follower or a path object the follower keeps its old path and distance, though
    // `chosenPath_` has already changed.
    if (!follower || !object) return;
    follower->path = engine::Ref(object->GetComponent<engine::SplinePath>());
    // Every path starts where the others do, so the run starts at its beginning whichever is chosen.
    follower->distanceTravelled = 0;
}

void LoadLevel::resetpath() {
    engine::SetActiveIfLive(lpath1, false);
    engine::SetActiveIfLive(lpath2, false);
    engine::SetActiveIfLive(lpath3, false);
}

// One index picks both the light and fog cell and the skybox, so the order of `cells` must match
// that of `Sky_Boxes`.
void LoadLevel::ApplySky(const std::vector<std::optional<SkyCell>>& cells) {
    engine::World& w = world();
    int32_t r = w.random().Range(0, static_cast<int32_t>(Sky_Boxes.size()));
    // Until a level has been won the drawn index is replaced; the draw itself still takes place.
    if (w.prefs().GetInt(SaveKeys::kLevel) == 0) r = kFirstLevelSky;
    // An index without a cell changes nothing: light, fog and skybox all stay as they are. With
    // three skyboxes and two cells, that happens when 2 is drawn.
    if (r < 0 || r >= static_cast<int32_t>(cells.size()) || !cells[r]) return;
    const SkyCell& cell = *cells[r];
    engine::RenderSettings& look = engine::RenderSettings::Of(w);
    if (engine::Light* sun = directionalLight.get()) {
        sun->gameObject().SetActive(true);
        sun->intensity = cell.intensity;
        sun->color = cell.light;
    }
    look.fog = true;
    look.fogColor = cell.fog;
    // Light and fog are already applied here, so a missing skybox costs only the sky picture.
    if (r < static_cast<int32_t>(Sky_Boxes.size())) {
        look.skybox = Sky_Boxes[r];
    } else if (w.FirstWarning(*this, "Sky_Boxes")) {
        engine::Log::Warning("LoadLevel: Sky_Boxes has no entry " + std::to_string(r) + "; the sky stays");
    }
}

void LoadLevel::RandomSkyBox() {
    // Each cell is sun intensity, sun colour, fog colour. The third must stay, since index 2 is
    // the one forced before the first win.
    ApplySky({SkyCell{kBrightSun, Rgb(252, 235, 101), Rgb(252, 244, 120)},
              SkyCell{kDimSun, Rgb(255, 255, 255), Rgb(151, 116, 214)},
              SkyCell{kBrightSun, Rgb(255, 244, 215), Rgb(201, 252, 255)}});
}

void LoadLevel::RandomSkyBox_Snow() {
    const engine::Color fog = Rgb(207, 244, 250);
    const engine::Color white = Rgb(255, 255, 255);
    // The cells differ only in the sun's intensity; the middle one is the dim sky.
    ApplySky(
        {SkyCell{kBrightSun, white, fog}, SkyCell{kDimSun, white, fog}, SkyCell{kBrightSun, white, fog}});
}

void LoadLevel::RandomSkyBox_desert() {
    const engine::Color light = Rgb(255, 244, 214);
    const engine::Color fog = Rgb(228, 185, 122);
    // Only indexes 0 and 1 have a look here; a higher one leaves the scene's own.
    ApplySky({SkyCell{kBrightSun, light, fog}, SkyCell{kDimSun, light, fog}});
}

void LoadLevel::RandomSkyBox_Volcano() {
    const engine::Color white = Rgb(255, 255, 255);
    const engine::Color fog = Rgb(252, 33, 27);
    ApplySky({SkyCell{kBrightSun, white, fog}, SkyCell{kDimSun, white, fog}});
}

void LoadLevel::DestroyLoaded() {
    // Layouts are instantiated under this object, so clearing its children removes them, along
    // with anything else placed there.
    for (engine::Transform* child : transform().children()) world().Destroy(&child->gameObject());
}

void LoadLevel::showChest(bool check) {
    engine::SetActiveIfLive(chestpanel, check);
}

// Shows one object of `themes` and hides the others. It doesn't touch `currentTheme` or the loaded
// layout.
void LoadLevel::SetTheme(LevelTheme theme) {
    int index = 0;
    switch (theme) {
        case LevelTheme::Forest:
            index = 0;
            break;
        case LevelTheme::Snow:
            index = 1;
            break;
        case LevelTheme::Desert:
            index = 2;
            break;
        case LevelTheme::Volcano:
            // A position in `themes`, not a theme number: the volcano is theme 5 when layouts are
            // loaded, but entry 4 here.
            index = 4;
            break;
        case LevelTheme::Ocean:
            // Returns before ResetTheme, so the theme object now shown stays.
            return;
        default:
            return;
    }
    // Everything is hidden before the index is checked, so an index past the end leaves no theme
    // object shown.
    ResetTheme();
    if (index < static_cast<int>(themes.size())) {
        engine::SetActiveIfLive(themes[index], true);
    } else if (world().FirstWarning(*this, "themes")) {
        engine::Log::Warning("LoadLevel: themes has no entry " + std::to_string(index));
    }
}

void LoadLevel::ResetTheme() {
    for (const auto& theme : themes) engine::SetActiveIfLive(theme, false);
}
