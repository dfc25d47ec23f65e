// The wall-run waits: how long the runner keeps breaking walls at the end of a wall-run level before it
// stops and wins, by level number mod 100 (data/tables/wallrun.json, read once a run, at start-up). Every
// level the boss table gives no fight ends in a wall run, so each of those needs its wait.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/World.h"

class WallRunTable : public engine::WorldSystem {
public:
    // Read from the world's content folder at the first call; a table that fails logs its error once.
    static WallRunTable& Of(engine::World& world);
    // <contentDir>/tables/wallrun.json, checked against the boss table of the same folder; on a fault
    // error() names the file, the row and the field, and the table has no waits.
    static WallRunTable Read(const std::filesystem::path& contentDir);

    // The fixed wait of a level, in seconds; nothing where the level waits a random time.
    std::optional<float> WaitFor(int32_t currentlevel) const;
    // The random wait's bounds.
    float least() const { return least_; }
    float most() const { return most_; }
    // The levels (remainders) with a fixed wait, in order.
    const std::map<int32_t, float>& waits() const { return waits_; }
    const std::string& error() const { return error_; }
    int32_t period() const { return period_; }
    // The file the table is read from, for an error found across tables.
    static std::filesystem::path FileIn(const std::filesystem::path& contentDir) {
        return contentDir / "tables" / "wallrun.json";
    }

private:
    int32_t period_ = 100;
    std::map<int32_t, float> waits_;
    float least_ = 0.5f;
    float most_ = 2.0f;
    std::string error_;
};
