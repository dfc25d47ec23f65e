/*
 * Keeps a layout's beat list and its live scene objects in step while it is edited. Open reads the
 * list and ties each beat, by its id, to a group of the loaded copy. A beat edit changes a copy of
 * list_ and hands it to Commit, which stores the old list for undo and calls Sync to build, move,
 * rebuild or hide groups. Field edits of a piece bypass the list and change the live scene alone,
 * but share the undo stack. Run turns text commands into these calls, and Open must have succeeded
 * before they can edit.
 */
#include "editor/EditSession.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "editor/EditSessionShared.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/path/SplinePath.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"

namespace editor {

using engine::Json;
using engine::Vec3;

namespace {

// Metres a duplicate lands after its original.
constexpr double kDuplicateOffset = 4.0;
constexpr int32_t kEditorViewPriority = 1000;

// The heading in radians about the up axis: 0 along +z and about 1.571 along +x. Height and length
// of the vector have no effect.
float YawOf(Vec3 dir) {
    return std::atan2(dir.x, dir.z);
}

// Asks the schema, not the beat's own keys, so a beat that leaves its lane out still counts as
// having one. An unknown kind has none.
bool HasLane(const Beat& b) {
    const BeatKind* k = BeatSchema::Known().Find(b.kind);
    return k && k->Has("lane");
}

}  // namespace

// All or nothing: the first bad entry sets `error` and returns an empty list, dropping the good
// entries before it.
std::vector<PaletteEntry> LoadPalette(const std::filesystem::path& file, std::string& error) {
    std::vector<PaletteEntry> out;
    Json j;
    if (!engine::ReadJsonFile(file, j, error)) return {};
    if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
        error = file.string() + ": needs {\"entries\": [...]}";
        return {};
    }
    for (size_t i = 0; i < j["entries"].size(); ++i) {
        const Json& e = j["entries"][i];
        PaletteEntry p;
        // The order of the tests matters: a key may be read with [] from a const JSON object only
        // once contains has found it.
        const bool good = e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("beat") &&
                          e["beat"].is_string();
        if (!good) {
            error = file.string() + ": entry " + std::to_string(i) + " needs a \"name\" and a \"beat\"";
            return {};
        }
        p.name = e["name"].get<std::string>();
        p.beat = e["beat"].get<std::string>();
        p.group = e.value("group", std::string("Templates"));
        p.piece = e.value("piece", std::string());
        p.height = e.value("height", 0.0);
        // A missing yaw stays unset, which is not the same as 0: unset pieces turn with the track,
        // while 0 fixes their heading.
        if (e.contains("yaw") && e["yaw"].is_number()) p.yaw = e["yaw"].get<double>();
        // The beat must read as one: checked against the known kinds now, not when first placed.
        std::string why;
        // A palette beat has no distance of its own, so "z 0: " is put in front to make it a full
        // line for the parser.
        if (!BeatList::Parse("z 0: " + p.beat, file.string() + " entry '" + p.name + "'", why)) {
            error = why;
            return {};
        }
        out.push_back(std::move(p));
    }
    return out;
}

// The program and its first arguments, to which Save adds its own. The source folder is fixed when
// the editor is compiled, so the script must still be there when a save runs.
std::vector<std::string> DefaultGenerator() {
    return {"python3", std::string(GOBBLE_SOURCE_DIR) + "/tools/make_layouts.py"};
}

// limits_ is read from config_ because the argument has been moved from by then, so the class must
// declare config_ before limits_. A palette that does not load is only logged: Place can still
// take template names.
EditSession::EditSession(engine::World& world, EditorConfig config)
    : world_(world), config_(std::move(config)), limits_(config_.limits) {
    std::string error;
    const auto file = config_.contentDir / "editor" / "palette.json";
    palette_ = LoadPalette(file, error);
    if (!error.empty()) engine::Log::Warning("Editor: the palette is empty: " + error);
}

EditSession::~EditSession() = default;

