// Reflection for scene data: every component type registers, next to its class, its name, its fields
// (read from JSON scene files and templates, written back by the scene dump) and its operations callable
// by name (UI bindings, animation events, delayed calls, native messages).
//
// A registration block names each member once:
//   GOBBLE_REGISTER(Mover) {
//       GOBBLE_FIELD(speed);                 // data key "speed", member Mover::speed
//       GOBBLE_FIELD_AS("imageType", type);  // a data key that differs from the member's name
//       GOBBLE_OP(OnStart);                  // operation "OnStart" calls Mover::OnStart
//       GOBBLE_OP_AS("Click", ClickOp);
//   }
// Members of a base class register once, with the base, and every type built on it names the base:
//   GOBBLE_REGISTER_BASE(Collider) { GOBBLE_FIELD(isTrigger); GOBBLE_FIELD(center); }
//   GOBBLE_REGISTER(BoxCollider, Collider) { GOBBLE_FIELD(size); }
// A base is not a component of its own in scene data; its fields and operations belong to each type
// built on it (base fields first). The long form `type.Field("name", &T::member)` remains for members
// reached another way (a private member through a friend, an overloaded operation picked with a cast).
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

// Writes field values back as scene data, for the objects of one world.
class WriteContext {
public:
    explicit WriteContext(World& world) : world_(world) {}
    World& world() const { return world_; }
    // An object as a reference that a scene file resolves: {"scene": "Canvas/Menu"}, or null for none
    // (or one being destroyed).
    Json ObjectRef(const GameObject* object) const;

private:
    World& world_;
};

// "Root/Child/Leaf": the names from the object's root down to it.
std::string ScenePath(const GameObject& object);

std::string JsonTypeName(const Json& j);

// A float as the double that prints as its shortest decimal form (0.1f is written 0.1, not
// 0.10000000149011612); null for NaN and infinities, which JSON cannot hold.
Json FloatToJson(float value);
Json FloatsToJson(const float* values, size_t count);

// How a field type reads from JSON and writes back to it. Specialised below for every supported type:
//   static std::optional<std::string> Read(const Json&, T& out, LoadContext&);  // the error, if any
//   static Json Write(const T& value, const WriteContext&);
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::optional<std::string> Read(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) return "expected true or false, got " + JsonTypeName(j);
        out = j.get<bool>();
        return std::nullopt;
    }
    static Json Write(bool value, const WriteContext&) { return value; }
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
    static Json Write(int32_t value, const WriteContext&) { return value; }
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
    static Json Write(float value, const WriteContext&) { return FloatToJson(value); }
};

template <>
struct FieldCodec<double> {
    static std::optional<std::string> Read(const Json& j, double& out, LoadContext&) {
        if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
        out = j.get<double>();
        return std::nullopt;
    }
    static Json Write(double value, const WriteContext&) {
        return std::isfinite(value) ? Json(value) : Json(nullptr);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::optional<std::string> Read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
        out = j.get<std::string>();
        return std::nullopt;
    }
    static Json Write(const std::string& value, const WriteContext&) { return value; }
};

std::optional<std::string> ReadFloats(const Json& j, float* out, size_t count, const char* names);

template <>
struct FieldCodec<Vec2> {
    static std::optional<std::string> Read(const Json& j, Vec2& out, LoadContext&) {
        return ReadFloats(j, &out.x, 2, "xy");
    }
    static Json Write(const Vec2& value, const WriteContext&) { return FloatsToJson(&value.x, 2); }
};

