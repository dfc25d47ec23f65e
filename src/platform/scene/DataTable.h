// A table of game data in the content folder (data/tables/<name>.json), read once and checked field by
// field: the first fault found becomes one error line naming the file, the row and the field
// (".../tables/prices.json: row 3 (item 5): \"price\": 0 is not above 0").
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {

class DataTable {
public:
    // Reads <contentDir>/tables/<name>.json; a file that is missing or cannot be parsed fails at once.
    DataTable(const std::filesystem::path& contentDir, std::string_view name);

    bool ok() const { return error_.empty(); }
    // The first fault, or "".
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }
    const Json& json() const { return root_; }

    // Records a fault at `where` (a row, or "" for the file as a whole); only the first one is kept.
    void Fail(std::string_view where, std::string_view what);

    // A member of `object` of the wanted kind, or nullptr (with the fault recorded) when it is missing or
    // of another kind. `where` names the row for the error.
    const Json* Object(const Json& object, std::string_view where, std::string_view field);
    const Json* Array(const Json& object, std::string_view where, std::string_view field);
    std::optional<double> Number(const Json& object, std::string_view where, std::string_view field);
    // A number above 0.
    std::optional<double> Positive(const Json& object, std::string_view where, std::string_view field);
    // A whole number from `least` to `most`.
    std::optional<int64_t> Integer(const Json& object, std::string_view where, std::string_view field,
                                   int64_t least, int64_t most);
    std::optional<bool> Bool(const Json& object, std::string_view where, std::string_view field);
    std::optional<std::string> String(const Json& object, std::string_view where, std::string_view field);
    bool Has(const Json& object, std::string_view field) const;

    // A list of level numbers ("levels": [3, 4, "21-99"]): each entry a whole number or an inclusive range
    // "a-b", every number from `least` to `most`.
    std::optional<std::vector<int32_t>> Levels(const Json& object, std::string_view where,
                                               std::string_view field, int32_t least, int32_t most);

private:
    const Json* Member(const Json& object, std::string_view where, std::string_view field);

    std::string file_;
    std::string error_;
    Json root_;
};

// The world's copy of a table system T (with `static T Read(contentDir)` and `error()`), read from the
// world's content folder at the first call; a table that fails logs its error once, followed by
// `otherwise` (what the game does without it).
template <class T>
T& TableOf(World& world, std::string_view otherwise) {
    if (T* t = world.GetSystem<T>()) return *t;
    T read = T::Read(world.contentDir());
    if (!read.error().empty()) Log::Error(read.error() + "; " + std::string(otherwise));
    return world.AddSystem(std::make_unique<T>(std::move(read)));
}

}  // namespace engine