// Looked up afresh on each call, since a scene reload replaces the loader and its path. Callers
// must expect null: there may be no loader, no chosen path or no spline on it.
engine::SplinePath* EditSession::path() const {
    LoadLevel* loader = LoadLevel::instance(world_).get();
    engine::GameObject* p = loader ? loader->chosenPath() : nullptr;
    return p ? p->GetComponent<engine::SplinePath>() : nullptr;
}

// Only direct children of the layout are searched. Null means the layout is gone or has no such
// child; Build then adds one, while ShowSaved gives up.
engine::GameObject* EditSession::Content() const {
    engine::GameObject* layout = layout_.get();
    if (!layout) return nullptr;
    for (engine::Transform* c : layout->transform().children()) {
        if (c->gameObject().name == kContent) return &c->gameObject();
    }
    return nullptr;
}

// Null for an unknown beat as well as for a beat whose group has no live object.
engine::GameObject* EditSession::GroupOf(uint64_t id) const {
    auto it = groups_.find(id);
    return it == groups_.end() ? nullptr : it->second.object.get();
}

// Runs for the first opening and again after each scene reload. The first run reads the beat list
// from disk; later runs keep list_ and the undo history and only tie them to the new scene
// objects.
std::optional<std::string> EditSession::Open() {
    LoadLevel* loader = LoadLevel::instance(world_).get();
    if (!loader) return "the scene has no level loader: load the game scene to edit a level";
    const auto& tmpl = loader->loadedTemplate();
    if (!tmpl) return "the game scene loaded no layout to edit";
    layoutResource_ = tmpl->path();
    layoutName_ = layoutResource_.substr(layoutResource_.rfind('/') + 1);
    layout_ = {};
    for (engine::Transform* c : loader->transform().children()) {
        if (c->gameObject().name == tmpl->name()) layout_ = engine::Ref(&c->gameObject());
    }
    if (!layout_) return "the layout " + layoutResource_ + " is not in the live scene";
    // loaded_ has a file name only once a list has been read, so this tells a reload from a first
    // opening.
    const bool reopen = !loaded_.file().empty();
    if (!reopen) {
        std::string error;
        const auto file = config_.contentDir / "layouts" / (layoutName_ + ".txt");
        auto list = BeatList::Load(file.string(), error);
        if (!list) return error;
        list_ = std::move(*list);
        // Edits change list_ alone; loaded_ stays as read, to match the names in copies built from
        // that file.
        loaded_ = list_;
        // Stop writes this level back to the preferences, as a play may have moved them on.
        level_ = world_.prefs().GetInt(SaveKeys::kLevel);
    }
    // The groups of the fresh copy, by the name each beat had when that copy's file was written (as read,
    // or as last saved).
    groups_.clear();
    engine::GameObject* content = Content();
    std::map<std::string, engine::GameObject*> byName;
    if (content) {
        // emplace keeps the first object of a repeated name. Repeated beats still match, because
        // GroupNames tells them apart by " #2" and on.
        for (engine::Transform* c : content->transform().children()) byName.emplace(c->gameObject().name, &c->gameObject());
    }
    // The copy was built from the file as read, or (when the game has reloaded it since) as last saved: a
    // group that only the saved names have tells.
    const BeatList* version = &loaded_;
    std::set<std::string> loadedNames;
    for (const auto& [id, name] : loaded_.GroupNames()) loadedNames.insert(name);
    // Suppose a wall read at z 40 was moved to 60 and saved. A copy holding "z60 wall", a name
    // loaded_ lacks, must come from the saved file. Before the first save saved_ is empty, so
    // loaded_ stands.
    for (const auto& [id, name] : saved_.GroupNames()) {
        if (byName.count(name) && !loadedNames.count(name)) version = &saved_;
    }
    copyIds_.clear();
    for (const auto& [id, name] : version->GroupNames()) {
        // Entered before the group is looked up, so that Sync can tell a beat whose group this
        // copy lacks from one added later.
        copyIds_.insert(id);
        auto it = byName.find(name);
        if (it == byName.end()) continue;
        const Beat* b = version->Find(id);
        // The place is taken from the version the copy was built from, not from list_: it says
        // where the pieces lie now. If that is 40 and the edited beat is at 60, Sync moves them by
        // 20.
        groups_[id] = LiveGroup{engine::Ref(it->second), b->z, b->lane(), false, KeysText(*b)};
    }
    ReadLimits();
    if (!content) engine::Log::Warning("Editor: " + layoutResource_ + " has no \"Content\" object; its beats show once saved");
    // Lays the edits made since that version over the fresh copy; it needs groups_ and copyIds_
    // filled first.
    Sync();
    // The view is made once and kept while its object lives; a reload that removed it leads here
    // again.
    if (!camera_) {
        engine::GameObject& cam = world_.CreateObject("EditorView");
        auto* vc = cam.AddComponent<engine::VirtualCamera>();
        vc->fieldOfView = 55;
        vc->blendIn = 0;
        vc->SetPriority(kEditorViewPriority);
        camera_ = engine::Ref(&cam);
    }
    // Play switches the view off, so coming back from a play has to switch it on.
    engine::SetActiveIfLive(camera_, true);
    PlaceCamera();
    status_ = "editing " + layoutName_ + " (" + std::to_string(list_.size()) + " beats)";
    return std::nullopt;
}

