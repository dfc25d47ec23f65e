/*
 * Holds the process-wide table of component types and uses it to turn scene JSON into field
 * values, object references and calls by name, and to write such values back. Registration blocks
 * fill the table through TypeRegistry::Add and BaseEntry, and lookups follow each entry's `base`
 * pointer from a type to the types it is built on. While a file loads, the codecs read values and
 * LoadContext::ResolveObject turns references into objects, so the objects referred to must exist
 * by then. Calls by name run from Binding::Invoke, CallOperation or CallOperationOnObject into
 * TryCall, which finds the operation and converts the argument before the member runs. Readers
 * report failure as error text or false, while failed calls are logged.
 */
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

namespace {
// `types` owns the entries, and both maps and every TypeInfo::base hold plain pointers to them.
// Each entry is allocated on its own, so those pointers stay good when the vector grows. An entry
// made by BaseEntry is in `byType` but gets into `byName` only once Add runs for it.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use: registration blocks run while static objects of other source files are being
// initialised, in no fixed order, so a plain global might not exist yet.
Registry& GetRegistry() {
    static Registry r;
    return r;
}
}  // namespace

// The creator made by TypeBuilder calls this after constructing the component and before handing
// it out.
void SetComponentHooks(Component& c, unsigned hooks) {
    c.hooks_ = hooks;
}

Resources& LoadContext::resources() const {
    return world_.resources();
}

// Collects the transforms from the object up to its root, then joins the names in reverse. For
// Menu under Canvas the chain is Menu, Canvas and the result is "Canvas/Menu", the form
// FindBelowRoots splits again.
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

Json WriteContext::ObjectRef(const GameObject* object) const {
    if (!object || object->destroying()) return nullptr;
    return Json{{"scene", ScenePath(*object)}};
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float, and parsing that text as
    // a double gives the value to store: 0.1f becomes "0.1", then the double 0.1. One byte of the
    // buffer is held back because to_chars writes no terminator and strtod needs one.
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

// The names carry their article because callers put them straight after "got " in an error
// message.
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

// Falls back to the compiler's own name for the type, which may be hard to read. That also happens
// for a base that has been named but not registered yet, since Find hides it.
std::string TypeDisplayName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name;
    return type.name();
}

namespace {
// The object at "Root/Child/..." below one of `roots` (inactive objects included), or nullptr. A root is
// known by its entry in `names` when there is one.
GameObject* FindBelowRoots(const std::vector<GameObject*>& roots, std::string_view path,
                           const std::vector<std::string>& names = {}) {
    // Only the first part is matched against the roots; the rest goes to Transform::Find.
    // "Rig/Body" splits into "Rig" and "Body". Without a slash, `slash` is npos and `first` is the
    // whole path.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (size_t i = 0; i < roots.size(); ++i) {
        GameObject* r = roots[i];
        // `names` runs parallel to `roots` by index; a root past its end is matched by its current
        // name.
        if ((i < names.size() ? names[i] : r->name) != first || r->destroying()) continue;
        if (slash == std::string_view::npos) return r;
        // When this root has the right name but not the rest of the path, the loop goes on, so a
        // later root of the same name can still match.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}
}  // namespace

// The forms are tried in a fixed order: null, id, "path", "scene". An object with several of these
// keys is resolved by the first and the others are ignored. `out` is cleared at the start, so a
// failed lookup leaves nullptr and not the caller's old pointer.
bool LoadContext::ResolveObject(const Json& ref, GameObject*& out, std::string& error) const {
    out = nullptr;
    if (ref.is_null()) return true;
    // Both id forms, 3 and {"ref": 3}, end up here and share one lookup.
    const Json* idValue = nullptr;
    if (ref.is_number_integer()) idValue = &ref;
    if (ref.is_object() && ref.contains("ref")) idValue = &ref["ref"];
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

// An array must have exactly `count` numbers, but an object may name only some members, and the
// rest keep what `out` held: {"y": 2} read into (1, 1, 1) gives (1, 2, 1). Callers therefore pass
// in the values they want as defaults. Values are written as they are read, so an error can come
// after some of them have changed. `names` needs at least `count` characters, one per float.
std::optional<std::string> ReadFloats(const Json& j, float* out, size_t count, const char* names) {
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
        // The loop above only looks for known keys, so this pass is what reports a misspelt one
        // such as "yy".
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key().size() != 1 ||
                std::string_view(names, count).find(it.key()[0]) == std::string_view::npos) {
                return "unknown member '" + it.key() + "'";
            }
        }
        return std::nullopt;
    }
    return "expected " + std::to_string(count) + " numbers, got " + JsonTypeName(j);
}

