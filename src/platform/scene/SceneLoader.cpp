#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/SceneBuild.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"
#include "platform/services/Json.h"

namespace engine {

namespace {

// Far more than any real content nests; a chain this long is a mistake even without a cycle.
constexpr size_t kMaxTemplateDepth = 32;

// Objects are built recursively: a limit far above any real scene (counting the objects of every
// template copied in) keeps a runaway file from exhausting the stack.
constexpr int kMaxObjectDepth = 256;

// The JSON reader refuses deeper arrays and objects, before the parser's recursive copies and the
// builder ever see them. Each object level costs two (its entry and its "children" array).
constexpr int kMaxSceneJsonDepth = 4 * kMaxObjectDepth;

// The nesting of arrays and objects in JSON text: false, with the line, at the first opening deeper
// than `limit`.
bool CheckJsonDepth(std::string_view text, int limit, int& line) {
    int depth = 0;
    line = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The objects of one file while it is built: the scene or template itself, or a template copied into it.
// Ids and child paths resolve inside the scope that names them, so each copy's references stay in the copy.
struct Scope {
    Scope(World& world, std::string file) : ctx(world, std::move(file)) {}
    LoadContext ctx;
    std::vector<GameObject*> topLevel;
    std::vector<std::pair<GameObject*, const Json*>> parentLinks;
    std::unordered_map<const GameObject*, int64_t> idOf;
    std::shared_ptr<const Template> source;  // keeps alive the JSON that pending fields point into
};

struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    GameObject* object;
    Scope* scope;
};

// Builds in two steps: first every object, component and placement (templates copied in place), then
// every field value, so references may point forward and a copy's "scene" paths see the finished scene.
class Builder {
public:
    // `scene`: a scene file, whose {"scene": path} references look in the scene being built.
    Builder(World& world, std::string file, bool scene) : world_(world) {
        scopes_.push_back(std::make_unique<Scope>(world, std::move(file)));
        main_ = scopes_.back().get();
        if (scene) sceneRoots_ = &main_->ctx.roots;
        main_->ctx.sceneRoots = sceneRoots_;
    }

    void BuildEntries(const Json& entries) {
        for (const Json& e : entries) {
            GameObject* obj = BuildObject(e, nullptr, *main_);
            if (!obj) return;
            main_->topLevel.push_back(obj);
        }
        if (CloseScope(*main_)) ReadFields();
    }

    // A template's root; `path` is the template being copied, when known.
    void BuildOne(const Json& entry, const std::string& path) {
        if (!path.empty()) chain_.push_back(path);
        GameObject* obj = BuildObject(entry, nullptr, *main_);
        if (!obj) return;
        main_->topLevel.push_back(obj);
        if (CloseScope(*main_)) ReadFields();
    }

    BuildResult Take() {
        BuildResult r;
        r.error = error_;
        if (error_.empty()) {
            r.objects = std::move(objects_);
            r.roots = main_->ctx.roots;
        }
        return r;
    }

private:
    static std::string Label(const Json& j) {
        if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
        if (j.contains("template") && j["template"].is_string()) return j["template"].get<std::string>();
        return "GameObject";
    }

    std::string Where(const Scope& s, const GameObject* obj) const {
        std::string w = s.ctx.file() + ": object '" + (obj ? obj->name : std::string("?")) + "'";
        if (obj) {
            auto it = s.idOf.find(obj);
            if (it != s.idOf.end()) w += " (id " + std::to_string(it->second) + ")";
        }
        return w;
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    Scope& NewScope(std::string file) {
        scopes_.push_back(std::make_unique<Scope>(world_, std::move(file)));
        Scope& s = *scopes_.back();
        s.ctx.sceneRoots = sceneRoots_;
        s.ctx.depth = static_cast<int>(chain_.size());
        return s;
    }

    GameObject* BuildObject(const Json& j, GameObject* parent, Scope& s) {
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(++d) {}
            ~DepthGuard() { --depth; }
        } guard(depth_);
        if (!j.is_object()) {
            Fail(s.ctx.file() + ": an object entry must be a JSON object, got " + JsonTypeName(j));
            return nullptr;
        }
        if (j.contains("name") && !j["name"].is_string()) {
            Fail(s.ctx.file() + ": object '" + Label(j) + "', field 'name': expected a string");
            return nullptr;
        }
        // "world" is the world pose a scene dump writes for readers outside the game; loading ignores it.
        static const char* kKeys[] = {"id",       "name",     "tag",   "layer",      "active",
                                      "position", "rotation", "scale", "components", "children",
                                      "parent",   "template", "world"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) {
                Fail(s.ctx.file() + ": object '" + Label(j) + "': unknown member '" + it.key() + "'");
                return nullptr;
            }
        }

