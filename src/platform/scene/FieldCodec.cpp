/*
 * Converts between JSON and engine values: object references, floats, colours and bindings.
 * Reading resolves references through LoadContext, by id or path within the file or by path in the
 * scene; writing goes through WriteContext, which emits scene paths. A Read returns nullopt on
 * success and an error text otherwise. The colour and binding readers assign `out` only once
 * everything has been checked, while ReadFloats writes as it goes.
 */
#include "platform/scene/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

Resources& LoadContext::resources() const {
    return world_.resources();
}

// Collects the chain from the object up to its root, then joins the names in reverse, as in
// "Canvas/Panel/Button". Names are not escaped and siblings may share one, so a path identifies an
// object only where names are distinct and hold no '/'.
std::string ScenePath(const GameObject& object) {
    std::vector<const Transform*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->gameObject().name;
    }
    return path;
}

// No object and an object being destroyed are both written as null, which ResolveObject reads back
// as a valid empty reference.
Json WriteContext::ObjectRef(const GameObject* object) const {
    if (!object || object->destroying()) return nullptr;
    return Json{{"scene", ScenePath(*object)}};
}

// Goes through the shortest decimal text that reads back as the same float, so 0.1f is written as
// 0.1 and not as 0.10000000149011612. NaN and infinity become null, as JSON has no numbers for
// them.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buf[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

