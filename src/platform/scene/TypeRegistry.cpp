/*
 * Keeps one process-wide table of component types with their fields and operations, and uses it to
 * look types up, vet field values and call operations by name. TypeBuilder fills the table: Add
 * makes or completes an entry, Inherits links it to its base's entry through BaseEntry, and
 * CheckFieldName and LimitField run as fields are described. Lookups of fields and operations then
 * walk the base links. A call by name goes through TryCall, which finds the operation from the
 * component's runtime type, converts the argument and runs it; bindings and whole-object calls
 * both end there.
 */
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"

namespace engine {

namespace {
// `types` owns the entries and the two maps only point at them. Each entry sits behind a
// unique_ptr, so its address holds while the vector grows; the maps, the `base` links and the
// TypeInfo& held by a TypeBuilder rely on that.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on the first call, so types can register during static initialisation whatever order the
// source files are initialised in.
Registry& GetRegistry() {
    static Registry r;
    return r;
}
}  // namespace

// TypeBuilder's creators come through here right after making a component, so its hooks are set
// before any caller receives it.
void SetComponentHooks(Component& c, unsigned hooks) {
    c.hooks_ = hooks;
}
// A type that is unknown, or that so far is only named as a base, gets the implementation's own
// type name, which may be mangled.
std::string TypeDisplayName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name;
    return type.name();
}
// Integers that fit 32 bits stay integers and larger ones become floats: 7 gives int32 7, while
// 3000000000 gives a float, which ConvertArg then refuses for an Int operation instead of wrapping
// it. Null, arrays, objects and numbers that NumberToFloat refuses become the empty argument.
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

// The empty argument is written as null, which ArgFromJson reads back as empty.
Json ArgToJson(const OpArg& arg) {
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
// Runs the operation on the first component whose type name equals `component`; later ones of the
// same type are not tried. True means the operation ran, so a lost target, a missing component and
// an argument that does not fit all give false.
bool Binding::Invoke() const {
    GameObject* obj = target.get();
    if (!obj) {
        Log::Warning("A binding to " + component + "." + op + " has lost its target");
        return false;
    }
    for (const auto& c : obj->components()) {
        // Returns straight from the call, so the loop does not go on over a component list the
        // operation may have changed.
        if (c->typeName() == component) return CallOperation(*c, op, arg);
    }
    Log::Warning("'" + obj->name + "' has no " + component + " for " + op);
    return false;
}

namespace {

std::string KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "Vec2";
        case FieldKind::Vec3:
            return "Vec3";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "component";
        case FieldKind::Binding:
            return "binding";
        case FieldKind::Template:
            return "template";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::List:
            return "list";
        case FieldKind::Struct:
            return "struct";
        case FieldKind::Other:
            break;
    }
    return "value";
}

// 3 rather than 3.0, 0.25 as 0.25.
std::string NumberText(double v) {
    // The shortest text that reads back as the same double takes at most 24 characters, so 32 are
    // enough.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// "[i]: why" for a list's element. Built by appends: GCC 12's optimiser takes a chain of + on a short
// string for an overflow (a false -Wstringop-overflow in Release).
std::string ElementError(size_t i, const std::string& why) {
    std::string s = "[";
    s += std::to_string(i);
    s += "]: ";
    s += why;
    return s;
}

// A list is checked element by element and the first bad one is reported with its index: with a
// range of 0 to 1, [0.5, 3] gives "[1]: value 3 is outside 0..1". Both ends of the range are
// allowed. An empty result means no objection.
Status CheckRange(const Json& j, const FieldInfo::Range& range) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (auto err = CheckRange(j[i], range)) return ElementError(i, *err);
        }
        return std::nullopt;
    }
    // Anything else is the codec's to refuse.
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (v >= range.min && v <= range.max) return std::nullopt;
    return "value " + j.dump() + " is outside " + NumberText(range.min) + ".." + NumberText(range.max);
}

Status CheckAllowed(const Json& j, const std::vector<std::string>& allowed) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (auto err = CheckAllowed(j[i], allowed)) return ElementError(i, *err);
        }
        return std::nullopt;
    }
    // Only strings are judged here; another kind of value passes on to the field's own reader.
    if (!j.is_string() || std::find(allowed.begin(), allowed.end(), j.get<std::string>()) != allowed.end()) {
        return std::nullopt;
    }
    std::string text = j.dump() + " is not one of ";
    for (size_t i = 0; i < allowed.size(); ++i) text.append(i ? ", " : "").append(Json(allowed[i]).dump());
    return text;
}

}  // namespace