// The list is asked for the name because GroupName alone lacks the number of a repeat: the second
// wall at z 40 is labelled 'z40 wall #2'. A beat that is not in the list keeps its plain name.
std::string EditSession::BeatLabel(const Beat& beat) const {
    std::string name = beat.GroupName();
    for (const auto& [id, n] : list_.GroupNames()) {
        if (id == beat.id) name = n;
    }
    return "beat '" + name + "' (" + list_.file() + " line " + std::to_string(list_.LineOf(beat.id)) + ")";
}

// Matches by kind and argument only, so changing a beat's lane or count does not lose its entry.
// The first match wins.
const PaletteEntry* EditSession::EntryFor(const Beat& beat) const {
    for (const PaletteEntry& e : palette_) {
        std::string ignored;
        auto one = BeatList::Parse("z 0: " + e.beat, "palette", ignored);
        if (!one || one->size() != 1) continue;
        const Beat* b = one->beats()[0];
        if (b->kind == beat.kind && b->arg == beat.arg) return &e;
    }
    return nullptr;
}

void EditSession::Relay(LiveGroup& g, double z, double lane) {
    engine::SplinePath* p = path();
    engine::GameObject* object = g.object.get();
    if (!p || !object) return;
    const float dz = static_cast<float>(z - g.z), dl = static_cast<float>(lane - g.lane);
    for (engine::Transform* piece : object->transform().children()) {
        const Vec3 at = piece->position();
        const float d0 = p->ClosestDistanceAlongPath(at);
        const Vec3 a0 = p->PointAtDistance(d0, engine::EndOfPath::Stop);
        const Vec3 dir0 = p->DirectionAtDistance(d0, engine::EndOfPath::Stop);
        Vec3 off = at - a0;
        // Height is left out of the sideways offset; the piece gets its old height back below.
        off.y = 0;
        const float side = glm::dot(off, RightOf(dir0));
        // Each piece starts from its own distance, which keeps the spacing along the track when
        // the group moves into a bend.
        const float d1 = d0 + dz;
        const Vec3 a1 = p->PointAtDistance(d1, engine::EndOfPath::Stop);
        const Vec3 dir1 = p->DirectionAtDistance(d1, engine::EndOfPath::Stop);
        Vec3 next = a1 + RightOf(dir1) * (side + dl);
        next.y = at.y;
        piece->SetPosition(next);
        // Only the change in the track's heading is applied, as a turn about the world's up axis,
        // so a piece keeps its own tilt and its angle to the track.
        const engine::Quat turn = glm::angleAxis(YawOf(dir1) - YawOf(dir0), Vec3(0, 1, 0));
        piece->SetRotation(turn * piece->rotation());
    }
    g.z = z;
    g.lane = lane;
}

