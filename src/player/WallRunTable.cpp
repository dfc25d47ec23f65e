/*
 * Loads the wall-run waits from a table, checking each value as it goes, and answers lookups by
 * the level's remainder. The first fault ends the read with the error kept and the waits emptied;
 * the random bounds are stored last, so they then keep their defaults.
 */
#include "player/WallRunTable.h"

#include "platform/scene/DataTable.h"

WallRunTable WallRunTable::Read(const std::filesystem::path& contentDir) {
    WallRunTable out;
    engine::DataTable t(contentDir, "wallrun");
    auto fail = [&]() {
        out.error_ = t.error();
        out.waits_.clear();
        return out;
    };
    if (!t.ok()) return fail();
    // A period of at least 1 keeps the remainder in WaitFor from dividing by zero, and it must be
    // known before the rows, whose levels have to lie below it.
    auto period = t.Integer(t.json(), "", "period", 1, 1000);
    const engine::Json* waits = t.Array(t.json(), "", "waits");
    const engine::Json* otherwise = t.Object(t.json(), "", "otherwise");
    if (!period || !waits || !otherwise) return fail();
    out.period_ = static_cast<int32_t>(*period);
    for (size_t i = 0; i < waits->size(); ++i) {
        const engine::Json& j = (*waits)[i];
        const std::string where = "row " + std::to_string(i + 1);
        auto level = t.Integer(j, where, "level", 0, out.period_ - 1);
        auto wait = t.Positive(j, where + (level ? " (level " + std::to_string(*level) + ")" : ""), "wait");
        if (!level || !wait) return fail();
        // A second row for the same level fails the whole table instead of replacing the first.
        if (!out.waits_.emplace(static_cast<int32_t>(*level), static_cast<float>(*wait)).second) {
            t.Fail(where, "level " + std::to_string(*level) + " has a wait already");
            return fail();
        }
    }
    auto least = t.Positive(*otherwise, "otherwise", "least");
    auto most = t.Positive(*otherwise, "otherwise", "most");
    if (!least || !most) return fail();
    if (*most < *least) {
        t.Fail("otherwise", "\"most\" is below \"least\"");
        return fail();
    }
    out.least_ = static_cast<float>(*least);
    out.most_ = static_cast<float>(*most);

    return out;
}

std::optional<float> WallRunTable::WaitFor(int32_t currentlevel) const {
    // With a period of 100, level 205 looks up 5. A negative level keeps its sign here and gets no
    // fixed wait.
    int32_t r = currentlevel % period_;
    if (r < 0) return std::nullopt;
    auto it = waits_.find(r);
    if (it == waits_.end()) return std::nullopt;
    return it->second;
}

WallRunTable& WallRunTable::Of(engine::World& world) {
    return engine::TableOf<WallRunTable>(world, "every wall run waits a random time");
}