template <>
struct FieldCodec<Vec3> {
    static std::optional<std::string> Read(const Json& j, Vec3& out, LoadContext&) {
        return ReadFloats(j, &out.x, 3, "xyz");
    }
    static Json Write(const Vec3& value, const WriteContext&) { return FloatsToJson(&value.x, 3); }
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
    static Json Write(const Quat& value, const WriteContext&) {
        Vec3 e = math::ToEuler(value);
        return FloatsToJson(&e.x, 3);
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static std::optional<std::string> Read(const Json& j, Color& out, LoadContext&);
    static Json Write(const Color& value, const WriteContext&) { return FloatsToJson(&value.r, 4); }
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
    static Json Write(const Mirrored<T, Owner>& value, const WriteContext& ctx) {
        return FieldCodec<T>::Write(value.get(), ctx);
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
    // A named enum writes its value's name; others (and a value without a name) the integer.
    static Json Write(E value, const WriteContext&) {
        const auto& names = EnumNames<E>::names;
        auto u = static_cast<std::underlying_type_t<E>>(value);
        if (std::cmp_greater_equal(u, 0) && std::cmp_less(u, names.size())) {
            return std::string(names[static_cast<size_t>(u)]);
        }
        return static_cast<int64_t>(u);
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
    static Json Write(const Ref<GameObject>& value, const WriteContext& ctx) {
        return ctx.ObjectRef(value.get());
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
    static Json Write(const Ref<T>& value, const WriteContext& ctx) {
        const T* c = value.get();
        return ctx.ObjectRef(c ? &c->gameObject() : nullptr);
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
                // Appended piece by piece: GCC 12 warns falsely (-Wstringop-overflow) on a chain of + here.
                std::string where = "[";
                where.append(std::to_string(i)).append("]: ").append(*err);
                return where;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return std::nullopt;
    }
    static Json Write(const std::vector<T>& value, const WriteContext& ctx) {
        Json items = Json::array();
        for (const T& item : value) items.push_back(FieldCodec<T>::Write(item, ctx));
        return items;
    }
};

// A plain data struct read from (and written as) a JSON object: the struct describes its members once
// with `static void Describe(StructFields<S>& type)`, in the same short form as a component.
template <class S>
class StructFields {
public:
    using Self = S;
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, S> StructFields& Field(std::string name, M Owner::*member) {
        members_.push_back(Member{
            std::move(name),
            [member](S& s, const Json& j, LoadContext& ctx) {
                return FieldCodec<M>::Read(j, s.*member, ctx);
            },
            [member](const S& s, const WriteContext& ctx) { return FieldCodec<M>::Write(s.*member, ctx); }});
        return *this;
    }
    std::optional<std::string> Read(const Json& j, S& out, LoadContext& ctx) const {
        if (!j.is_object()) return "expected an object, got " + JsonTypeName(j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const auto& m : members_) {
                if (m.name != it.key()) continue;
                known = true;
                if (auto err = m.read(out, it.value(), ctx)) return "." + it.key() + ": " + *err;
            }
            if (!known) return "unknown member '" + it.key() + "'";
        }
        return std::nullopt;
    }
    Json Write(const S& value, const WriteContext& ctx) const {
        Json out = Json::object();
        for (const auto& m : members_) out[m.name] = m.write(value, ctx);
        return out;
    }

private:
    struct Member {
        std::string name;
        std::function<std::optional<std::string>(S&, const Json&, LoadContext&)> read;
        std::function<Json(const S&, const WriteContext&)> write;
    };
    std::vector<Member> members_;
};

template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Describe(std::declval<StructFields<S>&>()))>> {
    static const StructFields<S>& Fields() {
        static const StructFields<S> fields = [] {
            StructFields<S> f;
            S::Describe(f);
            return f;
        }();
        return fields;
    }
    static std::optional<std::string> Read(const Json& j, S& out, LoadContext& ctx) {
        return Fields().Read(j, out, ctx);
    }
    static Json Write(const S& value, const WriteContext& ctx) { return Fields().Write(value, ctx); }
};

// A UI-style binding from scene data: call `op` on the `component` of `target`, with an optional argument:
// {"target": 12, "component": "Scoreboard", "op": "OnStart", "arg": 3}; null is no binding.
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
    static Json Write(const Binding& value, const WriteContext& ctx);
};

struct FieldInfo {
    using ReadFn = std::function<std::optional<std::string>(Component&, const Json&, LoadContext&)>;
    using WriteFn = std::function<Json(const Component&, const WriteContext&)>;
    FieldInfo(std::string fieldName, ReadFn readFn, WriteFn writeFn)
        : name(std::move(fieldName)), read(std::move(readFn)), write(std::move(writeFn)) {}
    std::string name;
    ReadFn read;
    WriteFn write;
};

struct OpInfo {
    using CallFn = std::function<void(Component&, const OpArg&)>;
    OpInfo(std::string opName, ArgKind argKind, CallFn callFn, std::span<const std::string_view> names = {})
        : name(std::move(opName)), kind(argKind), call(std::move(callFn)), argNames(names) {}
    std::string name;
    ArgKind kind;
    CallFn call;
    // An operation taking a named enum also takes the value's name ("play" for UIState::play).
    std::span<const std::string_view> argNames;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Null for a base, which scene data cannot add as a component.
    std::function<std::unique_ptr<Component>()> create;
    // The registered base whose fields and operations this type has too (null: none).
    const TypeInfo* base = nullptr;
    // False while only a type built on it has named it.
    bool registered = false;
    std::vector<FieldInfo> fields;  // its own, without the base's
    std::vector<OpInfo> ops;
    // What makes a component's values unusable, once its whole file is built (its object's placement and
    // other components included): the reason, or nothing. A build that meets one fails with it.
    std::function<std::optional<std::string>(const Component&)> check;