// Fills `g` with a live group for the beat: a copy of the original's pieces for a duplicate,
// otherwise pieces of the palette entry's template or of the template the beat names. `g` stays as
// it was when no group could be made.
void EditSession::Build(const Beat& beat, LiveGroup& g) {
    engine::GameObject* content = Content();
    engine::GameObject* layout = layout_.get();
    if (!layout) return;
    if (!content) content = &world_.CreateObject(std::string(kContent), &layout->transform());
    // The entry is not erased after use, so a duplicate that is not yet in the reloaded copy can
    // be built from it again.
    auto pending = pendingSources_.find(beat.id);
    if (pending != pendingSources_.end()) {
        // A duplicate: a copy of its original's pieces, laid where the copy goes.
        engine::Template copy("editor/duplicate", list_.file(), pending->second.json);
        engine::GameObject* group = engine::Instantiate(world_, copy, &content->transform());
        if (!group) return;
        // The copied pieces still lie where the original's did, so the group is recorded there
        // first; Relay then works out the shift to the new beat.
        g = LiveGroup{engine::Ref(group), pending->second.z, pending->second.lane, false, KeysText(beat)};
        Relay(g, beat.z, beat.lane());
        return;
    }
    engine::GameObject& group = world_.CreateObject(beat.GroupName(), &content->transform());
    g = LiveGroup{engine::Ref(&group), beat.z, beat.lane(), true, KeysText(beat)};
    const PaletteEntry* entry = EntryFor(beat);
    std::string why;
    std::shared_ptr<const engine::Template> tmpl;
    // An entry's own piece comes before the beat's argument, so a template beat with such an entry
    // shows that piece.
    if (entry && !entry->piece.empty()) {
        tmpl = world_.resources().Lookup(entry->piece, why);
    } else if (beat.kind == "template") {
        tmpl = world_.resources().Lookup(beat.arg, why);
    }
    engine::SplinePath* p = path();
    if (!tmpl || !p) {
        // The group stays in the scene without pieces, so the beat has an object to be tied to
        // until a save fills it.
        status_ = beat.GroupName() + ": its pieces show once the layout is saved";
        return;
    }
    // The cap of 200 bounds only the live pieces; the beat keeps its count, and Check goes through
    // all of it.
    const int count = std::clamp(static_cast<int>(beat.Number("count", 1)), 1, 200);
    const double step = beat.Number("step", 2);
    for (int i = 0; i < count; ++i) {
        // A beat at z 60 with count 4 and step 2 puts its pieces at 60, 62, 64 and 66 along the
        // path.
        const float d = static_cast<float>(beat.z + i * step);
        const Vec3 dir = p->DirectionAtDistance(d, engine::EndOfPath::Stop);
        Vec3 at = p->PointAtDistance(d, engine::EndOfPath::Stop) + RightOf(dir) * static_cast<float>(beat.lane());
        // Of the template's own position only the height is used; the path and the lane decide the
        // rest.
        at.y += static_cast<float>(entry ? entry->height : 0) + tmpl->localPosition().y;
        // A template beat's yaw key, or the entry's, is a world heading; otherwise the pieces turn with the track.
        // (A flag and a number rather than an optional: GCC 12's optimiser took the optional for one read
        // before it was set, a false -Wmaybe-uninitialized in Release.)
        bool fixedHeading = entry && entry->yaw.has_value();
        double heading = fixedHeading ? *entry->yaw : 0.0;
        if (beat.Find("yaw")) {
            fixedHeading = true;
            heading = beat.Number("yaw", 0);
        }
        // Keys and palette give degrees, while YawOf is already in radians, so only the fixed
        // heading is converted.
        const float yaw = fixedHeading ? glm::radians(static_cast<float>(heading)) : YawOf(dir);
        const engine::Quat rot = glm::angleAxis(yaw, Vec3(0, 1, 0)) * tmpl->localRotation();
        engine::Instantiate(world_, *tmpl, {&group.transform(), at, rot});
    }
}

