/*
 * Turns materials into JSON and back, and caches those loaded from files. A material field holds
 * null, an inline object or a path: an object becomes a material of its own, while a path goes to
 * the world's MaterialLibrary, which gives every user of that path the same shared material.
 * Writing asks the library for a path first and spells the material out when there is none. An
 * empty Status means success; errors are text that gains the key or file name on its way up.
 */
#include "platform/fx/Material.h"

#include "platform/fx/AssetFile.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

void Material::SetColor(std::string_view property, Color c) {
    // The two colours with fields of their own are tested first, so this method never puts them in
    // extra_, where ToJson would write them a second time.
    if (property == kColor) {
        color = c;
    } else if (property == kEmissionColor) {
        emissionColor = c;
    } else if (auto it = extra_.find(property); it != extra_.end()) {
        it->second = c;
    } else {
        extra_.emplace(std::string(property), c);
    }
}

std::optional<Color> Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (property == kEmissionColor) return emissionColor;
    if (auto it = extra_.find(property); it != extra_.end()) return it->second;
    // A colour nobody has set gives nothing, so callers can tell it from black.
    return std::nullopt;
}

Status Material::FromJson(const Json& j, Material& out, LoadContext& ctx) {
    // Members are stored as they are read, so a failure leaves `out` half filled; the callers
    // below pass a new material and drop it on error. Absent members keep the values `out` came
    // with.
    if (!j.is_object()) return "expected a material object, got " + JsonTypeName(j);
    auto readColor = [&](const Json& v, Color& c) { return FieldCodec<Color>::Read(v, c, ctx); };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name" || key == "shader") {
            if (!v.is_string()) return key + ": expected a string";
            (key == "name" ? out.name : out.shader) = v.get<std::string>();
        } else if (key == "color" || key == "emission") {
            if (auto err = readColor(v, key == "color" ? out.color : out.emissionColor))
                return key + ": " + *err;
        } else if (key == "colors") {
            if (!v.is_object()) return "colors: expected an object of named colours";
            for (auto c = v.begin(); c != v.end(); ++c) {
                Color value;
                if (auto err = readColor(c.value(), value)) return "colors." + c.key() + ": " + *err;
                out.SetColor(c.key(), value);
            }
        } else {
            // An unknown member is an error, so a misspelt key does not pass unnoticed.
            return "unknown member '" + key + "'";
        }
    }
    return std::nullopt;
}

Json Material::ToJson() const {
    // Four floats are read starting at r, so Color must keep its channels side by side and in
    // order.
    Json j{{"shader", shader},
           {"color", FloatsToJson(&color.r, 4)},
           {"emission", FloatsToJson(&emissionColor.r, 4)}};
    if (!name.empty()) j["name"] = name;
    if (!extra_.empty()) {
        Json colors = Json::object();
        for (const auto& [key, c] : extra_) colors[key] = FloatsToJson(&c.r, 4);
        j["colors"] = std::move(colors);
    }
    return j;
}

std::string MaterialLibrary::PathOf(const Material* material) const {
    for (const auto& [path, m] : cache_) {
        // Compares addresses, not contents: an equal copy of a cached material has no path.
        if (m.get() == material) return path;
    }
    return {};
}

MaterialPtr MaterialLibrary::Load(std::string_view path, std::string* error) {
    // The key is the path as given, so "wood" and "wood.json" can load one file as two separate
    // materials. Failures are not cached, and the next call tries the file again.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = FindAssetFile(world_.contentDir() / "materials", path, {".json"});
    if (!file) {
        if (error) *error = "material '" + std::string(path) + "' not found";
        return nullptr;
    }
    Json j;
    std::string readError;
    if (!ReadJsonFile(*file, j, readError)) {
        if (error) *error = readError;
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // The file's stem is the default name, set before parsing so that a "name" member can replace
    // it.
    m->name = file->stem().string();
    LoadContext ctx(world_, file->string());
    if (auto err = Material::FromJson(j, *m, ctx)) {
        if (error) *error = file->string() + ": " + *err;
        return nullptr;
    }
    cache_.emplace(std::string(path), m);
    return m;
}

Status FieldCodec<MaterialPtr>::Read(const Json& j, MaterialPtr& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (j.is_object()) {
        // Each inline object makes a new material, shared with no other field, and `out` changes
        // only once parsing has succeeded.
        auto m = std::make_shared<Material>();
        if (auto err = Material::FromJson(j, *m, ctx)) return err;
        out = std::move(m);
        return std::nullopt;
    }
    if (!j.is_string()) return "expected a material path or object, got " + JsonTypeName(j);
    std::string error;
    MaterialPtr m = MaterialLibrary::Of(ctx.world()).Load(j.get<std::string>(), &error);
    if (!m) return error;
    out = std::move(m);
    return std::nullopt;
}

Json FieldCodec<MaterialPtr>::Write(const MaterialPtr& value, const WriteContext& ctx) {
    if (!value) return nullptr;
    // GetSystem is used here and not Of, so writing never creates a library; without one, the
    // material is written out in full.
    const MaterialLibrary* library = ctx.world().GetSystem<MaterialLibrary>();
    std::string path = library ? library->PathOf(value.get()) : std::string();
    return path.empty() ? value->ToJson() : Json(path);
}

}  // namespace engine
