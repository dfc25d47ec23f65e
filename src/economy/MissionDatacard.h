// A mission record: the saved keys of one mission's progress, target and claim hour, and whether the
// mission is open. Records are data assets (data/missions/<name>.json) loaded once per run and shared by
// every scene that names them, so the open flag lives as long as the run and is seen by every scene.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

struct MissionDatacard {
    std::string M_Name;       // key of the progress counter
    std::string M_Limit;      // key of the target
    std::string M_ClaimTime;  // key of the folded hour of the last claim
    // The mission is open and counts progress. In memory only, until the game quits.
    bool M_Bool = false;

    static void Describe(engine::StructFields<MissionDatacard>& f);
};

using MissionDatacardPtr = std::shared_ptr<MissionDatacard>;

// The mission records of one run, by asset path, and the four that the last registered missions screen
// holds: progress reports count against those while no missions screen is live (between a reload and
// the new screen's registration, or with the screen's object inactive).
class MissionRecords : public engine::WorldService<MissionRecords> {
public:
    explicit MissionRecords(engine::World& world) : world_(world) {}

    // The record at data/missions/<path>.json, loaded at the first request and shared afterwards;
    // nullptr with `error` set when the file is missing or bad.
    MissionDatacardPtr Load(std::string_view path, std::string* error = nullptr);
    // The path a loaded record was named by; "" for one written in place.
    std::string PathOf(const MissionDatacard* record) const;

    // In the order food, soldiers, bosses, walls.
    enum Mission { kFood, kSoldiers, kBosses, kWalls };
    void Remember(std::array<MissionDatacardPtr, 4> records) { last_ = std::move(records); }
    const MissionDatacardPtr& last(Mission m) const { return last_[m]; }

private:
    engine::World& world_;
    std::map<std::string, MissionDatacardPtr, std::less<>> cache_;
    std::array<MissionDatacardPtr, 4> last_;
};

// A record field names its asset by path ("Missions/Food"); a JSON object makes a record of its own
// (not shared).
namespace engine {
template <>
struct FieldKindOf<MissionDatacardPtr> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<MissionDatacardPtr> {
    static Status Read(const Json& j, MissionDatacardPtr& out, LoadContext& ctx);
    static Json Write(const MissionDatacardPtr& value, const WriteContext& ctx);
};
}  // namespace engine