// Makes the live groups match list_, and must run after each change of the list. A beat without a
// group gets one, a group whose beat moved is moved, and a group whose beat is gone is hidden
// rather than destroyed, so an undo can show it again with its pieces as they were.
void EditSession::Sync() {
    std::set<uint64_t> present;
    const auto names = list_.GroupNames();
    for (const auto& [id, name] : names) {
        present.insert(id);
        const Beat* beat = list_.Find(id);
        auto it = groups_.find(id);
        if (it == groups_.end() || !it->second.object) {
            // A beat of the file the copy was built from whose group the copy lacks stays as it is; one the
            // copy cannot have (placed since, or saved since but not reloaded) is built.
            if (copyIds_.count(id)) continue;
            LiveGroup g;
            Build(*beat, g);
            if (g.object) g.object->name = name;
            // Stored even if Build made nothing; the null object then sends the next Sync through
            // here again.
            groups_[id] = g;
            continue;
        }
        LiveGroup& g = it->second;
        engine::GameObject* object = g.object.get();
        // The group may have been hidden by a delete that has since been undone.
        object->SetActive(true);
        object->name = name;
        // Groups from a file keep their pieces when keys change, because the editor does not
        // repeat all the generator does; ShowSaved brings the new ones after a save.
        if (g.built && g.keys != KeysText(*beat)) {
            world_.Destroy(object);
            LiveGroup rebuilt;
            Build(*beat, rebuilt);
            if (rebuilt.object) rebuilt.object->name = name;
            g = rebuilt;
        } else if (g.z != beat->z || g.lane != beat->lane()) {
            Relay(g, beat->z, beat->lane());
        }
    }
    for (auto& [id, g] : groups_) {
        if (!present.count(id)) engine::SetActiveIfLive(g.object, false);
    }
}

// The one way a new beat list comes into use. The whole old list goes on the undo stack, and since
// list_ is moved from, pointers to its beats must not be used after the call. It has no failure to
// report; returning nullopt lets callers return its result directly.
std::optional<std::string> EditSession::Commit(BeatList next, std::optional<uint64_t> select, std::string what) {
    undo_.push_back(std::move(list_));
    redo_.clear();
    list_ = std::move(next);
    dirty_ = true;
    if (select) selected_ = select;
    // Must come before PlaceCamera and later commands, which look the selected beat up; after a
    // delete it is gone.
    if (selected_ && !list_.Find(*selected_)) selected_.reset();
    Sync();
    PlaceCamera();
    // Set last, since Build may have written its own message while Sync ran.
    status_ = std::move(what);
    return std::nullopt;
}

// Undo and redo are the same step with the stacks exchanged. For a list edit the swap leaves the
// replaced list in `edit`, which is just what the other stack needs to go back. A field edit holds
// both values, so `undo` picks the one to write.
bool EditSession::Step(std::vector<Edit>& from, std::vector<Edit>& to, bool undo) {
    if (from.empty()) return false;
    Edit edit = std::move(from.back());
    from.pop_back();
    if (auto* list = std::get_if<BeatList>(&edit)) {
        std::swap(*list, list_);
        dirty_ = true;
        if (selected_ && !list_.Find(*selected_)) selected_.reset();
        Sync();
    } else {
        // A field of a piece that is gone (a play reloaded the scene) has nothing to take back.
        auto& f = std::get<FieldEdit>(edit);
        if (engine::GameObject* o = f.object.get()) WriteField(*o, f.component, f.field, undo ? f.before : f.after);
    }
    // The entry changes stacks even when its piece is gone, which keeps the remaining steps in
    // order.
    to.push_back(std::move(edit));
    status_ = undo ? "undone" : "redone";
    return true;
}

