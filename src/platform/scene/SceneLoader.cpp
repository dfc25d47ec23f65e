#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {

namespace {

constexpr int kMaxTemplateDepth = 16;

struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    GameObject* object;
};

class Builder {
public:
    Builder(World& world, std::string file, int depth) : world_(world), ctx_(world, std::move(file)) {
        ctx_.depth = depth;
    }

    bool BuildTopLevel(const Json& entries) {
        for (const Json& e : entries) {
            GameObject* obj = BuildObject(e, nullptr);
            if (!obj) return false;
            topLevel_.push_back(obj);
        }
        return Finish();
    }

    bool BuildSingle(const Json& entry) {
        GameObject* obj = BuildObject(entry, nullptr);
        if (!obj) return false;
        topLevel_.push_back(obj);
        return Finish();
    }

    BuildResult Take() {
        BuildResult r;
        r.error = error_;
        if (error_.empty()) {
            r.objects = std::move(objects_);
            r.roots = std::move(roots_);
        }
        return r;
    }

private:
    std::string Where(const GameObject* obj) const {
        std::string w = ctx_.file() + ": object '" + (obj ? obj->name : std::string("?")) + "'";
        if (obj) {
            auto it = idOf_.find(obj);
            if (it != idOf_.end()) w += " (id " + std::to_string(it->second) + ")";
        }
        return w;
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    GameObject* BuildObject(const Json& j, GameObject* parent) {
        if (!j.is_object()) {
            Fail(ctx_.file() + ": an object entry must be a JSON object, got " + JsonTypeName(j));
            return nullptr;
        }
        std::string name = "GameObject";
        if (j.contains("name")) {
            if (!j["name"].is_string()) {
                Fail(ctx_.file() + ": an object's \"name\" must be a string");
                return nullptr;
            }
            name = j["name"].get<std::string>();
        }
        static const char* kKeys[] = {"id",    "name",       "tag",      "layer",  "active", "position",
                                      "rotation", "scale", "components", "children", "parent", "template"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) {
                Fail(ctx_.file() + ": object '" + name + "': unknown member '" + it.key() + "'");
                return nullptr;
            }
        }

        GameObject* obj = nullptr;
        if (j.contains("template")) {
            obj = BuildFromTemplate(j["template"], name);
            if (!obj) return nullptr;
            if (j.contains("name")) obj->name = name;
        } else {
            objects_.push_back(world_.NewDetachedObject(name));
            obj = objects_.back().get();
        }
        if (parent) world_.AttachDetached(*obj, *parent);

        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) {
                Fail(Where(obj) + ": \"id\" must be an integer");
                return nullptr;
            }
            int64_t id = j["id"].get<int64_t>();
            if (!ctx_.ids.emplace(id, obj).second) {
                Fail(Where(obj) + ": the id " + std::to_string(id) + " is used twice");
                return nullptr;
            }
            idOf_[obj] = id;
        }
        if (!ReadHeader(j, *obj)) return nullptr;

        if (j.contains("components")) {
            const Json& comps = j["components"];
            if (!comps.is_array()) {
                Fail(Where(obj) + ": \"components\" must be an array");
                return nullptr;
            }
            for (const Json& c : comps) {
                if (!AddComponent(c, *obj)) return nullptr;
            }
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) {
                Fail(Where(obj) + ": \"children\" must be an array");
                return nullptr;
            }
            for (const Json& k : kids) {
                if (!BuildObject(k, obj)) return nullptr;
            }
        }
        if (j.contains("parent")) {
            if (parent) {
                Fail(Where(obj) + ": a nested object cannot also name a \"parent\"");
                return nullptr;
            }
            parentLinks_.push_back({obj, &j["parent"]});
        }
        return obj;
    }

    GameObject* BuildFromTemplate(const Json& path, const std::string& name) {
        if (!path.is_string()) {
            Fail(ctx_.file() + ": object '" + name + "': \"template\" must be a resource path");
            return nullptr;
        }
        if (ctx_.depth >= kMaxTemplateDepth) {
            Fail(ctx_.file() + ": object '" + name + "': templates nested too deep (a template includes itself?)");
            return nullptr;
        }
        auto tmpl = world_.resources().Load(path.get<std::string>());
        if (!tmpl) {
            Fail(ctx_.file() + ": object '" + name + "', field 'template': template '" + path.get<std::string>() +
                 "' not found");
            return nullptr;
        }
        BuildResult sub = BuildObjectTree(world_, tmpl->json(), tmpl->file(), ctx_.depth + 1);
        if (!sub.ok()) {
            Fail(sub.error);
            return nullptr;
        }
        for (auto& o : sub.objects) objects_.push_back(std::move(o));
        return sub.roots.front();
    }

    bool ReadHeader(const Json& j, GameObject& obj) {
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return Fail(Where(&obj) + ", field 'tag': expected a string");
            obj.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            int layer = -1;
            if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) {
                layer = static_cast<int>(l.get<int64_t>());
            } else if (l.is_string()) {
                layer = world_.layers().NameToLayer(l.get<std::string>());
            }
            if (layer < 0) return Fail(Where(&obj) + ", field 'layer': expected a layer number 0..31 or a known layer name");
            obj.layer = layer;
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return Fail(Where(&obj) + ", field 'active': expected true or false");
            obj.SetActive(j["active"].get<bool>());
        }
        Transform& t = obj.transform();
        Vec3 v{};
        if (j.contains("position")) {
            if (auto err = ReadFloats(j["position"], &v.x, 3, "xyz")) return Fail(Where(&obj) + ", field 'position': " + *err);
            t.SetLocalPosition(v);
        }
        if (j.contains("rotation")) {
            if (auto err = ReadFloats(j["rotation"], &v.x, 3, "xyz")) return Fail(Where(&obj) + ", field 'rotation': " + *err);
            t.SetLocalEulerAngles(v);
        }
        if (j.contains("scale")) {
            if (auto err = ReadFloats(j["scale"], &v.x, 3, "xyz")) return Fail(Where(&obj) + ", field 'scale': " + *err);
            t.SetLocalScale(v);
        }
        return true;
    }

    bool AddComponent(const Json& c, GameObject& obj) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            return Fail(Where(&obj) + ": each component needs a \"type\" name");
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) return Fail(Where(&obj) + ": unknown component type '" + typeName + "'");
        Component* comp = obj.AttachComponent(type->create());
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) {
                return Fail(Where(&obj) + ", component '" + typeName + "', field 'enabled': expected true or false");
            }
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        pending_.push_back({comp, type, &c, &obj});
        return true;
    }

    bool Finish() {
        for (auto& [obj, ref] : parentLinks_) {
            GameObject* parent = nullptr;
            std::string err;
            if (!ctx_.ResolveObject(*ref, parent, err) || !parent) {
                return Fail(Where(obj) + ", field 'parent': " + (err.empty() ? "no parent object" : err));
            }
            if (parent == obj || parent->transform().IsChildOf(obj->transform())) {
                return Fail(Where(obj) + ", field 'parent': an object cannot be its own ancestor");
            }
            world_.AttachDetached(*obj, *parent);
        }
        for (GameObject* o : topLevel_) {
            if (!o->transform().parent()) roots_.push_back(o);
        }
        ctx_.roots = roots_;
        for (const PendingComponent& p : pending_) {
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                std::string where = Where(p.object) + ", component '" + p.type->name + "', field '" + it.key() + "'";
                const FieldInfo* field = p.type->FindField(it.key());
                if (!field) return Fail(where + ": no such field");
                if (auto err = field->read(*p.component, it.value(), ctx_)) return Fail(where + ": " + *err);
            }
        }
        return true;
    }

    World& world_;
    LoadContext ctx_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> topLevel_;
    std::vector<GameObject*> roots_;
    std::vector<PendingComponent> pending_;
    std::vector<std::pair<GameObject*, const Json*>> parentLinks_;
    std::unordered_map<const GameObject*, int64_t> idOf_;
    std::string error_;
};

}  // namespace

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        out = Json::parse(buf.str());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto pos = what.find("] "); what.rfind("[json.exception", 0) == 0 && pos != std::string::npos) {
            what = what.substr(pos + 2);
        }
        error = file.string() + ": " + what;
        return false;
    }
    return true;
}

BuildResult BuildObjectTree(World& world, const Json& object, const std::string& file, int depth) {
    Builder b(world, file, depth);
    b.BuildSingle(object);
    return b.Take();
}

BuildResult LoadObjectsFile(World& world, const std::filesystem::path& file) {
    Json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        BuildResult r;
        r.error = error;
        return r;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        BuildResult r;
        r.error = file.string() + ": expected an object with an \"objects\" array";
        return r;
    }
    Builder b(world, file.string(), 0);
    b.BuildTopLevel(j["objects"]);
    return b.Take();
}

}  // namespace engine