std::optional<std::string> FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        // Alpha starts at 255, so the six-digit form gives an opaque colour.
        int parts[4] = {0, 0, 0, 255};
        // from_chars alone would take a sign ("#-1FFFF").
        if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        }
        // Seven characters make three pairs and nine make four. "#FF8000" is read as FF, 80, 00,
        // which gives 255, 128, 0.
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const char* b = s.data() + 1 + i * 2;
            auto [ptr, ec] = std::from_chars(b, b + 2, parts[i], 16);
            if (ec != std::errc() || ptr != b + 2) return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        }
        out = Color::FromRgb8(parts[0], parts[1], parts[2], parts[3]);
        return std::nullopt;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // With three numbers the fourth keeps its 1, so the colour is opaque. The numbers are not
        // clamped to 0..1.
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

// Integers are tested before other numbers so that 3 stays an int32_t, which ConvertArg can still
// turn into a bool or a float. An integer such as 3000000000, past the 32-bit range, becomes a
// float, which an Int operation refuses. Null, arrays, objects and numbers too large for a float
// come out as no argument.
OpArg ArgFromJson(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        return static_cast<float>(v);
    }
    if (float f = 0; j.is_number() && NumberToFloat(j, f)) return f;
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

Json ArgToJson(const OpArg& arg) {
    // The branches are chosen at compile time because std::monostate has no JSON form of its own.
    // Floats go through FloatToJson to keep their short decimal form.
    return std::visit(
        [](const auto& a) -> Json {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<A, float>) {
                return FloatToJson(a);
            } else {
                return a;
            }
        },
        arg);
}

// Checks the whole binding while loading, so that a wrong name shows up there and not at the first
// click. The target must already have its component, so bindings can be read only after the
// components they point at exist. The result is built in a local and moved to `out` at the end; on
// an error `out` keeps its old value.
std::optional<std::string> FieldCodec<Binding>::Read(const Json& j, Binding& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Binding{};
        return std::nullopt;
    }
    if (!j.is_object())
        return "expected a binding {\"target\", \"component\", \"op\"}, got " + JsonTypeName(j);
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
        // Compares the exact class of each component. A binding to a BoxCollider must name
        // "BoxCollider"; its base "Collider" would not match here, although operations inherited
        // from the base are found by FindOp.
        hasComponent = hasComponent || std::type_index(typeid(comp)) == info->type;
    }
    if (!hasComponent) return "target: object '" + target->name + "' has no " + b.component;
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        if (!a.is_null() && !a.is_boolean() && !a.is_number() && !a.is_string()) {
            return "arg: expected a boolean, a number or a string, got " + JsonTypeName(a);
        }
        // ArgFromJson would turn such a number into no argument without a word, so it has to be
        // caught first. Integers need no check, as they all lie within a float's range.
        if (float f = 0; a.is_number_float() && !NumberToFloat(a, f)) return "arg: number out of range";
        b.arg = ArgFromJson(a);
    }
    OpArg converted;
    // Only a trial: `converted` is dropped and the binding keeps the argument as written, so Write
    // gives back an enum value's name and not its index. TryCall converts it again on each call.
    if (!ConvertArg(b.arg, *op, converted)) return "the argument does not fit operation '" + b.op + "'";
    out = std::move(b);
    return std::nullopt;
}

Json FieldCodec<Binding>::Write(const Binding& value, const WriteContext& ctx) {
    // A binding whose target is gone (or that never had one) calls nothing: none.
    if (!value.target.get()) return nullptr;
    Json out{{"target", ctx.ObjectRef(value.target.get())}, {"component", value.component}, {"op", value.op}};
    if (!std::holds_alternative<std::monostate>(value.arg)) out["arg"] = ArgToJson(value.arg);
    return out;
}