bool EditSession::Undo() {
    return Step(undo_, redo_, true);
}

bool EditSession::Redo() {
    return Step(redo_, undo_, false);
}

// Takes the component by its index, since undo entries keep an object and an index rather than a
// component pointer. The field is found by name in the registered type, and the result is the
// error of its reader, if any.
std::optional<std::string> EditSession::WriteField(engine::GameObject& object, size_t component, const std::string& field,
                                                   const engine::Json& value) {
    if (component >= object.components().size()) return "no component " + std::to_string(component);
    engine::Component& c = *object.components()[component];
    // typeid of a reference gives the object's actual class, not Component, and that is what the
    // registry is asked for.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(c)));
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return "no field '" + field + "'";
    engine::LoadContext ctx(world_, "editor");
    return f->read(c, value, ctx);
}

// Changes one field of a live piece and records it for undo. The beat list and dirty_ stay
// untouched, so a save does not carry the change and a scene reload loses it.
std::optional<std::string> EditSession::SetPieceField(engine::Component& component, std::string_view field,
                                                      const engine::Json& value) {
    engine::GameObject& object = component.gameObject();
    const auto& all = object.components();
    const auto at = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == &component; });
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (at == all.end() || !f) return "no field '" + std::string(field) + "' on " + object.name;
    engine::WriteContext wctx(world_);
    // The old value is taken here, before WriteField overwrites it. A value the field refuses
    // returns below without touching either stack.
    FieldEdit edit{engine::Ref(&object), static_cast<size_t>(at - all.begin()), std::string(field), f->write(component, wctx), value};
    if (auto error = WriteField(object, edit.component, edit.field, value)) {
        status_ = object.name + ": " + edit.field + ": " + *error;
        return error;
    }
    status_ = object.name + ": " + edit.field + " set (the live scene only)";
    undo_.push_back(std::move(edit));
    redo_.clear();
    return std::nullopt;
}

// Takes three kinds of field: "Type.field" changes a component of the selected piece, z and lane
// go through Move with the other one kept, and anything else edits a copy of the beat. That copy
// is committed only if its written line parses again.
std::optional<std::string> EditSession::Set(std::string_view field, std::string_view value) {
    if (!selected_) return "set: nothing is selected";
    // "Type.field": a registered field of the selected piece's component of that type.
    if (const size_t dot = field.find('.'); dot != std::string_view::npos) {
        engine::GameObject* piece = piece_.get();
        if (!piece) return "set " + std::string(field) + ": no piece is selected (select one by its path)";
        const std::string_view type = field.substr(0, dot), name = field.substr(dot + 1);
        for (const auto& c : piece->components()) {
            const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
            if (!info || info->name != type) continue;
            // A number, true or false, or a JSON value; anything else is a name (an enum's, a path).
            Json v = Json::parse(value, nullptr, false);
            // The last argument of parse turns exceptions off, so bad JSON arrives as a discarded
            // value: "5" becomes a number and "true" a boolean, while a bare word is kept as a
            // string.
            if (v.is_discarded()) v = std::string(value);
            return SetPieceField(*c, name, v);
        }
        return "set " + std::string(field) + ": " + piece->name + " has no " + std::string(type);
    }
    const Beat* beat = list_.Find(*selected_);
    if (field == "z" || field == "lane") {
        const auto v = ParseNumber(value);
        if (!v) return "set " + std::string(field) + ": '" + std::string(value) + "' is not a number";
        return field == "z" ? Move(*v, beat->lane()) : Move(beat->z, *v);
    }
    Beat next = *beat;
    if (field == "arg" || field == "kind") {
        if (field == "kind") next.kind = std::string(value);
        if (field == "arg") next.arg = std::string(value);
    } else {
        next.Set(field, std::string(value));
    }
    // The edited beat must read back as one of its kind.
    std::string error;
    if (!BeatList::Parse(next.Format(), list_.file() + " (set " + std::string(field) + ")", error))
        return "set " + std::string(field) + " " + std::string(value) + ": " + error;
    BeatList edited = list_;
    // `next` is a copy that kept its id, so the beat stays tied to its live group and to the
    // selection.
    edited.Replace(next.id, next);
    return Commit(std::move(edited), next.id, "set " + std::string(field) + " " + std::string(value));
}