// For a list, a temporary field with the element's kind and refType names the element, so a list
// of references to a registered component type reads "list of" and that type's name.
std::string FieldInfo::TypeName() const {
    if (kind == FieldKind::List) {
        FieldInfo item(name, nullptr, nullptr);
        item.kind = elementKind;
        item.refType = refType;
        return "list of " + item.TypeName();
    }
    if (kind == FieldKind::Component && refType != typeid(void)) return TypeDisplayName(refType);
    return KindName(kind);
}

// Applies to the field registered last, so it has to follow that field's registration directly.
// When the field's kind does not suit the limit, an error is logged and the field stays as it was.
// For a list, the kind of its elements decides.
void LimitField(TypeInfo& type, std::optional<FieldInfo::Range> range, std::vector<std::string> allowed) {
    if (type.fields.empty()) {
        Log::Error(type.name + ": a range or allowed values come after the field they limit");
        return;
    }
    FieldInfo& f = type.fields.back();
    const FieldKind held = f.kind == FieldKind::List ? f.elementKind : f.kind;
    if (range && held != FieldKind::Int && held != FieldKind::Float) {
        Log::Error(type.name + "." + f.name + ": only a number takes a range");
        return;
    }
    if (!allowed.empty() && held != FieldKind::String) {
        Log::Error(type.name + "." + f.name + ": only a string takes a list of allowed values");
        return;
    }
    if (range) f.range = range;
    // Copied here because the lambda below moves `allowed` away.
    if (!allowed.empty()) f.allowed = allowed;
    // The check runs before the value is read, so a refused value changes nothing.
    f.read = [read = std::move(f.read), range, allowed = std::move(allowed)](Component& c, const Json& j,
                                                                             LoadContext& ctx) -> Status {
        if (range) {
            if (auto err = CheckRange(j, *range)) return err;
        }
        if (!allowed.empty()) {
            if (auto err = CheckAllowed(j, allowed)) return err;
        }
        return read(c, j, ctx);
    };
}

// Makes one throwaway component and writes out its fields, base fields included, then keeps the
// result for later calls. A type without a creator, such as an abstract base, gives an empty
// object.
const Json& TypeInfo::Defaults(const WriteContext& ctx) const {
    if (!defaults) {
        Json values = Json::object();
        if (create) {
            std::unique_ptr<Component> fresh = create();
            for (const FieldInfo* f : AllFields()) values[f->name] = f->write(*fresh, ctx);
        }
        defaults = std::move(values);
    }
    return *defaults;
}

// Searches the type itself before its bases, so the entry nearest the derived type wins when a
// name occurs twice.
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

// Lists the outermost base's fields first and the type's own last. The chain is gathered from
// derived to base, then walked backwards: for C built on B built on A the order is A, B, C.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->fields) out.push_back(&f);
    }
    return out;
}

// A type counts as its own kind, so IsA of itself is true.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

// Lets a derived type register before its base. A base not seen yet gets an entry without a name
// or the `registered` mark, which Find and All pass over until Add completes it.
TypeInfo& TypeRegistry::BaseEntry(std::type_index type) {
    Registry& r = GetRegistry();
    if (auto it = r.byType.find(type); it != r.byType.end()) return *it->second;
    r.types.push_back(std::make_unique<TypeInfo>());
    TypeInfo* raw = r.types.back().get();
    raw->type = type;
    r.byType[type] = raw;
    return *raw;
}

// When BaseEntry has already made an entry for this type, that same entry is filled in, so derived
// types pointing at it see the fields and operations registered afterwards.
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
        r.types.push_back(std::make_unique<TypeInfo>());
        raw = r.types.back().get();
    }
    raw->name = name;
    raw->type = type;
    raw->create = std::move(create);
    raw->registered = true;
    // emplace leaves an existing name alone, which is why the first of two types sharing a name
    // keeps it. The second can still be found by its type.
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

