/*
 * Loads mission records from JSON and translates record fields to and from scene data. A field
 * that holds a path goes through MissionRecords::Load, whose cache gives every user of that path
 * the same object; a field that holds an object gets a private record. Writing reverses this by
 * looking the pointer up in the cache.
 */
#include "economy/MissionDatacard.h"

#include "platform/fx/AssetFile.h"
#include "platform/scene/SceneLoader.h"

void MissionDatacard::Describe(engine::StructFields<MissionDatacard>& type) {
    GOBBLE_FIELD(M_Name);
    GOBBLE_FIELD(M_Limit);
    GOBBLE_FIELD(M_ClaimTime);
    GOBBLE_FIELD(M_Bool);
}

MissionDatacardPtr MissionRecords::Load(std::string_view path, std::string* error) {
    // The cache key is the path text as given, so two spellings of one file would give two
    // separate records.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = engine::FindAssetFile(world_.contentDir() / "missions", path, {".json"});
    if (!file) {
        if (error) *error = "mission record '" + std::string(path) + "' not found";
        return nullptr;
    }
    engine::Json j;
    std::string readError;
    if (!engine::ReadJsonFile(*file, j, readError)) {
        if (error) *error = readError;
        return nullptr;
    }
    auto record = std::make_shared<MissionDatacard>();
    engine::LoadContext ctx(world_, file->string());
    if (auto err = engine::FieldCodec<MissionDatacard>::Read(j, *record, ctx)) {
        if (error) *error = file->string() + ": " + *err;
        return nullptr;
    }
    // Stored only after a complete read, so a failed load leaves nothing behind and the next
    // request tries the file again.
    cache_.emplace(std::string(path), record);
    return record;
}

// A null clears the field; on any error `out` keeps what it held.
engine::Status engine::FieldCodec<MissionDatacardPtr>::Read(const Json& j, MissionDatacardPtr& out,
                                                            LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (j.is_object()) {
        auto record = std::make_shared<MissionDatacard>();
        if (auto err = FieldCodec<MissionDatacard>::Read(j, *record, ctx)) return err;
        out = std::move(record);
        return std::nullopt;
    }
    if (!j.is_string()) return "expected a mission record path or object, got " + JsonTypeName(j);
    std::string error;
    MissionDatacardPtr record = MissionRecords::Of(ctx.world()).Load(j.get<std::string>(), &error);
    if (!record) return error;
    out = std::move(record);
    return std::nullopt;
}

engine::Json engine::FieldCodec<MissionDatacardPtr>::Write(const MissionDatacardPtr& value,
                                                           const WriteContext& ctx) {
    if (!value) return nullptr;
    const MissionRecords* records = ctx.world().GetSystem<MissionRecords>();
    std::string path = records ? records->PathOf(value.get()) : std::string();
    return path.empty() ? FieldCodec<MissionDatacard>::Write(*value, ctx) : Json(path);
}

// Compares pointers, not contents: a record written in place has no path even if it equals a
// loaded one, and Write then puts out its fields.
std::string MissionRecords::PathOf(const MissionDatacard* record) const {
    for (const auto& [path, r] : cache_) {
        if (r.get() == record) return path;
    }
    return {};
}