// Finds the component by name at each call, so one added or removed after loading is taken into
// account. The result is also false when the operation is unknown or its argument does not fit.
bool Binding::Invoke() const {
    GameObject* obj = target.get();
    if (!obj) {
        Log::Warning("A binding to " + component + "." + op + " has lost its target");
        return false;
    }
    for (const auto& c : obj->components()) {
        // Returns straight after the first match. The operation may change the object's component
        // list, so the loop must not go on after it.
        if (c->typeName() == component) return CallOperation(*c, op, arg);
    }
    Log::Warning("'" + obj->name + "' has no " + component + " for " + op);
    return false;
}

// The result points into a `fields` vector, so it is good only until another field is added to
// that type.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f.name == n) return &f;
        }
    }
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& o : t->ops) {
            if (o.name == n) return &o;
        }
    }
    return nullptr;
}

// The chain is collected from this type upwards and walked backwards to put the base first. For a
// BoxCollider built on Collider that gives isTrigger, center, size.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->fields) out.push_back(&f);
    }
    return out;
}

// Compares addresses, which works because Add fills in the entry BaseEntry made instead of
// replacing it.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

// Registration order between source files is not fixed, so a derived type may name its base before
// the base's block has run. The entry made here has no name and `registered` false, which hides it
// from Find and All until Add completes it.
TypeInfo& TypeRegistry::BaseEntry(std::type_index type) {
    Registry& r = GetRegistry();
    if (auto it = r.byType.find(type); it != r.byType.end()) return *it->second;
    r.types.push_back(std::make_unique<TypeInfo>());
    TypeInfo* raw = r.types.back().get();
    raw->type = type;
    r.byType[type] = raw;
    return *raw;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    Registry& r = GetRegistry();
    if (auto it = r.byName.find(name); it != r.byName.end() && it->second->type != type) {
        // Two classes with one name (in different namespaces): scene data could reach only one of them.
        Log::Error("Two component types register as '" + name + "'; scene data uses the first");
    }
    TypeInfo* raw = nullptr;
    // A base that a type built on it named first already has its entry.
    if (auto it = r.byType.find(type); it != r.byType.end() && !it->second->registered) {
        raw = it->second;
    } else {
        // A type not seen before gets a new entry, and so does one that is registered a second
        // time.
        r.types.push_back(std::make_unique<TypeInfo>());
        raw = r.types.back().get();
    }
    raw->name = name;
    raw->type = type;
    raw->create = std::move(create);
    raw->registered = true;
    // emplace keeps an existing name, while the line after it overwrites. When two classes share a
    // name, the second can be found by its type but not by name.
    r.byName.emplace(name, raw);
    r.byType[type] = raw;
    return *raw;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : GetRegistry().types) {
        if (t->registered) out.push_back(t.get());
    }
    return out;
}

// Only logs: TypeBuilder::Field adds the field whatever is found here. It runs before the field is
// added.
void CheckFieldName(const TypeInfo& type, const std::string& field) {
    if (field == "type" || field == "enabled") {
        Log::Error(type.name + ": a field cannot be named '" + field +
                   "' (scene data uses it for the component)");
    }
    // Bases and the types built on them register in any order: look both ways.
    for (const auto& other : GetRegistry().types) {
        // Inherits sets `base` before a block adds its fields, so the link is there whichever side
        // registers first. If BoxCollider came first, a field of the same name added later by
        // Collider is caught through other->IsA(type). Types not related this way may share field
        // names.
        if (other.get() == &type || !(type.IsA(*other) || other->IsA(type))) continue;
        for (const auto& f : other->fields) {
            if (f.name == field) {
                Log::Error(type.name + ": field '" + field + "' is registered by " + other->name + " too");
            }
        }
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = GetRegistry();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = GetRegistry();
    auto it = r.byType.find(type);
    // An entry without `registered` is a base that was named by a derived type and has no name or
    // members yet, so it counts as unknown.
    return it == r.byType.end() || !it->second->registered ? nullptr : it->second;
}

// No argument becomes the kind's zero value: false, 0, 0.0 or an empty string. An integer also
// serves as a bool or a float, but a float is never cut down to an integer, nor is a bool taken as
// one. On failure `out` is left alone. The returns use the comma operator: they assign `out`, then
// return true.
bool ConvertArg(const OpArg& in, ArgKind kind, OpArg& out, std::span<const std::string_view> names) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (std::holds_alternative<std::monostate>(in)) return out = false, true;
            if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
            if (auto* i = std::get_if<int32_t>(&in)) return out = (*i != 0), true;
            return false;
        case ArgKind::Int:
            if (std::holds_alternative<std::monostate>(in)) return out = int32_t{0}, true;
            if (auto* i = std::get_if<int32_t>(&in)) return out = *i, true;
            if (auto* s = std::get_if<std::string>(&in)) {
                int32_t v = 0;
                auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
                // The whole text must be a number: "12" gives 12, while "12px" goes on to the
                // names.
                if (ec == std::errc() && p == s->data() + s->size()) return out = v, true;
                for (size_t k = 0; k < names.size(); ++k) {
                    // The index is the value, so a list of names must follow the enum's values
                    // from 0 without gaps. With the names "idle", "play", the text "play" gives 1.
                    if (names[k] == *s) return out = static_cast<int32_t>(k), true;
                }
                return false;
            }
            return false;
        case ArgKind::Float:
            if (std::holds_alternative<std::monostate>(in)) return out = 0.0f, true;
            if (auto* f = std::get_if<float>(&in)) return out = *f, true;
            if (auto* i = std::get_if<int32_t>(&in)) return out = static_cast<float>(*i), true;
            return false;
        case ArgKind::String:
            if (std::holds_alternative<std::monostate>(in)) return out = std::string(), true;
            if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
    }
    return false;
}