        GameObject* obj = nullptr;
        size_t inherited = 0;  // components the copy brought from its template
        if (j.contains("template")) {
            obj = BuildFromTemplate(j["template"], Label(j), s);
            if (!obj) return nullptr;
            if (j.contains("name")) obj->name = j["name"].get<std::string>();
            inherited = obj->components().size();
        } else {
            if (objects_.size() >= world_.maxObjectsPerLoad()) {
                Fail(main_->ctx.file() + ": more than " + std::to_string(world_.maxObjectsPerLoad()) +
                     " objects, counting those of every template copied in (the last one asked for by " +
                     s.ctx.file() + ")");
                return nullptr;
            }
            objects_.push_back(NewDetachedObject(world_, Label(j)));
            obj = objects_.back().get();
        }
        if (parent) AttachDetached(*obj, *parent);

        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) {
                Fail(Where(s, obj) + ", field 'id': expected an integer");
                return nullptr;
            }
            int64_t id = j["id"].get<int64_t>();
            if (!s.ctx.ids.emplace(id, obj).second) {
                Fail(Where(s, obj) + ", field 'id': the id " + std::to_string(id) + " is used twice");
                return nullptr;
            }
            s.idOf[obj] = id;
        }
        if (!ReadHeader(j, *obj, s)) return nullptr;

