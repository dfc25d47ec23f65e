// Scene and template data into objects.
//
// Entries are read into their compact built form, `ObjectProto`, in ObjectProtoReader.cpp.
//
// A placed template: an entry {"template": "Pickups/Coin", ...} is a copy of that template with the
// entry's own values (name, tag, layer, active, position, rotation, scale, components) on its root, and
// "overrides" for the objects inside it, by path from the copy's root:
//
//   {"template": "Gates/Changer", "position": [0, 0, 40],
//    "overrides": {"Body": {"active": false, "MeshRenderer": {"color": "#FFCC00"}},
//                  "Body/Sign": {"tag": "Bonus", "position": {"y": 2}}}}
//
// Each key of "overrides" is a chain of child names below the root ("Body/Sign", through templates nested
// in the template too); its object holds header values (name, tag, layer, active, position, rotation,
// scale, read as an entry's are) and, under a component type's name, field values (and "enabled") for
// the first component of that type the object has. References in an override's values resolve in the
// file that places the copy. Only what exists can be overridden: an unknown path, header field,
// component or field fails the load with one error naming the file, the placed object, the path and the
// field ("Level1.json: object 'z10 coin', override 'Body', component 'MeshRenderer', field 'colour': no
// such field").
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/SceneBuild.h"
#include "platform/core/World.h"
#include "platform/scene/ContentWatcher.h"
#include "platform/scene/Resources.h"
#include "platform/core/NulBytes.h"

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
    std::shared_ptr<const Template> source;  // keeps alive the entries that pending fields point into
};

struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const ProtoComponent* values;
    GameObject* object;
    Scope* scope;
    std::string where;  // an override's place ("<file>: object 'X', override 'Body'"); empty: the object's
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

    void BuildEntries(const std::vector<ObjectProto>& entries) {
        for (const ObjectProto& e : entries) {
            GameObject* obj = BuildObject(e, nullptr, *main_);
            if (!obj) return;
            main_->topLevel.push_back(obj);
        }
        if (CloseScope(*main_)) ReadFields();
    }

    // A template's root; `path` is the template being copied, when known.
    void BuildOne(const ObjectProto& entry, const std::string& path) {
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

    GameObject* BuildObject(const ObjectProto& j, GameObject* parent, Scope& s) {
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(++d) {}
            ~DepthGuard() { --depth; }
        } guard(depth_);
        if (j.extra && !j.extra->fatal.empty()) {
            Fail(j.extra->fatal);
            return nullptr;
        }

        GameObject* obj = nullptr;
        size_t inherited = 0;  // components the copy brought from its template
        if (j.isCopy) {
            obj = BuildFromTemplate(j.templatePath, j.name, s);
            if (!obj) return nullptr;
            if (j.hasName) obj->name = j.name;
            inherited = obj->components().size();
        } else {
            if (objects_.size() >= world_.maxObjectsPerLoad()) {
                Fail(main_->ctx.file() + ": more than " + std::to_string(world_.maxObjectsPerLoad()) +
                     " objects, counting those of every template copied in (the last one asked for by " +
                     s.ctx.file() + ")");
                return nullptr;
            }
            objects_.push_back(NewDetachedObject(world_, j.name));
            obj = objects_.back().get();
        }
        if (parent) AttachDetached(*obj, *parent);

        if (j.hasId) {
            if (!s.ctx.ids.emplace(j.id, obj).second) {
                Fail(Where(s, obj) + ", field 'id': the id " + std::to_string(j.id) + " is used twice");
                return nullptr;
            }
            s.idOf[obj] = j.id;
        }
        if (j.extra && !j.extra->error.empty()) {
            Fail(Where(s, obj) + j.extra->error);
            return nullptr;
        }
        if (!ReadHeader(j, *obj, Where(s, obj))) return nullptr;

        std::vector<bool> overridden(inherited, false);
        for (const ProtoComponent& c : j.components) AddComponent(c, *obj, s, overridden);
        if (!j.children.empty() && depth_ >= kMaxObjectDepth) {
            Fail(Where(s, obj) + ", field 'children': objects nested more than " +
                 std::to_string(kMaxObjectDepth) + " deep");
            return nullptr;
        }
        for (const ObjectProto& k : j.children) {
            if (!BuildObject(k, obj, s)) return nullptr;
        }
        if (j.extra) {
            if (!ApplyOverrides(j.extra->overrides, *obj, s, j.templatePath)) return nullptr;
            if (j.extra->hasParent) {
                if (parent) {
                    Fail(Where(s, obj) + ", field 'parent': a nested object cannot also name a parent");
                    return nullptr;
                }
                s.parentLinks.push_back({obj, &j.extra->parent});
            }
        }
        return obj;
    }

    GameObject* BuildFromTemplate(const std::string& p, const std::string& label, Scope& s) {
        std::string where = s.ctx.file() + ": object '" + label + "', field 'template': ";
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
        GameObject* root = BuildObject(tmpl->root(), nullptr, sub);
        ++depth_;
        chain_.pop_back();
        if (!root) return nullptr;
        sub.topLevel.push_back(root);
        if (!CloseScope(sub)) return nullptr;
        return root;
    }

    // A copy's overrides (see the top of this file): only what the copy has can be changed.
    bool ApplyOverrides(const std::vector<std::pair<std::string, ObjectProto>>& overrides, GameObject& root,
                        Scope& s, const std::string& tmpl) {
        for (const auto& [path, body] : overrides) {
            const std::string where = Where(s, &root) + ", override '" + path + "'";
            Transform* found = path.empty() ? nullptr : root.transform().Find(path);
            if (!found || found == &root.transform()) {
                return Fail(where + ": template '" + tmpl + "' has no object at that path");
            }
            if (body.extra && !body.extra->error.empty()) return Fail(where + body.extra->error);
            GameObject& target = found->gameObject();
            for (const ProtoComponent& c : body.components) {
                const std::string at = where + ", component '" + c.type->name + "'";
                Component* comp = nullptr;
                for (const auto& existing : target.components()) {
                    if (std::type_index(typeid(*existing)) == c.type->type) {
                        comp = existing.get();
                        break;
                    }
                }
                if (!comp) return Fail(at + ": the object has no such component");
                for (const ProtoField& f : c.fields) {
                    if (!f.field) return Fail(at + ", field '" + f.value.get<std::string>() + "': no such field");
                }
                if (c.enabled >= 0) comp->SetEnabled(c.enabled == 1);
                pending_.push_back({comp, c.type, &c, &target, &s, at});
            }
            if (body.hasName) target.name = body.name;
            if (!ReadHeader(body, target, where)) return false;
        }
        return true;
    }

    bool ReadHeader(const ObjectProto& j, GameObject& obj, const std::string& where) {
        if (j.hasTag) obj.tag = j.tag;
        if (j.extra && j.extra->hasLayer) {
            const Json& l = j.extra->layer;
            int layer = -1;
            if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) {
                layer = static_cast<int>(l.get<int64_t>());
            } else if (l.is_string()) {
                layer = world_.layers().NameToLayer(l.get<std::string>());
            }
            if (layer < 0) {
                return Fail(where + ", field 'layer': expected a layer number 0..31 or a known layer name");
            }
            obj.layer = layer;
        }
        if (j.active >= 0) obj.SetActive(j.active == 1);
        // The object form ({"y": 2}) changes only the members it names, on top of what the entry (or its
        // template) already has.
        Transform& t = obj.transform();
        if (j.position.given) t.SetLocalPosition(j.position.Over(t.localPosition()));
        if (j.rotation.given) t.SetLocalEulerAngles(j.rotation.Over(t.localEulerAngles()));
        if (j.scale.given) t.SetLocalScale(j.scale.Over(t.localScale()));
        return true;
    }

    // On a template copy (`overridden` has one slot per component it brought), a component type the copy
    // already has takes the entry's values on top of the template's; any other type is added.
    void AddComponent(const ProtoComponent& c, GameObject& obj, Scope& s, std::vector<bool>& overridden) {
        Component* comp = nullptr;
        for (size_t i = 0; i < overridden.size() && !comp; ++i) {
            const Component& existing = *obj.components()[i];
            if (!overridden[i] && std::type_index(typeid(existing)) == c.type->type) {
                overridden[i] = true;
                comp = obj.components()[i].get();
            }
        }
        if (!comp) comp = obj.AttachComponent(c.type->create());
        if (c.enabled >= 0) comp->SetEnabled(c.enabled == 1);
        pending_.push_back({comp, c.type, &c, &obj, &s, {}});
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
            const std::string where = p.where.empty()
                                          ? Where(*p.scope, p.object) + ", component '" + p.type->name + "'"
                                          : p.where;
            for (const ProtoField& f : p.values->fields) {
                if (!f.field) return Fail(where + ", field '" + f.value.get<std::string>() + "': no such field");
                if (auto err = f.field->read(*p.component, f.value, p.scope->ctx))
                    return Fail(where + ", field '" + f.field->name + "': " + *err);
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
    return BuildObjectTree(world, ReadObjectProto(object, file), file);
}

BuildResult BuildObjectTree(World& world, const ObjectProto& object, const std::string& file) {
    Builder b(world, file, false);
    b.BuildOne(object, {});
    return b.Take();
}

BuildResult BuildTemplateCopy(World& world, const Template& tmpl) {
    Builder b(world, tmpl.file(), false);
    b.BuildOne(tmpl.root(), tmpl.path());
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
    return BuildSceneJson(world, j, file.string());
}

BuildResult BuildSceneJson(World& world, const Json& j, const std::string& name) {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        BuildResult r;
        r.error = name + ": expected an object with an \"objects\" array";
        return r;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "objects") {
            BuildResult r;
            r.error = name + ": unknown member '" + it.key() + "'";
            return r;
        }
    }
    std::vector<ObjectProto> entries;
    entries.reserve(j["objects"].size());
    for (const Json& e : j["objects"]) entries.push_back(ReadObjectProto(e, name));
    Builder b(world, name, true);
    b.BuildEntries(entries);
    return b.Take();
}

BuildResult LoadSceneFile(World& world, std::string_view name) {
    if (!IsSafeContentPath(name)) {
        BuildResult r;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here.
        r.error.append("\"").append(name).append("\" is not a scene name");
        return r;
    }
    const std::filesystem::path file = world.contentDir() / "scenes" / (std::string(name) + ".json");
    if (ContentWatcher* watcher = world.resources().watcher()) {
        watcher->Poll();
        std::string error;
        const Json* scene = watcher->Scene(file, error);
        if (!scene) {
            BuildResult r;
            r.error = error;
            return r;
        }
        return BuildSceneJson(world, *scene, file.string());
    }
    return LoadObjectsFile(world, file);
}

}  // namespace engine
