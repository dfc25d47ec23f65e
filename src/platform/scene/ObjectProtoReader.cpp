// Entries of scene and template files into their compact built form, `ObjectProto`: an entry's header,
// components, field values, children, template placement and overrides, read once and checked, with the
// first problem kept for the build to report at the object's place.
#include "platform/scene/SceneLoader.h"

#include <string>
#include <string_view>

namespace engine {

namespace {
// Turns one JSON entry into an ObjectProto without building any object: Object walks the entry's
// header, components, children and overrides in that order. Children go back through Object and
// override bodies through Override, and both share Header and Fields. Component and field names
// are looked up in TypeRegistry here, so the types must be registered before an entry is read. A
// problem is stored in the proto concerned, as `fatal` or `error`, rather than returned.
const char* const kHeaderKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Override uses this to tell header values from component type names. A header key left out of the
// list would be looked up as a type there and reported as unknown.
bool IsHeaderKey(std::string_view key) {
    for (const char* k : kHeaderKeys) {
        if (key == k) return true;
    }
    return false;
}

// Values that are not strings are passed over, so a message can use the label before those members
// have been checked.
std::string Label(const Json& j) {
    if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
    if (j.contains("template") && j["template"].is_string()) return j["template"].get<std::string>();
    return "GameObject";
}

// Reads an entry's values into `out`; the first problem is kept in `out.extra->error` (a value of the
// object) for the build to report at the object's place.
class ProtoReader {
public:
    explicit ProtoReader(const std::string& file) : file_(file) {}

    void Object(const Json& j, ObjectProto& out) {
        if (!j.is_object()) {
            out.More().fatal = file_ + ": an object entry must be a JSON object, got " + JsonTypeName(j);
            return;
        }
        if (j.contains("name") && !j["name"].is_string()) {
            out.More().fatal = file_ + ": object '" + Label(j) + "', field 'name': expected a string";
            return;
        }
        // "world" is the world pose a scene dump writes for readers outside the game; loading ignores it.
        static const char* kKeys[] = {"id",       "name",     "tag",      "layer", "active",
                                      "position", "rotation", "scale",    "components",
                                      "children", "parent",   "template", "world", "overrides"};
        // Runs before anything is stored, so a misspelt key such as "postion" fails the entry
        // instead of being silently dropped. A new member must be added to kKeys as well as read
        // below.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) {
                out.More().fatal = file_ + ": object '" + Label(j) + "': unknown member '" + it.key() + "'";
                return;
            }
        }
        // The name is filled even when the entry has none: {"template": "props/crate"} gives name
        // "props/crate" with hasName false, so hasName alone tells whether the entry wrote it.
        out.name = Label(j);
        out.hasName = j.contains("name");
        if (j.contains("template")) {
            const Json& t = j["template"];
            if (!t.is_string()) {
                out.More().fatal = file_ + ": object '" + out.name +
                                   "', field 'template': expected a resource path, got " + JsonTypeName(t);
                return;
            }
            out.isCopy = true;
            out.templatePath = t.get<std::string>();
        }
        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) return Error(out, ", field 'id': expected an integer");
            out.hasId = true;
            out.id = j["id"].get<int64_t>();
        }
        // Header has already stored the error when it returns false; components, children,
        // overrides and parent are then left unread.
        if (!Header(j, out)) return;
        if (j.contains("components")) {
            const Json& comps = j["components"];
            if (!comps.is_array()) return Error(out, ", field 'components': expected an array");
            out.components.reserve(comps.size());
            for (const Json& c : comps) {
                if (!ReadComponent(c, out)) return;
            }
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) return Error(out, ", field 'children': expected an array");
            // Sized up front so that child i stays in slot i. A bad child keeps the problem in its
            // own proto, and its siblings and the rest of this entry are still read.
            out.children.resize(kids.size());
            for (size_t i = 0; i < kids.size(); ++i) Object(kids[i], out.children[i]);
        }
        if (j.contains("overrides")) {
            if (!out.isCopy) return Error(out, ", field 'overrides': only a copy of a template has overrides");
            const Json& ov = j["overrides"];
            if (!ov.is_object()) {
                return Error(out, ", field 'overrides': expected an object of object paths, got " +
                                      JsonTypeName(ov));
            }
            auto& list = out.More().overrides;
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                // The pair is added first and filled in place, so an override with a problem stays
                // in the list under its path, carrying its own error.
                list.emplace_back(it.key(), ObjectProto{});
                Override(it.value(), list.back().second);
            }
        }
        if (j.contains("parent")) {
            // Kept as raw JSON, because resolving a reference takes a LoadContext and none exists
            // here. More() comes before the direct use of `extra` on the next line.
            out.More().parent = j["parent"];
            out.extra->hasParent = true;
        }
    }

