// The boss tables: which boss each level brings, how big, and the runner's growth thresholds for the
// fight. data/tables/boss.json holds the boss fighter's rows (by level number mod 100), ragdoll.json the
// ragdoll fighter's (by level number mod 5); both are read once a run, at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

struct BossRow {
    // Template index into BossMolds; kRandomMold draws one of the ordinary bosses, kAnyMold any of them.
    int32_t mold = 0;
    float scale = 1;
    float maxGrow = 0;
    float GrowtokillBoss = 0;
    int32_t mGrow = 0;   // flight seconds when the runner is not fully grown
    int32_t mGrow1 = 0;  // flight seconds when the runner is fully grown
    bool Deathafter = false;
    // The big boss stands where the arena puts it, first at `firstScale`, and reshapes the fight's
    // capsule (its centre moved by `colliderShift`).
    bool bigPlacement = false;
    float firstScale = 1;
    engine::Vec3 colliderShift{0, 0, 0};

    static constexpr int32_t kRandomMold = -1;
    static constexpr int32_t kAnyMold = -2;
    static constexpr int32_t kBigBossMold = 9;
    static constexpr int32_t kOrdinaryMolds = 8;
};

// One table: a row (or no boss) for every remainder of the level number.
class BossTable {
public:
    enum class Kind { Boss, Ragdoll };
    // <contentDir>/tables/boss.json or ragdoll.json; on a fault error() names the file, row and field and
    // the table has no rows.
    static BossTable Read(const std::filesystem::path& contentDir, Kind kind);

    // The row for a level; nothing on the levels that end without a fight (and in a table that failed).
    std::optional<BossRow> RowFor(int32_t currentlevel) const;
    const std::string& error() const { return error_; }
    int32_t period() const { return period_; }

private:
    int32_t period_ = 1;
    std::vector<std::optional<BossRow>> rows_;  // by remainder
    std::string error_;
};

class BossTables : public engine::WorldSystem {
public:
    // Read from the world's content folder at the first call; a table that fails logs its error once.
    static BossTables& Of(engine::World& world);
    explicit BossTables(const std::filesystem::path& contentDir);

    const BossTable& boss() const { return boss_; }
    const BossTable& ragdoll() const { return ragdoll_; }

private:
    BossTable boss_;
    BossTable ragdoll_;
};