Json FloatsToJson(const float* values, size_t count) {
    Json out = Json::array();
    for (size_t i = 0; i < count; ++i) out.push_back(FloatToJson(values[i]));
    return out;
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

namespace {
// The object at "Root/Child/..." below one of `roots` (inactive objects included), or nullptr. A root is
// known by its entry in `names` when there is one.
GameObject* FindBelowRoots(const std::vector<GameObject*>& roots, std::string_view path,
                           const std::vector<std::string>& names = {}) {
    size_t slash = path.find('/');
    // Without a slash the count is npos, so `first` is the whole path.
    std::string_view first = path.substr(0, slash);
    for (size_t i = 0; i < roots.size(); ++i) {
        GameObject* r = roots[i];
        // `names` runs parallel to `roots`; a root beyond its end goes by its own name.
        if ((i < names.size() ? names[i] : r->name) != first || r->destroying()) continue;
        if (slash == std::string_view::npos) return r;
        // A root that matches but lacks the rest of the path does not end the search, so another
        // root of the same name gets its turn.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}
}  // namespace

// Null succeeds with `out` null, so a caller that needs an object must test for that itself, as
// the binding reader does. On failure `out` is null and `error` holds the text.
bool LoadContext::ResolveObject(const Json& ref, GameObject*& out, std::string& error) const {
    out = nullptr;
    if (ref.is_null()) return true;
    const Json* idValue = nullptr;
    if (ref.is_number_integer()) idValue = &ref;
    if (ref.is_object() && ref.contains("ref")) idValue = &ref["ref"];
    // The id is tried first, so an object holding both "ref" and "path" is resolved by "ref"
    // alone.
    if (idValue) {
        if (!idValue->is_number_integer()) {
            error = "a reference id must be an integer";
            return false;
        }
        auto it = ids.find(idValue->get<int64_t>());
        if (it == ids.end()) {
            error = "no object with id " + idValue->dump() + " in this file";
            return false;
        }
        out = it->second;
        return true;
    }
    if (ref.is_object() && ref.contains("path") && ref["path"].is_string()) {
        std::string path = ref["path"].get<std::string>();
        out = FindBelowRoots(roots, path, rootNames);
        if (!out) {
            error = "no object at path \"" + path + "\" in this file";
            return false;
        }
        return true;
    }
    if (ref.is_object() && ref.contains("scene") && ref["scene"].is_string()) {
        std::string path = ref["scene"].get<std::string>();
        if (sceneRoots) {
            // The scene being built is not live yet, and the one it replaces is about to go: look in the
            // new scene, then among the objects that survive the load.
            out = FindBelowRoots(*sceneRoots, path);
            // Searched only when the new scene has no match, so a new object wins over a surviving
            // one at the same path.
            if (!out) {
                std::vector<GameObject*> kept;
                for (Transform* r : world_.rootTransforms()) {
                    if (r->gameObject().persistent()) kept.push_back(&r->gameObject());
                }
                out = FindBelowRoots(kept, path);
            }
        } else {
            out = world_.FindByPath(path);
        }
        if (!out) {
            error = "no object at path \"" + path + "\" in the scene";
            return false;
        }
        return true;
    }
    error = "expected a reference (an id, {\"ref\": id}, {\"path\": ...} or {\"scene\": ...}), got " +
            JsonTypeName(ref);
    return false;
}

// Takes an array of exactly `count` numbers, or an object keyed by single letters of `names`,
// which must hold at least `count` characters. With names "xyz", {"y": 2} sets out[1] and leaves
// the others as they were, so the caller fills `out` with defaults first. After an error, `out`
// may already be partly changed.
Status ReadFloats(const Json& j, float* out, size_t count, const char* names) {
    if (j.is_array()) {
        if (j.size() != count) return "expected " + std::to_string(count) + " numbers";
        for (size_t i = 0; i < count; ++i) {
            if (!j[i].is_number()) return "expected " + std::to_string(count) + " numbers";
            if (!NumberToFloat(j[i], out[i])) return "number out of range";
        }
        return std::nullopt;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < count; ++i) {
            std::string key(1, names[i]);
            if (j.contains(key)) {
                if (!j[key].is_number()) return "member '" + key + "' must be a number";
                if (!NumberToFloat(j[key], out[i])) return "member '" + key + "' is out of range";
            }
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The size test comes first, so a longer key such as "xy" is not accepted on its first
            // letter.
            if (it.key().size() != 1 ||
                std::string_view(names, count).find(it.key()[0]) == std::string_view::npos) {
                return "unknown member '" + it.key() + "'";
            }
        }
        return std::nullopt;
    }
    return "expected " + std::to_string(count) + " numbers, got " + JsonTypeName(j);
}

Status FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        // Alpha starts at 255, so "#FF8000" gives 255, 128, 0 and 255.
        int parts[4] = {0, 0, 0, 255};
        // from_chars alone would take a sign ("#-1FFFF").
        if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        }
        // Seven characters make 3 pairs and nine make 4; pair i starts at 1 + 2 * i, past the '#'.
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const char* b = s.data() + 1 + i * 2;
            auto [ptr, ec] = std::from_chars(b, b + 2, parts[i], 16);
            if (ec != std::errc() || ptr != b + 2) return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        }
        out = Color::FromRgb8(parts[0], parts[1], parts[2], parts[3]);
        return std::nullopt;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // A three-number array keeps the alpha of 1 set here; the numbers are passed on without
        // clamping.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected 3 or 4 numbers";
            if (!NumberToFloat(j[i], v[i])) return "number out of range";
        }
        out = {v[0], v[1], v[2], v[3]};
        return std::nullopt;
    }
    return "expected a colour ([r, g, b, a] or \"#RRGGBB\"), got " + JsonTypeName(j);
}
// Checks the names and the argument against the type registry while loading, so a misspelt
// operation is reported with the file and not when the binding is first invoked. The target must
// already carry its component when this runs. Null gives an empty binding.
Status FieldCodec<Binding>::Read(const Json& j, Binding& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Binding{};
        return std::nullopt;
    }
    if (!j.is_object())
        return "expected a binding {\"target\", \"component\", \"op\"}, got " + JsonTypeName(j);
    // Unknown members are refused before required ones are looked for, so a misspelt "taget" is
    // named in the error instead of "target" being reported as absent.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg") {
            return "unknown binding member '" + it.key() + "'";
        }
    }
    if (!j.contains("target") || !j.contains("component") || !j.contains("op")) {
        return "a binding needs \"target\", \"component\" and \"op\"";
    }
    GameObject* target = nullptr;
    std::string err;
    if (!ctx.ResolveObject(j["target"], target, err)) return "target: " + err;
    // Reached by an explicit null target, which ResolveObject accepts.
    if (!target) return "target: a binding needs a target object";
    if (!j["component"].is_string() || !j["op"].is_string()) return "component and op must be strings";
    Binding b;
    b.target = Ref<GameObject>(target);
    b.component = j["component"].get<std::string>();
    b.op = j["op"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(b.component);
    if (!info) return "unknown component type '" + b.component + "'";
    const OpInfo* op = info->FindOp(b.op);
    if (!op) return "component type '" + b.component + "' has no operation '" + b.op + "'";
    bool hasComponent = false;
    for (const auto& c : target->components()) {
        const Component& comp = *c;
        // Compares the exact runtime type, so a component of a class derived from the named one
        // does not match.
        hasComponent = hasComponent || std::type_index(typeid(comp)) == info->type;
    }
    if (!hasComponent) return "target: object '" + target->name + "' has no " + b.component;
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        if (!a.is_null() && !a.is_boolean() && !a.is_number() && !a.is_string()) {
            return "arg: expected a boolean, a number or a string, got " + JsonTypeName(a);
        }
        // `f` is thrown away; only the range check counts, and it is made for numbers stored as
        // floating point.
        if (float f = 0; a.is_number_float() && !NumberToFloat(a, f)) return "arg: number out of range";
        b.arg = ArgFromJson(a);
    }
    OpArg converted;
    // The conversion is only a test: `converted` is dropped and the binding keeps the argument as
    // it was written. Without "arg" the default value goes through the same test.
    if (!ConvertArg(b.arg, *op, converted)) return "the argument does not fit operation '" + b.op + "'";
    out = std::move(b);
    return std::nullopt;
}

Json FieldCodec<Binding>::Write(const Binding& value, const WriteContext& ctx) {
    // A binding whose target is gone (or that never had one) calls nothing: none.
    if (!value.target.get()) return nullptr;
    Json out{{"target", ctx.ObjectRef(value.target.get())}, {"component", value.component}, {"op", value.op}};
    // An empty argument is left out, and Read then leaves `arg` at its default, so the binding
    // survives the round trip.
    if (!std::holds_alternative<std::monostate>(value.arg)) out["arg"] = ArgToJson(value.arg);
    return out;
}

}  // namespace engine