// Only logs; the caller adds the field regardless. The base link must already be set for clashes
// along the chain to show, which is why RegisterType runs Inherits before the describing function.
void CheckFieldName(const TypeInfo& type, const std::string& field) {
    if (field == "type" || field == "enabled") {
        Log::Error(type.name + ": a field cannot be named '" + field +
                   "' (scene data uses it for the component)");
    }
    // Bases and the types built on them register in any order: look both ways.
    for (const auto& other : GetRegistry().types) {
        // Unrelated types may share field names; only ancestors and descendants of this type are
        // compared.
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
    // Unlike `byName`, which only Add fills, `byType` also holds entries made by BaseEntry, so the
    // mark has to be checked.
    return it == r.byType.end() || !it->second->registered ? nullptr : it->second;
}

// Fits an argument to what the operation takes, or returns false. An empty argument becomes false,
// 0, 0.0 or an empty string, and an operation without a parameter drops whatever it is given.
// Floats are not turned into Int or Bool, so 2.0 is refused where an integer is expected.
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
                // The whole text has to be a number: "12" gives 12, but "12x" goes on to the
                // names.
                if (ec == std::errc() && p == s->data() + s->size()) return out = v, true;
                for (size_t k = 0; k < names.size(); ++k) {
                    // The position in `names` is used as the enum's value, so the names must stand
                    // in value order starting at 0: with names "Off" and "On", "On" gives 1.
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
// Keeps a missing operation apart from a refused argument, because TryCall logs the second itself
// and leaves the first to its callers.
enum class CallResult { Ran, NoSuchOperation, ArgumentDoesNotFit };

CallResult TryCall(Component& component, std::string_view op, const OpArg& arg) {
    // typeid of a reference to a polymorphic object gives its runtime type, so operations of the
    // derived class are found through a Component&.
    const TypeInfo* info = TypeRegistry::Find(typeid(component));
    const OpInfo* fn = info ? info->FindOp(op) : nullptr;
    if (!fn) return CallResult::NoSuchOperation;
    OpArg converted;
    if (!ConvertArg(arg, *fn, converted)) {
        Log::Warning(info->name + "." + std::string(op) + ": the argument does not fit");
        return CallResult::ArgumentDoesNotFit;
    }
    // Stays alive until the function returns, so it spans the whole operation.
    GameCallScope guard(component.world());
    fn->call(component, converted);
    return CallResult::Ran;
}

std::string TypeNames(const GameObject& object) {
    std::string names;
    for (const auto& c : object.components()) {
        std::string_view n = c->typeName();
        // Components without a registered name are left out; if none has one, the text says so.
        if (n.empty()) continue;
        if (!names.empty()) names += ", ";
        names += n;
    }
    return names.empty() ? std::string("no registered component") : names;
}

// A misspelt operation name would otherwise do nothing and say nothing.
void WarnNoOperation(GameObject& object, const std::string& types, std::string_view op) {
    // FirstWarning decides whether this object and operation still get a line.
    if (!object.world().FirstWarning(object, op)) return;
    std::string text = "No operation '";
    text.append(op).append("' on '").append(object.name).append("' (").append(types).append(")");
    Log::Warning(text);
}
}  // namespace

bool CallOperation(Component& component, std::string_view op, const OpArg& arg) {
    CallResult r = TryCall(component, op, arg);
    if (r == CallResult::NoSuchOperation) {
        // Reading the component here is fine because nothing ran when the operation was not found.
        std::string_view type = component.typeName();
        WarnNoOperation(component.gameObject(),
                        type.empty() ? "an unregistered component" : std::string(type), op);
    }
    return r == CallResult::Ran;
}

// Calls the operation on each component that has it and returns how many ran. One that has it but
// refuses the argument counts as found, so no second warning follows the one TryCall logged.
int CallOperationOnObject(GameObject& object, std::string_view op, const OpArg& arg, bool quietIfNone) {
    int count = 0;
    bool found = false;
    // Index loop: an operation may add components to its object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        // An operation run earlier in the loop may have started destroying the object; the
        // remaining components are then skipped, and so is the warning below.
        if (object.destroying()) break;
        CallResult r = TryCall(c, op, arg);
        found = found || r != CallResult::NoSuchOperation;
        if (r == CallResult::Ran) ++count;
    }
    if (!found && !quietIfNone && !object.destroying()) WarnNoOperation(object, TypeNames(object), op);
    return count;
}

}  // namespace engine
