/*
 * Reads the campaign table into fixed rows plus the ranges and limits for the levels after them,
 * checking each value as it goes. The first fault ends the read: the error text is kept and the
 * rows are dropped, so FixedLevel then answers nothing for every level. Since a row's position is
 * its level number, the rows must be complete and in order.
 */
#include "flow/CampaignTable.h"

#include "flow/FlowNames.h"
#include "platform/scene/DataTable.h"

namespace {

constexpr int32_t kMostLayouts = 9999;

// An inclusive range [a, b] of whole numbers from `least` to `most`.
bool ReadRange(engine::DataTable& t, const engine::Json& object, std::string_view where,
               std::string_view field, int32_t least, int32_t most, int32_t (&out)[2]) {
    // `out` is written only after both ends pass, so a bad range leaves the caller's values as
    // they were.
    const engine::Json* range = t.Array(object, where, field);
    if (!range) return false;
    if (range->size() != 2 || !(*range)[0].is_number_integer() || !(*range)[1].is_number_integer()) {
        std::string why = "\"";
        why += field;
        why += "\": expected [first, last], got ";
        why += range->dump();
        t.Fail(where, why);
        return false;
    }
    // Compared as 64-bit numbers first, so a huge value is reported as out of range instead of
    // being cut down to a 32-bit one that might pass.
    const int64_t a = (*range)[0].get<int64_t>();
    const int64_t b = (*range)[1].get<int64_t>();
    if (a < least || b > most || a > b) {
        std::string why = "\"";
        why += field;
        why += "\": ";
        why += range->dump();
        why += " is out of range (";
        why += std::to_string(least);
        why += " to ";
        why += std::to_string(most);
        why += ", first not after last)";
        t.Fail(where, why);
        return false;
    }
    out[0] = static_cast<int32_t>(a);
    out[1] = static_cast<int32_t>(b);
    return true;
}

}  // namespace

// Themes 0, 1, 2 and 5 pass; 3 and 4 don't, though they lie below the volcano's number.
bool CampaignTable::HasLayouts(int32_t theme) {
    return (theme >= kForestTheme && theme <= kDesertTheme) || theme == kVolcanoTheme;
}

std::string CampaignTable::LayoutPath(int32_t number) {
    return std::string(FlowPaths::kLayoutPrefix) + std::to_string(number);
}

CampaignTable CampaignTable::Read(const std::filesystem::path& contentDir) {
    CampaignTable out;
    engine::DataTable t(contentDir, "campaign");
    // Only the rows are cleared. Limits already read stay, and those not yet reached keep the
    // defaults from the header.
    auto fail = [&]() {
        out.error_ = t.error();
        out.levels_.clear();
        return out;
    };
    if (!t.ok()) return fail();
    const engine::Json* levels = t.Array(t.json(), "", "levels");
    const engine::Json* afterwards = t.Object(t.json(), "", "afterwards");
    auto upTo = t.Integer(t.json(), "", "tableUpTo", 0, 1000000);
    auto volcano = t.Integer(t.json(), "", "volcanoEvery", 1, 1000000);
    if (!levels || !afterwards || !upTo || !volcano) return fail();
    // Set before the rows are read, because it is the upper bound for each row's level.
    out.tableUpTo_ = static_cast<int32_t>(*upTo);
    out.volcanoEvery_ = static_cast<int32_t>(*volcano);
    for (size_t i = 0; i < levels->size(); ++i) {
        const engine::Json& j = (*levels)[i];
        // Index 0 must hold level 1; if the third row says level 4, the error names level 3 as the
        // one left out.
        const int32_t expected = static_cast<int32_t>(i) + 1;
        std::string where = "row " + std::to_string(i + 1);
        auto level = t.Integer(j, where, "level", 1, out.tableUpTo_);
        if (!level) return fail();
        where += " (level " + std::to_string(*level) + ")";
        // The rows run from level 1 without a gap, so a row left out is caught where it is missing.
        if (*level != expected) {
            t.Fail(where,
                   "no row for level " + std::to_string(expected) + " (the rows go 1, 2, 3, ... in order)");
            return fail();
        }
        Level row;
        auto layout = t.Integer(j, where, "layout", 1, kMostLayouts);
        if (!layout) return fail();
        row.layout = static_cast<int32_t>(*layout);
        // A row without a theme leaves the field empty, which is different from theme 0.
        if (t.Has(j, "theme")) {
            auto theme = t.Integer(j, where, "theme", 0, kVolcanoTheme);
            if (!theme) return fail();
            // The bounds above still let 3 and 4 through, so they are turned away here.
            if (!HasLayouts(static_cast<int32_t>(*theme))) {
                t.Fail(where,
                       "\"theme\": theme " + std::to_string(*theme) + " has no layouts (0, 1, 2 or 5)");
                return fail();
            }
            row.theme = static_cast<int32_t>(*theme);
        }
        out.levels_.push_back(row);
    }
    if (!ReadRange(t, *afterwards, "afterwards", "layouts", 1, kMostLayouts, out.drawnLayouts_) ||
        !ReadRange(t, *afterwards, "afterwards", "themes", kForestTheme, kDesertTheme, out.drawnThemes_))
        return fail();
    return out;
}

// Level 1 is at index 0. Zero, negative numbers and levels past the last row give nothing.
std::optional<CampaignTable::Level> CampaignTable::FixedLevel(int32_t level) const {
    if (level < 1 || level > lastFixedLevel()) return std::nullopt;
    return levels_[static_cast<size_t>(level - 1)];
}

CampaignTable& CampaignTable::Of(engine::World& world) {
    return engine::TableOf<CampaignTable>(world, "every level draws its layout");
}
