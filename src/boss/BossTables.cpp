/*
 * Loads the boss and ragdoll tables and answers which boss, if any, a level gets. Rows are keyed
 * by the remainder of the level number divided by the table's period, so a short table repeats
 * over all levels. Read accepts a table whole or not at all: one fault empties it and keeps the
 * message, which BossTables logs. RowFor then finds no boss for any level of that table.
 */
#include "boss/BossTables.h"

#include "platform/core/Log.h"
#include "platform/scene/DataTable.h"

namespace {

struct KindInfo {
    const char* file;
    const char* templates;  // for the error line
};

KindInfo Info(BossTable::Kind kind) {
    return kind == BossTable::Kind::Boss ? KindInfo{"boss", "\"random\" or \"big\""}
                                         : KindInfo{"ragdoll", "\"any\""};
}

// A template name counts only in its own kind of table: "big" is refused for a ragdoll and "any"
// for a boss. An empty result makes ReadRow report the name with the accepted ones.
std::optional<int32_t> MoldOf(const std::string& name, BossTable::Kind kind) {
    if (kind == BossTable::Kind::Boss) {
        if (name == "random") return BossRow::kRandomMold;
        if (name == "big") return BossRow::kBigBossMold;
    } else if (name == "any") {
        return BossRow::kAnyMold;
    }
    return std::nullopt;
}

// One row's boss, or nothing when a field is bad (the table holds the fault).
std::optional<BossRow> ReadRow(engine::DataTable& t, const engine::Json& j, const std::string& where,
                               BossTable::Kind kind) {
    BossRow row;
    std::optional<std::string> name = t.String(j, where, "template");
    if (!name) return std::nullopt;
    std::optional<int32_t> mold = MoldOf(*name, kind);
    if (!mold) {
        t.Fail(where, "\"template\": unknown template \"" + *name + "\" (" + Info(kind).templates + ")");
        return std::nullopt;
    }
    row.mold = *mold;
    auto scale = t.Positive(j, where, "scale");
    auto maxGrow = t.Positive(j, where, "maxGrow");
    auto growToKill = t.Positive(j, where, "GrowtokillBoss");
    if (!scale || !maxGrow || !growToKill) return std::nullopt;
    row.scale = static_cast<float>(*scale);
    // Both scales are equal unless a "big" row gives its own "firstScale". A scale of 2 alone
    // yields 2 and 2; adding a firstScale of 3 yields 2 and 3.
    row.firstScale = row.scale;
    row.maxGrow = static_cast<float>(*maxGrow);
    row.GrowtokillBoss = static_cast<float>(*growToKill);
    // A ragdoll row is complete here; the fields read below keep their BossRow defaults.
    if (kind == BossTable::Kind::Ragdoll) return row;

    auto mGrow = t.Integer(j, where, "mGrow", 0, 60);
    auto mGrow1 = t.Integer(j, where, "mGrow1", 0, 60);
    auto deathAfter = t.Bool(j, where, "Deathafter");
    if (!mGrow || !mGrow1 || !deathAfter) return std::nullopt;
    row.mGrow = static_cast<int32_t>(*mGrow);
    row.mGrow1 = static_cast<int32_t>(*mGrow1);
    row.Deathafter = *deathAfter;
    // Only the big boss has placement data, so a "random" row ends here and any "firstScale" or
    // "colliderShift" in it is not read.
    if (row.mold != BossRow::kBigBossMold) return row;

    row.bigPlacement = true;
    if (t.Has(j, "firstScale")) {
        auto first = t.Positive(j, where, "firstScale");
        if (!first) return std::nullopt;
        row.firstScale = static_cast<float>(*first);
    }
    const engine::Json* shift = t.Array(j, where, "colliderShift");
    if (!shift) return std::nullopt;
    // The size is tested first, so the three lookups after it stay within the array.
    if (shift->size() != 3 || !(*shift)[0].is_number() || !(*shift)[1].is_number() ||
        !(*shift)[2].is_number()) {
        t.Fail(where, "\"colliderShift\": expected three numbers, got " + shift->dump());
        return std::nullopt;
    }
    row.colliderShift = {(*shift)[0].get<float>(), (*shift)[1].get<float>(), (*shift)[2].get<float>()};
    return row;
}

}  // namespace

