// How field values read from scene data and write back to it: the contexts a read and a write happen
// in, and one FieldCodec<T> for every type a registered field may have (numbers, strings, vectors,
// rotations, colours, enums, references to objects and components, lists, plain data structs and
// bindings). A component's own value types add a specialisation next to themselves (Material, Sprite).
#pragma once

#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/scene/Binding.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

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
//   static Status Read(const Json&, T& out, LoadContext&);  // the error, if any
//   static Json Write(const T& value, const WriteContext&);
template <>
struct FieldCodec<bool> {
    static Status Read(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) return "expected true or false, got " + JsonTypeName(j);
        out = j.get<bool>();
        return std::nullopt;
    }
    static Json Write(bool value, const WriteContext&) { return value; }
};

template <>
struct FieldCodec<int32_t> {
    static Status Read(const Json& j, int32_t& out, LoadContext&) {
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
    static Status Read(const Json& j, float& out, LoadContext&) {
        if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
        if (!NumberToFloat(j, out)) return "number out of range";
        return std::nullopt;
    }
    static Json Write(float value, const WriteContext&) { return FloatToJson(value); }
};

template <>
struct FieldCodec<double> {
    static Status Read(const Json& j, double& out, LoadContext&) {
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
    static Status Read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
        out = j.get<std::string>();
        return std::nullopt;
    }
    static Json Write(const std::string& value, const WriteContext&) { return value; }
};

Status ReadFloats(const Json& j, float* out, size_t count, const char* names);

template <>
struct FieldCodec<Vec2> {
    static Status Read(const Json& j, Vec2& out, LoadContext&) { return ReadFloats(j, &out.x, 2, "xy"); }
    static Json Write(const Vec2& value, const WriteContext&) { return FloatsToJson(&value.x, 2); }
};

template <>
struct FieldCodec<Vec3> {
    static Status Read(const Json& j, Vec3& out, LoadContext&) { return ReadFloats(j, &out.x, 3, "xyz"); }
    static Json Write(const Vec3& value, const WriteContext&) { return FloatsToJson(&value.x, 3); }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat> {
    static Status Read(const Json& j, Quat& out, LoadContext&) {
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
    static Status Read(const Json& j, Color& out, LoadContext&);
    static Json Write(const Color& value, const WriteContext&) { return FloatsToJson(&value.r, 4); }
};

// A mirrored value is read as the plain value, then assigned (which tells its mirrors).
template <class T, class Owner>
struct FieldCodec<Mirrored<T, Owner>> {
    static Status Read(const Json& j, Mirrored<T, Owner>& out, LoadContext& ctx) {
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
    static Status Read(const Json& j, E& out, LoadContext&) {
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
    static Status Read(const Json& j, Ref<GameObject>& out, LoadContext& ctx) {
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
    static Status Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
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
    static Status Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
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
    Status Read(const Json& j, S& out, LoadContext& ctx) const {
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
        std::function<Status(S&, const Json&, LoadContext&)> read;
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
    static Status Read(const Json& j, S& out, LoadContext& ctx) { return Fields().Read(j, out, ctx); }
    static Json Write(const S& value, const WriteContext& ctx) { return Fields().Write(value, ctx); }
};

template <>
struct FieldCodec<Binding> {
    static Status Read(const Json& j, Binding& out, LoadContext& ctx);
    static Json Write(const Binding& value, const WriteContext& ctx);
};

}  // namespace engine