private:
    // Keeps the first message and drops later ones. The text starts with a comma or colon because
    // it continues the object's place, unlike `fatal`, which already holds the file and, for an
    // object entry, its label.
    static void Error(ObjectProto& out, std::string what) {
        if (out.More().error.empty()) out.More().error = std::move(what);
    }

    // An absent key succeeds and leaves `out` untouched. Rotation stays the three numbers as
    // written; unlike FieldCodec<Quat>, nothing is converted here.
    static bool Vec(const Json& j, const char* key, ProtoVec& out, ObjectProto& o) {
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        if (auto err = ReadFloats(v, &out.value.x, 3, "xyz")) {
            out.given = 0;
            Error(o, ", field '" + std::string(key) + "': " + *err);
            return false;
        }
        // One bit for each axis the data names: x is 1, y is 2, z is 4. An array gives all three,
        // 7, while {"x": 1, "z": 2} gives 1 | 4 = 5, so an axis left out can be told from one
        // written as 0.
        out.given = 7;
        if (v.is_object()) {
            out.given = (v.contains("x") ? 1 : 0) | (v.contains("y") ? 2 : 0) | (v.contains("z") ? 4 : 0);
        }
        return true;
    }

    static bool Header(const Json& j, ObjectProto& out) {
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) {
                Error(out, ", field 'tag': expected a string");
                return false;
            }
            out.hasTag = true;
            out.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            // Stored unchecked, so a wrong layer value raises no error at this point.
            out.More().layer = j["layer"];
            out.extra->hasLayer = true;
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) {
                Error(out, ", field 'active': expected true or false");
                return false;
            }
            out.active = j["active"].get<bool>() ? 1 : 0;
        }
        return Vec(j, "position", out.position, out) && Vec(j, "rotation", out.rotation, out) &&
               Vec(j, "scale", out.scale, out);
    }

    static bool Fields(const Json& c, const TypeInfo* type, ProtoComponent& pc, ObjectProto& out,
                       const std::string& where) {
        for (auto it = c.begin(); it != c.end(); ++it) {
            // "type" and "enabled" are taken before the field lookup, so a field registered under
            // either key is not reached from here.
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (!it.value().is_boolean()) {
                    Error(out, where + ", field 'enabled': expected true or false");
                    return false;
                }
                pc.enabled = it.value().get<bool>() ? 1 : 0;
                continue;
            }
            // An unknown field is no error yet: it is stored with a null `field` and its key in
            // place of the value, which keeps the name available for a message.
            const FieldInfo* field = type->FindField(it.key());
            pc.fields.push_back({field, field ? it.value() : Json(it.key())});
        }
        return true;
    }

    static bool ReadComponent(const Json& c, ObjectProto& out) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(out, ", field 'components': each component needs a \"type\" name");
            return false;
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        const std::string where = ", component '" + typeName + "'";
        if (!type) {
            Error(out, where + ": unknown component type");
            return false;
        }
        if (type->isBase()) {
            Error(out, where + ": a base of component types, not a component of its own");
            return false;
        }
        // -1 means "enabled" was not written; Fields replaces it with 1 or 0. The reference from
        // back() holds because Fields adds nothing to out.components.
        out.components.push_back({type, -1, {}});
        return Fields(c, type, out.components.back(), out, where);
    }

    // An override's values: header values, and component types with their fields.
    static void Override(const Json& body, ObjectProto& out) {
        if (!body.is_object()) return Error(out, ": expected an object of fields, got " + JsonTypeName(body));
        if (body.contains("name")) {
            if (!body["name"].is_string()) return Error(out, ", field 'name': expected a string");
            out.hasName = true;
            out.name = body["name"].get<std::string>();
        }
        if (!Header(body, out)) return;
        // JSON objects iterate in key order, so components are added sorted by type name, not as
        // the file lists them.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (IsHeaderKey(it.key())) continue;
            const TypeInfo* type = TypeRegistry::Find(it.key());
            if (!type) return Error(out, ", field '" + it.key() + "': no such field or component type");
            const std::string where = ", component '" + it.key() + "'";
            if (!it.value().is_object()) {
                return Error(out, where + ": expected an object of fields, got " + JsonTypeName(it.value()));
            }
            out.components.push_back({type, -1, {}});
            if (!Fields(it.value(), type, out.components.back(), out, where)) return;
        }
    }

    // A reference, so the string must outlive the reader; ReadObjectProto uses its reader only
    // within the call.
    const std::string& file_;
};

}  // namespace

// Returns a proto even when reading failed, possibly partly filled, so `fatal` and `error` must be
// checked in it and in its children and overrides.
ObjectProto ReadObjectProto(const Json& entry, const std::string& file) {
    ObjectProto out;
    ProtoReader(file).Object(entry, out);
    return out;
}

}  // namespace engine
