// Reflection for scene data: every component type registers, next to its class, its name, its fields
// (read from JSON scene files and templates) and its operations callable by name (UI bindings, animation
// events, delayed calls, native messages).
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

using Json = nlohmann::json;
class World;
class Resources;

// The one argument an operation called by name may take.
using OpArg = std::variant<std::monostate, bool, int32_t, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };

// Resolves references while one scene file or template is being built.
class LoadContext {
public:
    LoadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}
    World& world() const { return world_; }
    Resources& resources() const;
    const std::string& file() const { return file_; }

    // A reference: null, an id (3 or {"ref": 3}), a path from this file's roots ({"path": "Rig/Body"})
    // or a path in the live scene ({"scene": "Canvas/Menu"}, for templates that point into the scene).
    // Returns false with `error` set when the reference does not resolve; `out` is nullptr for null.
    bool ResolveObject(const Json& ref, GameObject*& out, std::string& error) const;

    std::unordered_map<int64_t, GameObject*> ids;
    std::vector<GameObject*> roots;
    // The roots' names as this file writes them, when a copy has been renamed by the entry that includes
    // it (empty: their names now).
    std::vector<std::string> rootNames;
    int depth = 0;
    // Where {"scene": path} looks. Null: the live scene (a copy made while the game runs). While a scene
    // file is built it points at that new scene's roots; objects kept across loads are searched after them.
    const std::vector<GameObject*>* sceneRoots = nullptr;

private:
    World& world_;
    std::string file_;
};

std::string JsonTypeName(const Json& j);

// How a field type reads from JSON. Specialised below for every supported type.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::optional<std::string> Read(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) return "expected true or false, got " + JsonTypeName(j);
        out = j.get<bool>();
        return std::nullopt;
    }
};

template <>
struct FieldCodec<int32_t> {
    static std::optional<std::string> Read(const Json& j, int32_t& out, LoadContext&) {
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (j.is_number_unsigned() && j.get<uint64_t>() > INT32_MAX) return "integer out of 32-bit range";
            if (v < INT32_MIN || v > INT32_MAX) return "integer out of 32-bit range";
            out = static_cast<int32_t>(v);
            return std::nullopt;
        }
        return "expected an integer, got " + JsonTypeName(j);
    }
};

// A JSON number as a float; false when it is too large for one.
inline bool NumberToFloat(const Json& j, float& out) {
    double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(d);
    return true;
}

template <>
struct FieldCodec<float> {
    static std::optional<std::string> Read(const Json& j, float& out, LoadContext&) {
        if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
        if (!NumberToFloat(j, out)) return "number out of range";
        return std::nullopt;
    }
};

template <>
struct FieldCodec<double> {
    static std::optional<std::string> Read(const Json& j, double& out, LoadContext&) {
        if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
        out = j.get<double>();
        return std::nullopt;
    }
};

template <>
struct FieldCodec<std::string> {
    static std::optional<std::string> Read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
        out = j.get<std::string>();
        return std::nullopt;
    }
};

std::optional<std::string> ReadFloats(const Json& j, float* out, size_t count, const char* names);

