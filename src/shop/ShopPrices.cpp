/*
 * Loads the shop's price table, checks it strictly and answers price lookups from a map keyed by
 * kind and number. Read either returns a complete table or one with an error and no prices.
 * ShopPriceFor is the lookup the buttons use, and it falls back to the caller's own price when the
 * table cannot answer.
 */
#include "shop/ShopPrices.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/scene/DataTable.h"

ShopPrices ShopPrices::Read(const std::filesystem::path& contentDir) {
    ShopPrices out;
    engine::DataTable t(contentDir, "shop");
    // Drops the rows read so far along with recording the error, so a half-read table never
    // supplies some prices and not others.
    auto fail = [&]() {
        out.error_ = t.error();
        out.prices_.clear();
        return out;
    };
    if (!t.ok()) return fail();
    const engine::Json* kinds = t.Object(t.json(), "", "kinds");
    if (!kinds) return fail();
    // This pass is needed because the loop below visits the names in kKinds alone: a misspelled
    // kind would otherwise be skipped without a word.
    for (const auto& [name, rows] : kinds->items()) {
        bool known = false;
        for (std::string_view k : kKinds) known = known || k == name;
        if (!known) {
            t.Fail("\"kinds\"", "unknown kind \"" + name + "\" (Hat, Kick, Victory, Dress or Short)");
            return fail();
        }
    }
    for (std::string_view kind : kKinds) {
        const engine::Json* rows = t.Array(*kinds, "\"kinds\"", kind);
        if (!rows) return fail();
        for (size_t i = 0; i < rows->size(); ++i) {
            const engine::Json& j = (*rows)[i];
            // Rows are counted from 1 in messages, so index 0 of Hat reads "Hat row 1", and "Hat
            // row 1 (number 4)" once its number is known.
            std::string where = std::string(kind) + " row " + std::to_string(i + 1);
            auto number = t.Integer(j, where, "number", 0, 1000);
            if (!number) return fail();
            where += " (number " + std::to_string(*number) + ")";
            auto price = t.Integer(j, where, "price", kLeastPrice, kMostPrice);
            if (!price) return fail();
            auto key = std::make_pair(std::string(kind), static_cast<int32_t>(*number));
            // emplace leaves an existing key untouched and reports false, so a second row for the
            // same kind and number fails the whole table instead of replacing the first price. The
            // same number under two kinds is fine.
            if (!out.prices_.emplace(std::move(key), static_cast<int32_t>(*price)).second) {
                t.Fail(where, "number " + std::to_string(*number) + " has a price already");
                return fail();
            }
        }
    }
    return out;
}

std::optional<int32_t> ShopPrices::PriceOf(std::string_view kind, int32_t number) const {
    // A missing pair gives nullopt, not 0, so callers can tell "no price" from a price.
    auto it = prices_.find(std::make_pair(std::string(kind), number));
    if (it == prices_.end()) return std::nullopt;
    return it->second;
}

ShopPrices& ShopPrices::Of(engine::World& world) {
    return engine::TableOf<ShopPrices>(world, "the shop's items keep the prices they have");
}

int32_t ShopPriceFor(engine::World& world, std::string_view kind, int32_t number, int32_t fallback) {
    const ShopPrices& prices = ShopPrices::Of(world);
    if (std::optional<int32_t> price = prices.PriceOf(kind, number)) return *price;
    // An empty error means the table was read, so the gap is this item's own. After a failed read
    // each lookup would miss, and one line per button would bury the real error.
    if (prices.error().empty()) {
        engine::Log::Error("ShopPrices: shop.json has no price for " + std::string(kind) + " number " +
                           std::to_string(number) + "; it keeps " + std::to_string(fallback));
    }
    return fallback;
}