namespace {
// Keeps a missing operation apart from an argument that does not fit: TryCall has already logged
// the second, so callers warn only about the first.
enum class CallResult { Ran, NoSuchOperation, ArgumentDoesNotFit };

CallResult TryCall(Component& component, std::string_view op, const OpArg& arg) {
    const TypeInfo* info = TypeRegistry::Find(typeid(component));
    const OpInfo* fn = info ? info->FindOp(op) : nullptr;
    if (!fn) return CallResult::NoSuchOperation;
    OpArg converted;
    // Must come before the call: the wrappers TypeBuilder makes use std::get for their exact type,
    // which throws if the variant holds another one.
    if (!ConvertArg(arg, *fn, converted)) {
        Log::Warning(info->name + "." + std::string(op) + ": the argument does not fit");
        return CallResult::ArgumentDoesNotFit;
    }
    GameCallScope guard(component.world());
    fn->call(component, converted);
    return CallResult::Ran;
}

std::string TypeNames(const GameObject& object) {
    std::string names;
    for (const auto& c : object.components()) {
        std::string_view n = c->typeName();
        // A component whose type is not registered has an empty name and is left out of the list.
        if (n.empty()) continue;
        if (!names.empty()) names += ", ";
        names += n;
    }
    return names.empty() ? std::string("no registered component") : names;
}

// A misspelt operation name would otherwise do nothing and say nothing.
void WarnNoOperation(GameObject& object, const std::string& types, std::string_view op) {
    // The check takes only the object and the operation's name. A warning given for one component
    // therefore also silences later ones for the same operation elsewhere on that object,
    // whichever of the two call functions asks.
    if (!object.world().FirstWarning(object, op)) return;
    std::string text = "No operation '";
    text.append(op).append("' on '").append(object.name).append("' (").append(types).append(")");
    Log::Warning(text);
}
}  // namespace

bool CallOperation(Component& component, std::string_view op, const OpArg& arg) {
    CallResult r = TryCall(component, op, arg);
    if (r == CallResult::NoSuchOperation) {
        std::string_view type = component.typeName();
        WarnNoOperation(component.gameObject(),
                        type.empty() ? "an unregistered component" : std::string(type), op);
    }
    return r == CallResult::Ran;
}

int CallOperationOnObject(GameObject& object, std::string_view op, const OpArg& arg, bool quietIfNone) {
    int count = 0;
    bool found = false;
    // Index loop: an operation may add components to its object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        // Tested before each call because the previous operation may have destroyed the object;
        // its remaining components are then not called.
        if (object.destroying()) break;
        CallResult r = TryCall(c, op, arg);
        // A component that has the operation but refuses the argument still counts as found. The
        // function can thus return 0 without the "No operation" warning, TryCall having logged the
        // real reason.
        found = found || r != CallResult::NoSuchOperation;
        if (r == CallResult::Ran) ++count;
    }
    if (!found && !quietIfNone && !object.destroying()) WarnNoOperation(object, TypeNames(object), op);
    return count;
}

}  // namespace engine