template <>
struct FieldCodec<Vec2> {
    static std::optional<std::string> Read(const Json& j, Vec2& out, LoadContext&) {
        return ReadFloats(j, &out.x, 2, "xy");
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::optional<std::string> Read(const Json& j, Vec3& out, LoadContext&) {
        return ReadFloats(j, &out.x, 3, "xyz");
    }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat> {
    static std::optional<std::string> Read(const Json& j, Quat& out, LoadContext&) {
        Vec3 e{};
        if (auto err = ReadFloats(j, &e.x, 3, "xyz")) return err;
        out = math::FromEuler(e);
        return std::nullopt;
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static std::optional<std::string> Read(const Json& j, Color& out, LoadContext&);
};

// Names for an enum's values in scene data; without names, enums are read as integers.
template <class E>
struct EnumNames {
    static constexpr std::array<std::string_view, 0> names{};
};

// A mirrored value is read as the plain value, then assigned (which tells its mirrors).
template <class T, class Owner>
struct FieldCodec<Mirrored<T, Owner>> {
    static std::optional<std::string> Read(const Json& j, Mirrored<T, Owner>& out, LoadContext& ctx) {
        T value = out.get();
        if (auto err = FieldCodec<T>::Read(j, value, ctx)) return err;
        out = value;
        return std::nullopt;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::optional<std::string> Read(const Json& j, E& out, LoadContext&) {
        if (j.is_number_integer()) {
            // A named enum takes the index of one of its names; others any value of their underlying type.
            using U = std::underlying_type_t<E>;
            const auto& names = EnumNames<E>::names;
            bool fits = false;
            U value{};
            if (j.is_number_unsigned()) {
                uint64_t v = j.get<uint64_t>();
                fits = names.empty() ? std::in_range<U>(v) : v < names.size();
                if (fits) value = static_cast<U>(v);
            } else {
                int64_t v = j.get<int64_t>();
                fits =
                    names.empty() ? std::in_range<U>(v) : v >= 0 && static_cast<uint64_t>(v) < names.size();
                if (fits) value = static_cast<U>(v);
            }
            if (!fits) return "value " + j.dump() + " is out of range";
            out = static_cast<E>(value);
            return std::nullopt;
        }
        if (j.is_string()) {
            const auto& names = EnumNames<E>::names;
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == j.get<std::string>()) {
                    out = static_cast<E>(i);
                    return std::nullopt;
                }
            }
            return "unknown value \"" + j.get<std::string>() + "\"";
        }
        return "expected an integer or a name, got " + JsonTypeName(j);
    }
};

std::string TypeDisplayName(std::type_index type);

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::optional<std::string> Read(const Json& j, Ref<GameObject>& out, LoadContext& ctx) {
        GameObject* obj = nullptr;
        std::string err;
        if (!ctx.ResolveObject(j, obj, err)) return err;
        out = Ref<GameObject>(obj);
        return std::nullopt;
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::optional<std::string> Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        GameObject* obj = nullptr;
        std::string err;
        if (!ctx.ResolveObject(j, obj, err)) return err;
        if (!obj) {
            out.reset();
            return std::nullopt;
        }
        T* c = obj->GetComponent<T>();
        if (!c) return "object '" + obj->name + "' has no " + TypeDisplayName(typeid(T));
        out = Ref<T>(c);
        return std::nullopt;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::optional<std::string> Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return "expected an array, got " + JsonTypeName(j);
        std::vector<T> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Read into a plain T: std::vector<bool> hands out proxies, not bool&.
            T item{};
            if (auto err = FieldCodec<T>::Read(j[i], item, ctx)) {
                // Built in steps: GCC 12 at -O3 sees a bogus overflow in "[" + std::to_string(i).
                std::string where = "[";
                where += std::to_string(i);
                where += "]: ";
                return where + *err;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return std::nullopt;
    }
};

// A plain data struct read from a JSON object: the struct describes its members once with
// `static void Describe(StructFields<S>&)`.
template <class S>
class StructFields {
public:
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, S> StructFields& Field(std::string name, M Owner::*member) {
        readers_.push_back({std::move(name), [member](S& s, const Json& j, LoadContext& ctx) {
                                return FieldCodec<M>::Read(j, s.*member, ctx);
                            }});
        return *this;
    }
    std::optional<std::string> Read(const Json& j, S& out, LoadContext& ctx) const {
        if (!j.is_object()) return "expected an object, got " + JsonTypeName(j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const auto& r : readers_) {
                if (r.name != it.key()) continue;
                known = true;
                if (auto err = r.read(out, it.value(), ctx)) return "." + it.key() + ": " + *err;
            }
            if (!known) return "unknown member '" + it.key() + "'";
        }
        return std::nullopt;
    }

private:
    struct Reader {
        std::string name;
        std::function<std::optional<std::string>(S&, const Json&, LoadContext&)> read;
    };
    std::vector<Reader> readers_;
};

template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Describe(std::declval<StructFields<S>&>()))>> {
    static std::optional<std::string> Read(const Json& j, S& out, LoadContext& ctx) {
        static const StructFields<S> fields = [] {
            StructFields<S> f;
            S::Describe(f);
            return f;
        }();
        return fields.Read(j, out, ctx);
    }
};

// A UI-style binding from scene data: call `op` on the `component` of `target`, with an optional argument:
// {"target": 12, "component": "ScoreUI", "op": "OnStart", "arg": 3}
struct Binding {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    OpArg arg;
    // False (with a warning) when the target is gone or has no such component.
    bool Invoke() const;
};

template <>
struct FieldCodec<Binding> {
    static std::optional<std::string> Read(const Json& j, Binding& out, LoadContext& ctx);
};

struct FieldInfo {
    std::string name;
    std::function<std::optional<std::string>(Component&, const Json&, LoadContext&)> read;
};

