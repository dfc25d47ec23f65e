// The campaign: which layout and theme each level plays (data/tables/campaign.json, read once a run, at
// start-up). The fixed levels each have a row; later ones draw a layout and a theme at every load, and
// past the table's end a level plays the layout of its own number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

class CampaignTable : public engine::WorldSystem {
public:
    struct Level {
        int32_t layout = 1;
        std::optional<int32_t> theme;  // none: the scene's theme
    };

    // Read from the world's content folder at the first call; a table that fails logs its error once.
    static CampaignTable& Of(engine::World& world);
    // <contentDir>/tables/campaign.json. On a fault error() names the file, the row and the field, and
    // the table has no fixed levels (every level up to tableUpTo then draws). A layout it names that is
    // missing is replaced when the level loads, as any missing layout is.
    static CampaignTable Read(const std::filesystem::path& contentDir);

    // The fixed row of a level, or nothing past the fixed levels.
    std::optional<Level> FixedLevel(int32_t level) const;
    int32_t lastFixedLevel() const { return static_cast<int32_t>(levels_.size()); }
    // The draw of the later levels, both ends included.
    int32_t firstDrawnLayout() const { return drawnLayouts_[0]; }
    int32_t lastDrawnLayout() const { return drawnLayouts_[1]; }
    int32_t firstDrawnTheme() const { return drawnThemes_[0]; }
    int32_t lastDrawnTheme() const { return drawnThemes_[1]; }
    int32_t tableUpTo() const { return tableUpTo_; }
    int32_t volcanoEvery() const { return volcanoEvery_; }
    const std::string& error() const { return error_; }

    static constexpr int32_t kForestTheme = 0;
    static constexpr int32_t kDesertTheme = 2;
    static constexpr int32_t kVolcanoTheme = 5;
    // The theme numbers that load a layout: forest, snow, desert and volcano.
    static bool HasLayouts(int32_t theme);
    static std::string LayoutPath(int32_t number);

private:
    std::vector<Level> levels_;  // level 1 first
    int32_t drawnLayouts_[2] = {1, 19};
    int32_t drawnThemes_[2] = {0, 2};
    int32_t tableUpTo_ = 999;
    int32_t volcanoEvery_ = 5;
    std::string error_;
};