BossTable BossTable::Read(const std::filesystem::path& contentDir, Kind kind) {
    BossTable out;
    engine::DataTable t(contentDir, Info(kind).file);
    // Clearing the rows matters as much as the message: RowFor takes an empty table as having no
    // bosses, so rows read before the fault are never used.
    auto fail = [&]() {
        out.error_ = t.error();
        out.rows_.clear();
        return out;
    };
    if (!t.ok()) return fail();
    auto period = t.Integer(t.json(), "", "period", 1, 1000);
    const engine::Json* rows = t.Array(t.json(), "", "rows");
    if (!period || !rows) return fail();
    out.period_ = static_cast<int32_t>(*period);
    // There is one slot for each remainder. An empty slot may mean a level without a fight or one
    // no row has named yet, and givenBy tells the two apart.
    out.rows_.assign(static_cast<size_t>(out.period_), std::nullopt);
    // The row that gave each remainder, 1-based; 0 while none has.
    std::vector<size_t> givenBy(static_cast<size_t>(out.period_), 0);
    for (size_t i = 0; i < rows->size(); ++i) {
        const engine::Json& j = (*rows)[i];
        const std::string where = "row " + std::to_string(i + 1);
        auto levels = t.Levels(j, where, "levels", 0, out.period_ - 1);
        if (!levels) return fail();
        const std::string named = where + " (levels " + (j.is_object() ? j.at("levels").dump() : "?") + ")";
        // A row without "boss" has one. A malformed value reads as false here, so the t.ok() test
        // must follow at once, or the row would pass for a level without a fight.
        const bool hasBoss = !t.Has(j, "boss") || t.Bool(j, named, "boss").value_or(false);
        if (!t.ok()) return fail();
        std::optional<BossRow> row;
        if (hasBoss) {
            row = ReadRow(t, j, named, kind);
            if (!row) return fail();
        }
        for (int32_t level : *levels) {
            size_t& by = givenBy[static_cast<size_t>(level)];
            // Overlapping rows are a fault; the later one does not win. If rows 2 and 4 both list
            // level 3, row 4 is reported and row 2 named as the holder.
            if (by != 0) {
                t.Fail(named, "level " + std::to_string(level) + " has a row already (row " +
                                  std::to_string(by) + ")");
                return fail();
            }
            by = i + 1;
            out.rows_[static_cast<size_t>(level)] = row;
        }
    }
    // Each remainder needs a row, so a forgotten level is reported instead of quietly losing its
    // fight.
    for (int32_t r = 0; r < out.period_; ++r) {
        if (givenBy[static_cast<size_t>(r)] == 0) {
            t.Fail("", "no row for level " + std::to_string(r) + " (of every " + std::to_string(out.period_) +
                           "); a level without a fight needs a row with \"boss\": false");
            return fail();
        }
    }
    return out;
}

std::optional<BossRow> BossTable::RowFor(int32_t currentlevel) const {
    if (rows_.empty()) return std::nullopt;
    // With a period of 5, level 12 uses slot 2. The remainder of a negative number is negative in
    // C++, so level -1 gives -1 and is moved up to slot 4.
    int32_t r = currentlevel % period_;
    if (r < 0) r += period_;
    return rows_[static_cast<size_t>(r)];
}

BossTables::BossTables(const std::filesystem::path& contentDir)
    : boss_(BossTable::Read(contentDir, BossTable::Kind::Boss)),
      ragdoll_(BossTable::Read(contentDir, BossTable::Kind::Ragdoll)) {
    // The tables fail separately: a fault in one is logged and the other still supplies its
    // bosses.
    for (const BossTable* t : {&boss_, &ragdoll_}) {
        if (!t->error().empty()) engine::Log::Error(t->error() + "; no boss is spawned from it");
    }
}

// The first call in a world reads both files and reports their faults; later calls return the same
// tables without reading again.
BossTables& BossTables::Of(engine::World& world) {
    if (auto* t = world.GetSystem<BossTables>()) return *t;
    return world.AddSystem(std::make_unique<BossTables>(world.contentDir()));
}