// Looks the name up among the palette entries first and then as a template resource, so an entry
// hides a template of the same name. The new beat ends up selected.
std::optional<std::string> EditSession::Place(std::string_view name, double z, double lane) {
    if (!open()) return "place: no layout is open";
    if (z < 0) return "place " + std::string(name) + ": z " + FormatNumber(z) + " is before the path's start";
    std::string beatText;
    for (const PaletteEntry& e : palette_) {
        if (e.name == name) beatText = e.beat;
    }
    if (beatText.empty()) {
        std::string why;
        if (!world_.resources().Lookup(name, why))
            return "place " + std::string(name) + ": no palette entry or template has that name";
        beatText = "template " + std::string(name);
    }
    std::string error;
    auto one = BeatList::Parse("z " + FormatNumber(z) + ": " + beatText, "place " + std::string(name), error);
    if (!one) return error;
    Beat beat = *one->beats()[0];
    // The id came from the one-line list and could equal that of another beat here; with 0, Insert
    // gives a fresh one.
    beat.id = 0;
    // The lane goes first among the keys, as the layouts write it; a kind without lanes spans the track.
    if (HasLane(beat)) {
        // A lane in the palette's text is removed first, so that the line does not end up with
        // two. Placed at lane 2.5, "coins, count 4" becomes "coins, lane 2.5, count 4".
        beat.Set("lane", "");
        beat.keys.insert(beat.keys.begin(), {"lane", FormatNumber(lane)});
    }
    BeatList next = list_;
    const uint64_t id = next.Insert(beat);
    return Commit(std::move(next), id, "placed " + std::string(name) + " at z " + FormatNumber(z));
}

// Moves the selected beat to an absolute place. Set and Nudge come through here too, so the check
// of z and the rules for the lane hold for them as well.
std::optional<std::string> EditSession::Move(double z, double lane) {
    if (!selected_) return "move: nothing is selected";
    if (z < 0) return "move: z " + FormatNumber(z) + " is before the path's start";
    Beat next = *list_.Find(*selected_);
    // Rounded to the three decimals the file can hold, so the list has the value that will be read
    // back: 12.34567 becomes 12.346.
    next.z = std::round(z * 1000) / 1000;
    // A beat that never named its lane keeps it unnamed while it stays on the centre line; a kind without
    // lanes spans the track.
    if (HasLane(next) && (next.Find("lane") || std::abs(lane) > 1e-4)) next.Set("lane", FormatNumber(lane));
    // A move to where it is (a kind without lanes moved across) makes no undo step.
    if (next.Format() == list_.Find(*selected_)->Format()) return std::nullopt;
    BeatList edited = list_;
    edited.Replace(next.id, next);
    return Commit(std::move(edited), next.id, "moved to z " + FormatNumber(z) + " lane " + FormatNumber(lane));
}

// `lanes` counts places in the configured lane grid and `steps` counts multiples of zStep; both
// may be negative. On a grid of -2.8, 0 and 2.8, a beat at 0.5 nudged by 1 starts from 0 and goes
// to 2.8, where a further nudge leaves it. z stops at 0.
std::optional<std::string> EditSession::Nudge(int lanes, int steps) {
    if (!selected_) return "nothing is selected";
    const Beat* b = list_.Find(*selected_);
    const auto& grid = config_.lanes;
    double lane = b->lane();
    if (lanes != 0 && !grid.empty()) {
        // The nearest lane first, then whole lanes from there.
        size_t at = 0;
        for (size_t i = 1; i < grid.size(); ++i) {
            if (std::abs(grid[i] - lane) < std::abs(grid[at] - lane)) at = i;
        }
        // Signed arithmetic, so that a step left of the first lane gives a negative number for the
        // clamp and does not wrap round.
        const auto n = static_cast<long>(at) + lanes;
        lane = grid[static_cast<size_t>(std::clamp(n, 0L, static_cast<long>(grid.size()) - 1))];
    }
    return Move(std::max(0.0, b->z + steps * config_.zStep), lane);
}

