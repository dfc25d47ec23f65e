// The registry of reflected types: each registered component type's name, its fields and its operations
// callable by name, found by name or by C++ type, and the calls by name (UI bindings, animation events,
// delayed calls, native messages).
//
// Fields know what they hold, for an inspector and for the loader's errors alike:
//   const TypeInfo* type = TypeRegistry::Find("AudioSource");   // or Find(typeid(component))
//   for (const FieldInfo* f : type->AllFields()) {               // the base's fields first
//       f->name          the data key ("volume")
//       f->kind          FieldKind::Float, ::Vec3, ::Enum, ::Component, ::List... (ReflectionFwd.h)
//       f->elementKind   a list's items; f->refType the component type a reference points at
//       f->TypeName()    what to show: "float", "Vec3", "enum", "Collider", "list of int"
//       f->range         {min, max} for a number (each number of a list), when it has one
//       f->allowed       the values a string or an enum takes (an enum's names); empty: any
//       f->write(component, ctx)        its value as scene data (Json)
//       f->read(component, json, ctx)   sets it, or returns the error a scene file would get (range and
//                                       allowed values included)
//   }
//   type->Defaults(ctx)   {data key: value} of a new component of the type (what the scene dump omits)
// The contexts come from the world: `WriteContext ctx(world)`, `LoadContext ctx(world, "where")` (the
// name its errors give; references by {"scene": path} resolve in the live scene).
// A registration block gives a field a range or its allowed values right after it:
//   GOBBLE_FIELD(volume).Range(0, 1);
//   GOBBLE_FIELD(mode).Allowed({"loop", "once"});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

struct FieldInfo {
    using ReadFn = std::function<Status(Component&, const Json&, LoadContext&)>;
    using WriteFn = std::function<Json(const Component&, const WriteContext&)>;
    FieldInfo(std::string fieldName, ReadFn readFn, WriteFn writeFn)
        : name(std::move(fieldName)), read(std::move(readFn)), write(std::move(writeFn)) {}
    std::string name;
    ReadFn read;
    WriteFn write;
    FieldKind kind = FieldKind::Other;
    FieldKind elementKind = FieldKind::Other;  // for a list
    std::type_index refType = typeid(void);    // for a component reference, or a list of them
    struct Range {
        double min;
        double max;
    };
    std::optional<Range> range;
    std::vector<std::string> allowed;

    std::string TypeName() const;
};

struct OpInfo {
    using CallFn = std::function<void(Component&, const OpArg&)>;
    OpInfo(std::string_view opName, ArgKind argKind, CallFn callFn, std::span<const std::string_view> names = {})
        : name(opName), kind(argKind), call(std::move(callFn)), argNames(names) {}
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
    std::function<Status(const Component&)> check;

    bool isBase() const { return !create; }
    // {data key: value} of a component of this type as it is made, every field (the base's too); an empty
    // object for a base. Made once, with the first context asked.
    const Json& Defaults(const WriteContext& ctx) const;
    mutable std::optional<Json> defaults;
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
int CallOperationOnObject(GameObject& object, std::string_view op, const OpArg& arg,
                          bool quietIfNone = false);

}  // namespace engine