        if (j.contains("components")) {
            const Json& comps = j["components"];
            if (!comps.is_array()) {
                Fail(Where(s, obj) + ", field 'components': expected an array");
                return nullptr;
            }
            std::vector<bool> overridden(inherited, false);
            for (const Json& c : comps) {
                if (!AddComponent(c, *obj, s, overridden)) return nullptr;
            }
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) {
                Fail(Where(s, obj) + ", field 'children': expected an array");
                return nullptr;
            }
            if (!kids.empty() && depth_ >= kMaxObjectDepth) {
                Fail(Where(s, obj) + ", field 'children': objects nested more than " +
                     std::to_string(kMaxObjectDepth) + " deep");
                return nullptr;
            }
            for (const Json& k : kids) {
                if (!BuildObject(k, obj, s)) return nullptr;
            }
        }
        if (j.contains("parent")) {
            if (parent) {
                Fail(Where(s, obj) + ", field 'parent': a nested object cannot also name a parent");
                return nullptr;
            }
            s.parentLinks.push_back({obj, &j["parent"]});
        }
        return obj;
    }

    GameObject* BuildFromTemplate(const Json& path, const std::string& label, Scope& s) {
        std::string where = s.ctx.file() + ": object '" + label + "', field 'template': ";
        if (!path.is_string()) {
            Fail(where + "expected a resource path, got " + JsonTypeName(path));
            return nullptr;
        }
        std::string p = path.get<std::string>();
        if (std::find(chain_.begin(), chain_.end(), p) != chain_.end()) {
            Fail(where + "template '" + p + "' includes itself");
            return nullptr;
        }
        if (chain_.size() >= kMaxTemplateDepth) {
            Fail(where + "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
            return nullptr;
        }
        std::string why;
        std::shared_ptr<const Template> tmpl = world_.resources().Lookup(p, why);
        if (!tmpl) {
            Fail(where + "template '" + p + "' " + why);
            return nullptr;
        }
        Scope& sub = NewScope(tmpl->file());
        sub.source = tmpl;
        chain_.push_back(p);
        // The template's root is the including entry's object: one level, not two.
        --depth_;
        GameObject* root = BuildObject(tmpl->json(), nullptr, sub);
        ++depth_;
        chain_.pop_back();
        if (!root) return nullptr;
        sub.topLevel.push_back(root);
        if (!CloseScope(sub)) return nullptr;
        return root;
    }

    bool ReadHeader(const Json& j, GameObject& obj, const Scope& s) {
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return Fail(Where(s, &obj) + ", field 'tag': expected a string");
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
            if (layer < 0) {
                return Fail(Where(s, &obj) +
                            ", field 'layer': expected a layer number 0..31 or a known layer name");
            }
            obj.layer = layer;
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                return Fail(Where(s, &obj) + ", field 'active': expected true or false");
            obj.SetActive(j["active"].get<bool>());
        }
        // The object form ({"y": 2}) changes only the members it names, on top of what the entry (or its
        // template) already has.
        Transform& t = obj.transform();
        if (j.contains("position")) {
            Vec3 v = t.localPosition();
            if (auto err = ReadFloats(j["position"], &v.x, 3, "xyz")) {
                return Fail(Where(s, &obj) + ", field 'position': " + *err);
            }
            t.SetLocalPosition(v);
        }
        if (j.contains("rotation")) {
            Vec3 v = j["rotation"].is_object() ? t.localEulerAngles() : Vec3(0);
            if (auto err = ReadFloats(j["rotation"], &v.x, 3, "xyz")) {
                return Fail(Where(s, &obj) + ", field 'rotation': " + *err);
            }
            t.SetLocalEulerAngles(v);
        }
        if (j.contains("scale")) {
            Vec3 v = t.localScale();
            if (auto err = ReadFloats(j["scale"], &v.x, 3, "xyz")) {
                return Fail(Where(s, &obj) + ", field 'scale': " + *err);
            }
            t.SetLocalScale(v);
        }
        return true;
    }

    // On a template copy (`overridden` has one slot per component it brought), a component type the copy
    // already has takes the entry's values on top of the template's; any other type is added.
    bool AddComponent(const Json& c, GameObject& obj, Scope& s, std::vector<bool>& overridden) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            return Fail(Where(s, &obj) + ", field 'components': each component needs a \"type\" name");
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) return Fail(Where(s, &obj) + ", component '" + typeName + "': unknown component type");
        Component* comp = nullptr;
        for (size_t i = 0; i < overridden.size() && !comp; ++i) {
            const Component& existing = *obj.components()[i];
            if (!overridden[i] && std::type_index(typeid(existing)) == type->type) {
                overridden[i] = true;
                comp = obj.components()[i].get();
            }
        }
        if (type->isBase()) {
            return Fail(Where(s, &obj) + ", component '" + typeName +
                        "': a base of component types, not a component of its own");
        }
        if (!comp) comp = obj.AttachComponent(type->create());
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) {
                return Fail(Where(s, &obj) + ", component '" + typeName +
                            "', field 'enabled': expected true or false");
            }
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        pending_.push_back({comp, type, &c, &obj, &s});
        return true;
    }

    // Links the flat "parent" entries of one file and fixes its roots.
    bool CloseScope(Scope& s) {
        // A parent named by path starts at the file's top-level entries.
        s.ctx.roots = s.topLevel;
        for (auto& [obj, ref] : s.parentLinks) {
            GameObject* parent = nullptr;
            std::string err;
            if (!s.ctx.ResolveObject(*ref, parent, err) || !parent) {
                return Fail(Where(s, obj) + ", field 'parent': " + (err.empty() ? "no parent object" : err));
            }
            // Only an object of this build: hanging a detached object under a live one would leave the
            // live one pointing at it if the build fails.
            Transform* top = &parent->transform();
            while (top->parent()) top = top->parent();
            if (std::find(s.topLevel.begin(), s.topLevel.end(), &top->gameObject()) == s.topLevel.end()) {
                return Fail(Where(s, obj) + ", field 'parent': the parent must be an object of this file");
            }
            if (parent->transform().IsChildOf(obj->transform())) {
                return Fail(Where(s, obj) +
                            ", field 'parent': an object cannot be its own parent or ancestor");
            }
            AttachDetached(*obj, *parent);
        }
        s.ctx.roots.clear();
        for (GameObject* o : s.topLevel) {
            if (!o->transform().parent()) s.ctx.roots.push_back(o);
        }
        // Fields are read once everything is built, after the including entry may have renamed this
        // copy; the file's own paths still start at the name it gave.
        s.ctx.rootNames.clear();
        for (GameObject* o : s.ctx.roots) s.ctx.rootNames.push_back(o->name);
        return true;
    }

    bool ReadFields() {
        for (const PendingComponent& p : pending_) {
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                std::string where = Where(*p.scope, p.object) + ", component '" + p.type->name +
                                    "', field '" + it.key() + "'";
                const FieldInfo* field = p.type->FindField(it.key());
                if (!field) return Fail(where + ": no such field");
                if (auto err = field->read(*p.component, it.value(), p.scope->ctx))
                    return Fail(where + ": " + *err);
            }
        }
        return CheckValues();
    }

    // Values each of which reads well but that leave the component unusable (a path without a length, a
    // body without mass), named by file and object like a bad field.
    bool CheckValues() {
        for (const PendingComponent& p : pending_) {
            for (const TypeInfo* t = p.type; t; t = t->base) {
                if (!t->check) continue;
                if (auto err = t->check(*p.component))
                    return Fail(Where(*p.scope, p.object) + ", component '" + p.type->name + "': " + *err);
            }
        }
        return true;
    }

    World& world_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    Scope* main_ = nullptr;
    const std::vector<GameObject*>* sceneRoots_ = nullptr;
    std::vector<std::string> chain_;  // templates being copied, outermost first
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<PendingComponent> pending_;
    std::string error_;
    int depth_ = 0;  // objects being built, outermost first, across template copies
};

}  // namespace

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot be read (a folder)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    if (auto nul = NulByteError(text)) {
        error = file.string() + ": " + *nul;
        return false;
    }
    if (int line = 0; !CheckJsonDepth(text, kMaxSceneJsonDepth, line)) {
        error = file.string() + ": line " + std::to_string(line) + ": arrays and objects nested more than " +
                std::to_string(kMaxSceneJsonDepth) + " deep";
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        std::string what = e.what();
        if (auto pos = what.find("] "); what.rfind("[json.exception", 0) == 0 && pos != std::string::npos) {
            what = what.substr(pos + 2);
        }
        error = file.string() + ": " + what;
        return false;
    }
    return true;
}

BuildResult BuildObjectTree(World& world, const Json& object, const std::string& file, int /*depth*/) {
    Builder b(world, file, false);
    b.BuildOne(object, {});
    return b.Take();
}

BuildResult BuildTemplateCopy(World& world, const Template& tmpl) {
    Builder b(world, tmpl.file(), false);
    b.BuildOne(tmpl.json(), tmpl.path());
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
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "objects") {
            BuildResult r;
            r.error = file.string() + ": unknown member '" + it.key() + "'";
            return r;
        }
    }
    Builder b(world, file.string(), true);
    b.BuildEntries(j["objects"]);
    return b.Take();
}

BuildResult LoadSceneFile(World& world, std::string_view name) {
    if (!IsSafeContentPath(name)) {
        BuildResult r;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here.
        r.error.append("\"").append(name).append("\" is not a scene name");
        return r;
    }
    return LoadObjectsFile(world, world.contentDir() / "scenes" / (std::string(name) + ".json"));
}

}  // namespace engine
