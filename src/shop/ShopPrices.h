// The shop's prices (data/tables/shop.json, read once a run, at start-up): coins by kind ("Hat", "Kick",
// "Victory", "Dress", "Short") and by the item's number. Each item button takes its price from here
// when it wakes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/World.h"

class ShopPrices : public engine::WorldSystem {
public:
    static constexpr int32_t kLeastPrice = 1;
    static constexpr int32_t kMostPrice = 1000000;
    static constexpr std::string_view kKinds[] = {"Hat", "Kick", "Victory", "Dress", "Short"};

    // Read from the world's content folder at the first call; a table that fails logs its error once.
    static ShopPrices& Of(engine::World& world);
    // <contentDir>/tables/shop.json; on a fault error() names the file, the row and the field, and the
    // table has no prices.
    static ShopPrices Read(const std::filesystem::path& contentDir);

    std::optional<int32_t> PriceOf(std::string_view kind, int32_t number) const;
    const std::string& error() const { return error_; }

private:
    std::map<std::pair<std::string, int32_t>, int32_t, std::less<>> prices_;
    std::string error_;
};

// The price a button of `kind` and `number` charges: the table's, or (with an error line)
// the one it has when the table has none for it.
int32_t ShopPriceFor(engine::World& world, std::string_view kind, int32_t number, int32_t fallback);
