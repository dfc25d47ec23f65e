// What a component's header needs of reflection (enum names, forward declarations of the codecs and the
// builder) and the registration macros. A source file that registers a type includes
// "platform/scene/Reflection.h", where the builder the macros expand to is defined.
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
// A block defines `GobbleRegister_<Type>()` in the namespace it is written in; nothing runs before that
// is called. Each folder lists its types once, in its RegisterTypes.cpp:
//   GOBBLE_MODULE_TYPES(physics, Collider, BoxCollider, RigidBody)   // defines physics::RegisterTypes()
// and the programs call every folder's RegisterTypes() at start-up (app/common/RegisterTypes.h). A type
// whose folder is never registered is unknown to scene data, and loading it fails with "unknown
// component type". A program's own types outside the folders (a test's probes) register as it loads:
//   GOBBLE_REGISTER_AT_LOAD(Probe, OtherProbe);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Status.h"

namespace engine {

using Json = nlohmann::json;
class World;
class Resources;
class LoadContext;
class WriteContext;
struct Binding;
template <class T, class Enable = void>
struct FieldCodec;
template <class S>
class StructFields;
template <class T>
class TypeBuilder;

// The one argument an operation called by name may take.
using OpArg = std::variant<std::monostate, bool, int32_t, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };

enum class TypeRole { Component, Base };

// What a registered field holds, for an inspector's widget (see TypeRegistry.h).
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Rotation,  // Euler degrees in scene data
    Color,
    Enum,       // its names in FieldInfo::allowed (none: any integer)
    Object,     // a reference to an object
    Component,  // a reference to a component of FieldInfo::refType
    Binding,    // a call bound in scene data
    Template,   // a template's resource path
    Asset,      // another asset's path (a clip, a material, a sprite)
    List,       // of FieldInfo::elementKind
    Struct,     // a plain data struct, a JSON object of its members
    Other,
};

// The kind of a field type the engine does not know by itself: specialised next to the type.
template <class T>
struct FieldKindOf {
    static constexpr FieldKind kind = FieldKind::Other;
};

// Names for an enum's values in scene data; without names, enums are read as integers.
template <class E>
struct EnumNames {
    static constexpr std::array<std::string_view, 0> names{};
};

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

#define GOBBLE_REGISTER_TYPE_(Type, role, ...)                                                        \
    static void GobbleDescribe_##Type(::engine::TypeBuilder<Type>& type);                             \
    void GobbleRegister_##Type() {                                                                    \
        ::engine::RegisterType<Type, role __VA_OPT__(, ) __VA_ARGS__>(#Type, &GobbleDescribe_##Type); \
    }                                                                                                 \
    static void GobbleDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

// `module::RegisterTypes()`, which registers the listed types (blocks written in the same namespace).
#define GOBBLE_MODULE_TYPES(module, ...)                     \
    GOBBLE_FOR_EACH_(GOBBLE_DECLARE_REGISTER_, __VA_ARGS__)  \
    namespace module {                                       \
    void RegisterTypes();                                    \
    void RegisterTypes() {                                   \
        GOBBLE_FOR_EACH_(GOBBLE_CALL_REGISTER_, __VA_ARGS__) \
    }                                                        \
    }

// Registers the listed types (blocks written before it, in the same namespace) as the program loads.
#define GOBBLE_REGISTER_AT_LOAD(...)                                                   \
    GOBBLE_FOR_EACH_(GOBBLE_DECLARE_REGISTER_, __VA_ARGS__)                            \
    [[maybe_unused]] static const bool GOBBLE_CONCAT_(kGobbleAtLoad_, __LINE__) = [] { \
        GOBBLE_FOR_EACH_(GOBBLE_CALL_REGISTER_, __VA_ARGS__)                           \
        return true;                                                                   \
    }()

#define GOBBLE_DECLARE_REGISTER_(Type) void GobbleRegister_##Type();
#define GOBBLE_CALL_REGISTER_(Type) GobbleRegister_##Type();
#define GOBBLE_CONCAT_(a, b) GOBBLE_CONCAT2_(a, b)
#define GOBBLE_CONCAT2_(a, b) a##b

// GOBBLE_FOR_EACH_(m, a, b, c) is m(a) m(b) m(c), for up to 64 arguments.
#define GOBBLE_PARENS_ ()
#define GOBBLE_EXPAND_(...) GOBBLE_EXPAND3_(GOBBLE_EXPAND3_(GOBBLE_EXPAND3_(GOBBLE_EXPAND3_(__VA_ARGS__))))
#define GOBBLE_EXPAND3_(...) GOBBLE_EXPAND2_(GOBBLE_EXPAND2_(GOBBLE_EXPAND2_(GOBBLE_EXPAND2_(__VA_ARGS__))))
#define GOBBLE_EXPAND2_(...) GOBBLE_EXPAND1_(GOBBLE_EXPAND1_(GOBBLE_EXPAND1_(GOBBLE_EXPAND1_(__VA_ARGS__))))
#define GOBBLE_EXPAND1_(...) __VA_ARGS__
#define GOBBLE_FOR_EACH_(macro, ...) __VA_OPT__(GOBBLE_EXPAND_(GOBBLE_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define GOBBLE_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(GOBBLE_FOR_EACH_AGAIN_ GOBBLE_PARENS_(macro, __VA_ARGS__))
#define GOBBLE_FOR_EACH_AGAIN_() GOBBLE_FOR_EACH_STEP_