// Copies the beat 4 metres further on and keeps a dump of the original's live pieces, so fields
// changed on them can come along. Without a live group there is no dump, and Build makes the copy
// as it would any new beat.
std::optional<std::string> EditSession::Duplicate() {
    if (!selected_) return "duplicate: nothing is selected";
    Beat copy = *list_.Find(*selected_);
    copy.z += kDuplicateOffset;
    const uint64_t original = copy.id;
    copy.id = 0;
    BeatList next = list_;
    const uint64_t id = next.Insert(copy);
    auto it = groups_.find(original);
    if (it != groups_.end() && it->second.object) {
        engine::WriteContext ctx(world_);
        // Must be stored before Commit, whose Sync builds the new group from it. The place is the
        // group's own, as that is where the dumped pieces lie.
        pendingSources_[id] = Source{engine::DumpObject(*it->second.object, ctx), it->second.z, it->second.lane};
    }
    return Commit(std::move(next), id, "duplicated");
}

// The live group is only hidden by Sync, which lets an undo bring it back unchanged. Commit drops
// the selection, since its beat is no longer in the list.
std::optional<std::string> EditSession::Delete() {
    if (!selected_) return "delete: nothing is selected";
    BeatList next = list_;
    next.Remove(*selected_);
    return Commit(std::move(next), std::nullopt, "deleted");
}
// Splits off the verb and passes the remaining words to the matching method. An error is returned
// and also put in status_; on success status_ is left to the method called.
std::optional<std::string> EditSession::Run(std::string_view command) {
    std::string_view rest = command;
    // Takes the next word off the front of `rest`; once nothing is left it gives an empty view,
    // which no verb matches.
    auto word = [&]() {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const size_t end = rest.find(' ');
        std::string_view w = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        return w;
    };
    // Gives all that remains as one argument, so names with spaces such as "z40 wall" can be
    // selected.
    auto trimmed = [&]() {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
        return rest;
    };
    const std::string_view verb = word();
    std::optional<std::string> error;
    if (verb == "select") {
        error = Select(trimmed());
    } else if (verb == "set") {
        const std::string_view field = word();
        error = Set(field, trimmed());
    } else if (verb == "place") {
        const std::string_view name = word();
        // Each call to word uses up text, so z and lane are read in separate statements to fix
        // their order.
        const auto z = ParseNumber(word());
        const auto lane = ParseNumber(word());
        error = z && lane ? Place(name, *z, *lane) : "edit place TEMPLATE Z LANE";
    } else if (verb == "move") {
        const auto z = ParseNumber(word());
        const auto lane = ParseNumber(word());
        error = z && lane ? Move(*z, *lane) : "edit move Z LANE";
    } else if (verb == "duplicate") {
        error = Duplicate();
    } else if (verb == "delete") {
        error = Delete();
    } else if (verb == "undo") {
        if (!Undo()) error = "nothing to undo";
    } else if (verb == "redo") {
        if (!Redo()) error = "nothing to redo";
    } else if (verb == "save") {
        error = Save();
    } else if (verb == "play") {
        error = Play();
    } else if (verb == "stop") {
        // With no play running, Stop returns at once and the command still counts as done.
        Stop();
    } else {
        error = "unknown edit command '" + std::string(verb) + "'";
    }
    if (error) status_ = *error;
    return error;
}

}  // namespace editor