    bool isBase() const { return !create; }
    // Own first, then the base's (an operation of the same name hides the base's).
    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    // Every field, the base's first.
    std::vector<const FieldInfo*> AllFields() const;
    // This type or one it is built on.
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    // `create` is null for a base.
    static TypeInfo& Add(std::string name, std::type_index type,
                         std::function<std::unique_ptr<Component>()> create);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The entry of a base named by a type built on it, made before the base registers when its block runs
    // later.
    static TypeInfo& BaseEntry(std::type_index type);
    // Every registered type.
    static std::vector<const TypeInfo*> All();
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
// The other way: null for no argument.
Json ArgToJson(const OpArg& arg);

// Calls a registered operation on one component. False when the type or operation is unknown or the
// argument does not fit; an unknown name is warned about once per object and name.
bool CallOperation(Component& component, std::string_view op, const OpArg& arg);
// Calls the operation on every component of the object that registers it; returns how many ran. When
// none registers it, warns once per object and name unless `quietIfNone` (animation events, which
// often have no receiver on purpose).
int CallOperationOnObject(GameObject& object, std::string_view op, const OpArg& arg, bool quietIfNone = false);

enum class TypeRole { Component, Base };

template <class T>
class TypeBuilder {
public:
    using Self = T;
    explicit TypeBuilder(std::string name, TypeRole role = TypeRole::Component)
        : info_(TypeRegistry::Add(std::move(name), typeid(T),
                                  role == TypeRole::Component ? Creator() : nullptr)) {}

    // Named by the registration macro: T has the base's fields and operations.
    template <class Base>
    TypeBuilder& Inherits() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "not a base of this type");
        info_.base = &TypeRegistry::BaseEntry(typeid(Base));
        return *this;
    }