struct OpInfo {
    std::string name;
    ArgKind kind;
    std::function<void(Component&, const OpArg&)> call;
    // An operation taking a named enum also takes the value's name ("play" for UIState::play).
    std::span<const std::string_view> argNames;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
};

class TypeRegistry {
public:
    static TypeInfo& Add(std::string name, std::type_index type,
                         std::function<std::unique_ptr<Component>()> create);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
};

// Logs an error for a field name scene data cannot reach: "type" and "enabled" belong to the component
// entry itself.
void CheckFieldName(const TypeInfo& type, const std::string& field);

// Converts an argument to the kind an operation takes; false when it cannot. With `names`, a string
// argument for an integer may also be one of those names (its index).
bool ConvertArg(const OpArg& in, ArgKind kind, OpArg& out, std::span<const std::string_view> names = {});
// The same for the argument of one operation.
inline bool ConvertArg(const OpArg& in, const OpInfo& op, OpArg& out) {
    return ConvertArg(in, op.kind, out, op.argNames);
}
OpArg ArgFromJson(const Json& j);

// Calls a registered operation on one component. False when the type or operation is unknown or the
// argument does not fit; an unknown name is warned about once per object and name.
bool CallOperation(Component& component, std::string_view op, const OpArg& arg);
// Calls the operation on every component of the object that registers it; returns how many ran. When
// none registers it, warns once per object and name unless `quietIfNone` (animation events, which
// often have no receiver on purpose).
int CallOperationOnObject(GameObject& object, std::string_view op, const OpArg& arg, bool quietIfNone = false);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name)
        : info_(TypeRegistry::Add(std::move(name), typeid(T), [] {
              auto c = std::make_unique<T>();
              SetHooks(*c, Component::HooksOf<T>());
              return std::unique_ptr<Component>(std::move(c));
          })) {}

    // A field of the type or of one of its base classes.
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Field(std::string name, M Owner::*member) {
        CheckFieldName(info_, name);
        info_.fields.push_back({std::move(name), [member](Component& c, const Json& j, LoadContext& ctx) {
                                    return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }

    // Operations, declared in the type or in one of its base classes.
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Op(std::string name, void (Owner::*fn)()) {
        return AddOp(std::move(name), ArgKind::None,
                     [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Op(std::string name, void (Owner::*fn)(bool)) {
        return AddOp(std::move(name), ArgKind::Bool,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Op(std::string name, void (Owner::*fn)(int32_t)) {
        return AddOp(std::move(name), ArgKind::Int,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int32_t>(a)); });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Op(std::string name, void (Owner::*fn)(float)) {
        return AddOp(std::move(name), ArgKind::Float,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Op(std::string name, void (Owner::*fn)(std::string)) {
        return AddOp(std::move(name), ArgKind::String, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Op(std::string name,
                                                         void (Owner::*fn)(const std::string&)) {
        return AddOp(std::move(name), ArgKind::String, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    // Operations that take an enum are called with its integer value, or with a value's name when the
    // enum has names.
    template <class Owner, class E>
    requires std::is_base_of_v<Owner, T> && std::is_enum_v<E> TypeBuilder& Op(std::string name,
                                                                              void (Owner::*fn)(E)) {
        AddOp(std::move(name), ArgKind::Int, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(static_cast<E>(std::get<int32_t>(a)));
        });
        info_.ops.back().argNames = EnumNames<E>::names;
        return *this;
    }

private:
    static void SetHooks(Component& c, unsigned hooks);
    TypeBuilder& AddOp(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> fn) {
        info_.ops.push_back({std::move(name), kind, std::move(fn)});
        return *this;
    }
    TypeInfo& info_;
};

void SetComponentHooks(Component& c, unsigned hooks);

template <class T>
void TypeBuilder<T>::SetHooks(Component& c, unsigned hooks) {
    SetComponentHooks(c, hooks);
}

}  // namespace engine

// Registers a component type for scene data, next to its class:
//   GOBBLE_REGISTER(PlayerController) { type.Field("speed", &PlayerController::speed).Op("OnStart", ...); }
#define GOBBLE_REGISTER(Type)                                             \
    static void GobbleDescribe_##Type(::engine::TypeBuilder<Type>& type); \
    [[maybe_unused]] static const bool kGobbleRegistered_##Type = [] {    \
        ::engine::TypeBuilder<Type> builder(#Type);                       \
        GobbleDescribe_##Type(builder);                                   \
        return true;                                                      \
    }();                                                                  \
    static void GobbleDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
