// The builder a registration block fills (see ReflectionFwd.h for the macros that write it).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

// What a field of type M holds (FieldInfo::kind and the rest).
template <class M>
struct FieldShape {
    static void Describe(FieldInfo& f) { f.kind = KindOf(); }
    static constexpr FieldKind KindOf() {
        if constexpr (std::is_same_v<M, bool>) {
            return FieldKind::Bool;
        } else if constexpr (std::is_same_v<M, int32_t>) {
            return FieldKind::Int;
        } else if constexpr (std::is_floating_point_v<M>) {
            return FieldKind::Float;
        } else if constexpr (std::is_same_v<M, std::string>) {
            return FieldKind::String;
        } else if constexpr (std::is_same_v<M, Vec2>) {
            return FieldKind::Vec2;
        } else if constexpr (std::is_same_v<M, Vec3>) {
            return FieldKind::Vec3;
        } else if constexpr (std::is_same_v<M, Quat>) {
            return FieldKind::Rotation;
        } else if constexpr (std::is_same_v<M, Color>) {
            return FieldKind::Color;
        } else if constexpr (std::is_same_v<M, Ref<GameObject>>) {
            return FieldKind::Object;
        } else if constexpr (std::is_same_v<M, Binding>) {
            return FieldKind::Binding;
        } else if constexpr (requires { M::Describe(std::declval<StructFields<M>&>()); }) {
            return FieldKind::Struct;
        } else {
            return FieldKindOf<M>::kind;
        }
    }
};
template <class E>
requires std::is_enum_v<E>
struct FieldShape<E> {
    static void Describe(FieldInfo& f) {
        f.kind = FieldKind::Enum;
        for (std::string_view n : EnumNames<E>::names) f.allowed.emplace_back(n);
    }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldShape<Ref<C>> {
    static void Describe(FieldInfo& f) {
        f.kind = FieldKind::Component;
        f.refType = typeid(C);
    }
};
template <class T, class Owner>
struct FieldShape<Mirrored<T, Owner>> : FieldShape<T> {};
template <class T>
struct FieldShape<std::vector<T>> {
    static void Describe(FieldInfo& f) {
        FieldShape<T>::Describe(f);
        f.elementKind = f.kind;
        f.kind = FieldKind::List;
    }
};

// Gives the last field registered a range (numbers outside it are refused as scene data) or the values a
// string may take; an error line when the field holds no number or string.
void LimitField(TypeInfo& type, std::optional<FieldInfo::Range> range, std::vector<std::string> allowed);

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
        FieldShape<M>::Describe(info_.fields.back());
        return *this;
    }

    // The field just registered takes numbers in [min, max] only.
    TypeBuilder& Range(double min, double max) {
        LimitField(info_, FieldInfo::Range{min, max}, {});
        return *this;
    }
    // The field just registered (a string, or a list of them) takes these values only.
    TypeBuilder& Allowed(std::vector<std::string> values) {
        LimitField(info_, std::nullopt, std::move(values));
        return *this;
    }

    // Operations declared in the type itself; a base's register with the base.
    template <class Owner>
    TypeBuilder& Op(std::string_view name, void (Owner::*fn)()) {
        CheckOwner<Owner>();
        return AddOp(name, ArgKind::None,
                     [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string_view name, void (Owner::*fn)(bool)) {
        CheckOwner<Owner>();
        return AddOp(name, ArgKind::Bool,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string_view name, void (Owner::*fn)(int32_t)) {
        CheckOwner<Owner>();
        return AddOp(name, ArgKind::Int,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int32_t>(a)); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string_view name, void (Owner::*fn)(float)) {
        CheckOwner<Owner>();
        return AddOp(name, ArgKind::Float,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class Owner>
    TypeBuilder& Op(std::string_view name, void (Owner::*fn)(std::string)) {
        CheckOwner<Owner>();
        return AddOp(name, ArgKind::String, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    template <class Owner>
    TypeBuilder& Op(std::string_view name, void (Owner::*fn)(const std::string&)) {
        CheckOwner<Owner>();
        return AddOp(name, ArgKind::String, [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<std::string>(a));
        });
    }
    // Operations that take an enum are called with its integer value, or with a value's name when the
    // enum has names.
    template <class Owner, class E>
    requires std::is_enum_v<E> TypeBuilder& Op(std::string_view name, void (Owner::*fn)(E)) {
        CheckOwner<Owner>();
        return AddOp(
            name, ArgKind::Int,
            [fn](Component& c, const OpArg& a) {
                (static_cast<T&>(c).*fn)(static_cast<E>(std::get<int32_t>(a)));
            },
            EnumNames<E>::names);
    }

    // The check of built values (see TypeInfo::check).
    TypeBuilder& Check(std::function<Status(const T&)> fn) {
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
    // The name comes in as a view and is copied once, into the registry: a short string moved along here
    // made GCC 12's optimiser see an out-of-bounds copy (a false -Warray-bounds in Release).
    TypeBuilder& AddOp(std::string_view name, ArgKind kind, OpInfo::CallFn fn,
                       std::span<const std::string_view> argNames = {}) {
        info_.ops.emplace_back(name, kind, std::move(fn), argNames);
        return *this;
    }
    TypeInfo& info_;
};

void SetComponentHooks(Component& c, unsigned hooks);

template <class T>
void TypeBuilder<T>::SetHooks(Component& c, unsigned hooks) {
    SetComponentHooks(c, hooks);
}

// What a registration block's `GobbleRegister_<Type>()` runs: once per type, however often its folder's
// RegisterTypes() is called.
template <class T, TypeRole Role, class... Base>
void RegisterType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(sizeof...(Base) <= 1, "a type names at most one registered base");
    static_assert(Role == TypeRole::Base || !std::is_abstract_v<T>,
                  "an abstract class registers with GOBBLE_REGISTER_BASE");
    if (TypeRegistry::Find(std::type_index(typeid(T)))) return;
    TypeBuilder<T> builder(name, Role);
    (builder.template Inherits<Base>(), ...);
    describe(builder);
}

}  // namespace engine