    // A field declared in the type itself; a base's fields register with the base.
    template <class M, class Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_same_v<Owner, T>,
                      "a member of a base class registers with GOBBLE_REGISTER_BASE(Base), and this type "
                      "names the base: GOBBLE_REGISTER(Type, Base)");
        CheckFieldName(info_, name);
        info_.fields.emplace_back(
            std::move(name),
            [member](Component& c, const Json& j, LoadContext& ctx) {
                return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& c, const WriteContext& ctx) {
                return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
            });
        return *this;
    }

    // Operations declared in the type itself; a base's register with the base.
    template <class Owner>
    TypeBuilder& Op(std::string name, void (Owner::*fn)()) {
        CheckOwner<Owner>();
        return AddOp(std::move(name), ArgKind::None,
                     [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string name, void (Owner::*fn)(bool)) {
        CheckOwner<Owner>();
        return AddOp(std::move(name), ArgKind::Bool,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string name, void (Owner::*fn)(int32_t)) {
        CheckOwner<Owner>();
        return AddOp(std::move(name), ArgKind::Int,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int32_t>(a)); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string name, void (Owner::*fn)(float)) {
        CheckOwner<Owner>();
        return AddOp(std::move(name), ArgKind::Float,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string name, void (Owner::*fn)(std::string)) {
        CheckOwner<Owner>();
        return AddOp(std::move(name), ArgKind::String, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    template <class Owner>
    TypeBuilder& Op(std::string name, void (Owner::*fn)(const std::string&)) {
        CheckOwner<Owner>();
        return AddOp(std::move(name), ArgKind::String, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    // Operations that take an enum are called with its integer value, or with a value's name when the
    // enum has names.
    template <class Owner, class E>
    requires std::is_enum_v<E> TypeBuilder& Op(std::string name, void (Owner::*fn)(E)) {
        CheckOwner<Owner>();
        return AddOp(
            std::move(name), ArgKind::Int,
            [fn](Component& c, const OpArg& a) {
                (static_cast<T&>(c).*fn)(static_cast<E>(std::get<int32_t>(a)));
            },
            EnumNames<E>::names);
    }

    // The check of built values (see TypeInfo::check).
    TypeBuilder& Check(std::function<std::optional<std::string>(const T&)> fn) {
        info_.check = [fn = std::move(fn)](const Component& c) { return fn(static_cast<const T&>(c)); };
        return *this;
    }

private:
    static std::function<std::unique_ptr<Component>()> Creator() {
        if constexpr (std::is_abstract_v<T>) {
            return nullptr;
        } else {
            return [] {
                auto c = std::make_unique<T>();
                SetHooks(*c, Component::HooksOf<T>());
                return std::unique_ptr<Component>(std::move(c));
            };
        }
    }
    template <class Owner>
    static constexpr void CheckOwner() {
        static_assert(std::is_same_v<Owner, T>,
                      "an operation of a base class registers with GOBBLE_REGISTER_BASE(Base), and this type "
                      "names the base: GOBBLE_REGISTER(Type, Base)");
    }
    static void SetHooks(Component& c, unsigned hooks);
    TypeBuilder& AddOp(std::string name, ArgKind kind, OpInfo::CallFn fn,
                       std::span<const std::string_view> argNames = {}) {
        info_.ops.emplace_back(std::move(name), kind, std::move(fn), argNames);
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

// Registers a component type for scene data, next to its class; a second argument names its registered
// base. The block's `type` is the TypeBuilder the short forms below use.
#define GOBBLE_REGISTER(Type, ...) \
    GOBBLE_REGISTER_TYPE_(Type, ::engine::TypeRole::Component __VA_OPT__(, ) __VA_ARGS__)
// Registers a base class (abstract or not) whose fields and operations the types built on it share.
#define GOBBLE_REGISTER_BASE(Type, ...) \
    GOBBLE_REGISTER_TYPE_(Type, ::engine::TypeRole::Base __VA_OPT__(, ) __VA_ARGS__)

// Inside a registration block: a member under its own name, or under a data key of its own.
#define GOBBLE_FIELD(member) type.Field(#member, &std::remove_reference_t<decltype(type)>::Self::member)
#define GOBBLE_FIELD_AS(key, member) type.Field(key, &std::remove_reference_t<decltype(type)>::Self::member)
#define GOBBLE_OP(fn) type.Op(#fn, &std::remove_reference_t<decltype(type)>::Self::fn)
#define GOBBLE_OP_AS(key, fn) type.Op(key, &std::remove_reference_t<decltype(type)>::Self::fn)

#define GOBBLE_REGISTER_TYPE_(Type, role, ...)                                       \
    static void GobbleDescribe_##Type(::engine::TypeBuilder<Type>& type);            \
    [[maybe_unused]] static const bool kGobbleRegistered_##Type = [] {               \
        static_assert(role == ::engine::TypeRole::Base || !std::is_abstract_v<Type>, \
                      "an abstract class registers with GOBBLE_REGISTER_BASE");      \
        ::engine::TypeBuilder<Type> builder(#Type, role);                            \
        __VA_OPT__(builder.Inherits<__VA_ARGS__>();)                                 \
        GobbleDescribe_##Type(builder);                                              \
        return true;                                                                 \
    }();                                                                             \
    static void GobbleDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
