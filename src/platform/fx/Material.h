// Materials: how a surface looks (main colour, emission colour, further named colours for the renderer's
// shaders). Assets named by path under the content folder's materials/ directory, as JSON:
//   {"shader": "Standard", "color": [1, 0.2, 0.2], "emission": "#000000", "colors": {"_HorizonColor": ...}}
// One loaded material is shared by every renderer that names it, until a renderer asks for its own copy.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

namespace engine {

class Material {
public:
    // The property names shaders use for the two standard colours.
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    std::string name;
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};
    Color emissionColor{0, 0, 0, 1};

    // A colour by property name: "_Color" and "_EmissionColor" are the two fields above; any other name
    // is kept by the material for the renderer.
    void SetColor(std::string_view property, Color c);
    // The colour of a property, or nothing when the material has none of that name.
    std::optional<Color> GetColor(std::string_view property) const;
    const std::map<std::string, Color, std::less<>>& extraColors() const { return extra_; }

    // Reads the JSON form above; the error text when it does not fit.
    static Status FromJson(const Json& j, Material& out, LoadContext& ctx);
    // The same form back.
    Json ToJson() const;

private:
    std::map<std::string, Color, std::less<>> extra_;
};
using MaterialPtr = std::shared_ptr<Material>;

// The materials of one world, loaded once per path.
class MaterialLibrary : public WorldService<MaterialLibrary> {
public:
    explicit MaterialLibrary(World& world) : world_(world) {}

    // The shared material for `path`, or nullptr with `error` set (no such file, or bad JSON).
    MaterialPtr Load(std::string_view path, std::string* error = nullptr);
    // The path a loaded material was named by; "" for one made another way (inline, or a copy).
    std::string PathOf(const Material* material) const;

private:
    World& world_;
    std::map<std::string, MaterialPtr, std::less<>> cache_;
};

// Scene data names a material by its path ("Materials/Dress3"), or writes one in place as an object.
template <>
struct FieldKindOf<MaterialPtr> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<MaterialPtr> {
    static Status Read(const Json& j, MaterialPtr& out, LoadContext& ctx);
    // Its path when it was loaded by one, else the material in place.
    static Json Write(const MaterialPtr& value, const WriteContext& ctx);
};

}  // namespace engine
