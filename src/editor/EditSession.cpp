#include "editor/EditSession.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "editor/RunTool.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ContentWatcher.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

namespace editor {

using engine::Json;
using engine::Vec3;

namespace {

constexpr std::string_view kContent = "Content";
constexpr std::string_view kTrack = "Track";
constexpr std::string_view kStartButton = "Canvas/Menu/StartButton";
// A play starts this far before the selected beat, so the runner meets it at speed.
constexpr double kPlayLeadIn = 6.0;
// Metres a duplicate lands after its original.
constexpr double kDuplicateOffset = 4.0;
constexpr int32_t kEditorViewPriority = 1000;
// Where the view stands: metres behind the beat it looks at and above the track, and what it looks at with
// nothing selected.
constexpr float kViewBack = 16.0f;
constexpr float kViewHeight = 10.0f;
constexpr float kStartView = 12.0f;
// How far beyond the track's edge the mouse still points at a place (which a save then refuses).
constexpr float kBesideTrack = 1.0f;

Vec3 RightOf(Vec3 dir) {
    Vec3 r(dir.z, 0, -dir.x);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : Vec3(1, 0, 0);
}

float YawOf(Vec3 dir) {
    return std::atan2(dir.x, dir.z);
}

std::string KeysText(const Beat& b) {
    std::string s = b.arg;
    for (const auto& [k, v] : b.keys) {
        if (k != "lane") s += "," + k + "=" + v;
    }
    return s;
}

bool HasLane(const Beat& b) {
    const BeatKind* k = BeatSchema::Known().Find(b.kind);
    return k && k->Has("lane");
}

std::string LastLines(const std::string& text, size_t lines) {
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    size_t at = t.size();
    for (size_t n = 0; n < lines && at != std::string::npos && at > 0; ++n) at = t.rfind('\n', at - 1);
    return at == std::string::npos ? t : t.substr(at + 1);
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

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
        if (e.contains("yaw") && e["yaw"].is_number()) p.yaw = e["yaw"].get<double>();
        // The beat must read as one: checked against the known kinds now, not when first placed.
        std::string why;
        if (!BeatList::Parse("z 0: " + p.beat, file.string() + " entry '" + p.name + "'", why)) {
            error = why;
            return {};
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> DefaultGenerator() {
    return {"python3", std::string(GOBBLE_SOURCE_DIR) + "/tools/make_layouts.py"};
}

EditSession::EditSession(engine::World& world, EditorConfig config)
    : world_(world), config_(std::move(config)), limits_(config_.limits) {
    std::string error;
    const auto file = config_.contentDir / "editor" / "palette.json";
    palette_ = LoadPalette(file, error);
    if (!error.empty()) engine::Log::Warning("Editor: the palette is empty: " + error);
}

EditSession::~EditSession() = default;

engine::SplinePath* EditSession::path() const {
    LoadLevel* loader = LoadLevel::instance(world_).get();
    engine::GameObject* p = loader ? loader->chosenPath() : nullptr;
    return p ? p->GetComponent<engine::SplinePath>() : nullptr;
}

engine::GameObject* EditSession::Content() const {
    engine::GameObject* layout = layout_.get();
    if (!layout) return nullptr;
    for (engine::Transform* c : layout->transform().children()) {
        if (c->gameObject().name == kContent) return &c->gameObject();
    }
    return nullptr;
}

engine::GameObject* EditSession::GroupOf(uint64_t id) const {
    auto it = groups_.find(id);
    return it == groups_.end() ? nullptr : it->second.object.get();
}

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
    const bool reopen = !loaded_.file().empty();
    if (!reopen) {
        std::string error;
        const auto file = config_.contentDir / "layouts" / (layoutName_ + ".txt");
        auto list = BeatList::Load(file.string(), error);
        if (!list) return error;
        list_ = std::move(*list);
        loaded_ = list_;
        level_ = world_.prefs().GetInt(SaveKeys::kLevel);
    }
    // The groups of the fresh copy, by the name each beat had when that copy's file was written (as read,
    // or as last saved).
    groups_.clear();
    engine::GameObject* content = Content();
    std::map<std::string, engine::GameObject*> byName;
    if (content) {
        for (engine::Transform* c : content->transform().children()) byName.emplace(c->gameObject().name, &c->gameObject());
    }
    // The copy was built from the file as read, or (when the game has reloaded it since) as last saved: a
    // group that only the saved names have tells.
    const BeatList* version = &loaded_;
    std::set<std::string> loadedNames;
    for (const auto& [id, name] : loaded_.GroupNames()) loadedNames.insert(name);
    for (const auto& [id, name] : saved_.GroupNames()) {
        if (byName.count(name) && !loadedNames.count(name)) version = &saved_;
    }
    copyIds_.clear();
    for (const auto& [id, name] : version->GroupNames()) {
        copyIds_.insert(id);
        auto it = byName.find(name);
        if (it == byName.end()) continue;
        const Beat* b = version->Find(id);
        groups_[id] = LiveGroup{engine::Ref(it->second), b->z, b->lane(), false, KeysText(*b)};
    }
    ReadLimits();
    if (!content) engine::Log::Warning("Editor: " + layoutResource_ + " has no \"Content\" object; its beats show once saved");
    Sync();
    if (!camera_) {
        engine::GameObject& cam = world_.CreateObject("EditorView");
        auto* vc = cam.AddComponent<engine::VirtualCamera>();
        vc->fieldOfView = 55;
        vc->blendIn = 0;
        vc->SetPriority(kEditorViewPriority);
        camera_ = engine::Ref(&cam);
    }
    engine::SetActiveIfLive(camera_, true);
    PlaceCamera();
    status_ = "editing " + layoutName_ + " (" + std::to_string(list_.size()) + " beats)";
    return std::nullopt;
}

std::string EditSession::BeatLabel(const Beat& beat) const {
    std::string name = beat.GroupName();
    for (const auto& [id, n] : list_.GroupNames()) {
        if (id == beat.id) name = n;
    }
    return "beat '" + name + "' (" + list_.file() + " line " + std::to_string(list_.LineOf(beat.id)) + ")";
}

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
        off.y = 0;
        const float side = glm::dot(off, RightOf(dir0));
        const float d1 = d0 + dz;
        const Vec3 a1 = p->PointAtDistance(d1, engine::EndOfPath::Stop);
        const Vec3 dir1 = p->DirectionAtDistance(d1, engine::EndOfPath::Stop);
        Vec3 next = a1 + RightOf(dir1) * (side + dl);
        next.y = at.y;
        piece->SetPosition(next);
        const engine::Quat turn = glm::angleAxis(YawOf(dir1) - YawOf(dir0), Vec3(0, 1, 0));
        piece->SetRotation(turn * piece->rotation());
    }
    g.z = z;
    g.lane = lane;
}

void EditSession::Build(const Beat& beat, LiveGroup& g) {
    engine::GameObject* content = Content();
    engine::GameObject* layout = layout_.get();
    if (!layout) return;
    if (!content) content = &world_.CreateObject(std::string(kContent), &layout->transform());
    auto pending = pendingSources_.find(beat.id);
    if (pending != pendingSources_.end()) {
        // A duplicate: a copy of its original's pieces, laid where the copy goes.
        engine::Template copy("editor/duplicate", list_.file(), pending->second.json);
        engine::GameObject* group = engine::Instantiate(world_, copy, &content->transform());
        if (!group) return;
        g = LiveGroup{engine::Ref(group), pending->second.z, pending->second.lane, false, KeysText(beat)};
        Relay(g, beat.z, beat.lane());
        return;
    }
    engine::GameObject& group = world_.CreateObject(beat.GroupName(), &content->transform());
    g = LiveGroup{engine::Ref(&group), beat.z, beat.lane(), true, KeysText(beat)};
    const PaletteEntry* entry = EntryFor(beat);
    std::string why;
    std::shared_ptr<const engine::Template> tmpl;
    if (entry && !entry->piece.empty()) {
        tmpl = world_.resources().Lookup(entry->piece, why);
    } else if (beat.kind == "template") {
        tmpl = world_.resources().Lookup(beat.arg, why);
    }
    engine::SplinePath* p = path();
    if (!tmpl || !p) {
        status_ = beat.GroupName() + ": its pieces show once the layout is saved";
        return;
    }
    const int count = std::clamp(static_cast<int>(beat.Number("count", 1)), 1, 200);
    const double step = beat.Number("step", 2);
    for (int i = 0; i < count; ++i) {
        const float d = static_cast<float>(beat.z + i * step);
        const Vec3 dir = p->DirectionAtDistance(d, engine::EndOfPath::Stop);
        Vec3 at = p->PointAtDistance(d, engine::EndOfPath::Stop) + RightOf(dir) * static_cast<float>(beat.lane());
        at.y += static_cast<float>(entry ? entry->height : 0) + tmpl->localPosition().y;
        // A template beat's yaw key, or the entry's, is a world heading; otherwise the pieces turn with the track.
        std::optional<double> heading = entry ? entry->yaw : std::nullopt;
        if (beat.Find("yaw")) heading = beat.Number("yaw", 0);
        const float yaw = heading ? glm::radians(static_cast<float>(*heading)) : YawOf(dir);
        const engine::Quat rot = glm::angleAxis(yaw, Vec3(0, 1, 0)) * tmpl->localRotation();
        engine::Instantiate(world_, *tmpl, {&group.transform(), at, rot});
    }
}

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
            groups_[id] = g;
            continue;
        }
        LiveGroup& g = it->second;
        engine::GameObject* object = g.object.get();
        object->SetActive(true);
        object->name = name;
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

std::optional<std::string> EditSession::Commit(BeatList next, std::optional<uint64_t> select, std::string what) {
    undo_.push_back(std::move(list_));
    redo_.clear();
    list_ = std::move(next);
    dirty_ = true;
    if (select) selected_ = select;
    if (selected_ && !list_.Find(*selected_)) selected_.reset();
    Sync();
    PlaceCamera();
    status_ = std::move(what);
    return std::nullopt;
}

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

std::optional<std::string> EditSession::WriteField(engine::GameObject& object, size_t component, const std::string& field,
                                                   const engine::Json& value) {
    if (component >= object.components().size()) return "no component " + std::to_string(component);
    engine::Component& c = *object.components()[component];
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(c)));
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return "no field '" + field + "'";
    engine::LoadContext ctx(world_, "editor");
    return f->read(c, value, ctx);
}

std::optional<std::string> EditSession::SetPieceField(engine::Component& component, std::string_view field,
                                                      const engine::Json& value) {
    engine::GameObject& object = component.gameObject();
    const auto& all = object.components();
    const auto at = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == &component; });
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (at == all.end() || !f) return "no field '" + std::string(field) + "' on " + object.name;
    engine::WriteContext wctx(world_);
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

void EditSession::SelectBeat(std::optional<uint64_t> id) {
    selected_ = id && list_.Find(*id) ? id : std::nullopt;
    piece_ = {};
    PlaceCamera();
}

std::optional<std::string> EditSession::Select(std::string_view path) {
    if (const Beat* b = list_.FindByGroup(path)) {
        SelectBeat(b->id);
        return std::nullopt;
    }
    // A path in the live scene, or from the layout down ("Level1/Content/z40 wall").
    engine::GameObject* o = world_.FindByPath(path);
    if (!o && layout_ && path.starts_with(layoutName_ + "/")) {
        o = layout_.get();
        std::string_view rest = path.substr(layoutName_.size() + 1);
        while (o && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            engine::GameObject* next = nullptr;
            for (engine::Transform* c : o->transform().children()) {
                if (c->gameObject().name == name) next = &c->gameObject();
            }
            o = next;
        }
    }
    engine::GameObject* piece = nullptr;
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& [id, g] : groups_) {
            if (g.object.get() == o && list_.Find(id)) {
                SelectBeat(id);
                SelectPiece(piece);
                return std::nullopt;
            }
        }
        piece = o;
    }
    return "select " + std::string(path) + ": no beat of " + layoutName_ + " has that object or group";
}

std::optional<uint64_t> EditSession::Pick(Vec3 origin, Vec3 direction) const {
    const Vec3 dir = glm::normalize(direction);
    auto owner = [&](engine::GameObject* o) -> std::optional<uint64_t> {
        for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
            for (const auto& [id, g] : groups_) {
                if (g.object.get() == o && list_.Find(id)) return id;
            }
        }
        return std::nullopt;
    };
    if (auto hit = engine::PhysicsSystem::Of(world_).Raycast(origin, dir, 1000.0f)) {
        if (auto id = owner(hit->gameObject)) return id;
    }
    // Objects without a collider, or triggers: the nearest piece whose bounding sphere the ray crosses.
    std::optional<uint64_t> best;
    float bestT = 1e9f;
    for (const auto& [id, g] : groups_) {
        engine::GameObject* group = g.object.get();
        if (!group || !group->activeInHierarchy() || !list_.Find(id)) continue;
        for (engine::Transform* piece : group->transform().children()) {
            const Vec3 s = piece->lossyScale();
            const float radius = 0.6f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z), 1.0f});
            const Vec3 c = piece->position() - origin;
            const float t = glm::dot(c, dir);
            if (t < 0) continue;
            if (glm::length(c - dir * t) <= radius && t < bestT) {
                bestT = t;
                best = id;
            }
        }
    }
    return best;
}

std::optional<std::pair<double, double>> EditSession::TrackPointUnder(Vec3 origin, Vec3 direction) const {
    engine::SplinePath* p = path();
    if (!p || std::abs(direction.y) < 1e-5f) return std::nullopt;
    const float t = -origin.y / direction.y;
    if (t <= 0) return std::nullopt;
    const Vec3 at = origin + direction * t;
    const float d = p->ClosestDistanceAlongPath(at);
    Vec3 off = at - p->PointAtDistance(d, engine::EndOfPath::Stop);
    off.y = 0;
    const float side = glm::dot(off, RightOf(p->DirectionAtDistance(d, engine::EndOfPath::Stop)));
    if (std::abs(side) > limits_.trackWidth / 2 + kBesideTrack) return std::nullopt;
    return std::make_pair(static_cast<double>(d), static_cast<double>(side));
}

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
    edited.Replace(next.id, next);
    return Commit(std::move(edited), next.id, "set " + std::string(field) + " " + std::string(value));
}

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
    beat.id = 0;
    // The lane goes first among the keys, as the layouts write it; a kind without lanes spans the track.
    if (HasLane(beat)) {
        beat.Set("lane", "");
        beat.keys.insert(beat.keys.begin(), {"lane", FormatNumber(lane)});
    }
    BeatList next = list_;
    const uint64_t id = next.Insert(beat);
    return Commit(std::move(next), id, "placed " + std::string(name) + " at z " + FormatNumber(z));
}

std::optional<std::string> EditSession::Move(double z, double lane) {
    if (!selected_) return "move: nothing is selected";
    if (z < 0) return "move: z " + FormatNumber(z) + " is before the path's start";
    Beat next = *list_.Find(*selected_);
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
        const auto n = static_cast<long>(at) + lanes;
        lane = grid[static_cast<size_t>(std::clamp(n, 0L, static_cast<long>(grid.size()) - 1))];
    }
    return Move(std::max(0.0, b->z + steps * config_.zStep), lane);
}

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
        pendingSources_[id] = Source{engine::DumpObject(*it->second.object, ctx), it->second.z, it->second.lane};
    }
    return Commit(std::move(next), id, "duplicated");
}

std::optional<std::string> EditSession::Delete() {
    if (!selected_) return "delete: nothing is selected";
    BeatList next = list_;
    next.Remove(*selected_);
    return Commit(std::move(next), std::nullopt, "deleted");
}

std::vector<std::string> EditSession::Check() const {
    std::vector<std::string> problems;
    engine::SplinePath* p = path();
    for (const Beat* b : list_.beats()) {
        const int count = std::max(1, static_cast<int>(b->Number("count", 1)));
        const double step = b->Number("step", 2);
        const std::string what = b->kind == "soldier" || b->kind == "squad" ? "a soldier " : "a piece ";
        for (int i = 0; i < count; ++i) {
            const double d = b->z + i * step;
            std::optional<std::string> problem = OffTrackProblem(static_cast<float>(b->lane()), limits_);
            const float worldZ = p ? p->PointAtDistance(static_cast<float>(d), engine::EndOfPath::Stop).z
                                   : static_cast<float>(d);
            if (!problem) problem = EndingAreaProblem(worldZ, limits_);
            if (p && !problem && d > p->length()) problem = "lies beyond the path's end";
            if (problem) {
                problems.push_back(BeatLabel(*b) + ": " + what + *problem);
                break;
            }
        }
    }
    return problems;
}

std::optional<std::string> EditSession::Save() {
    if (!open()) return "save: no layout is open";
    if (auto problems = Check(); !problems.empty()) {
        std::string why = "save refused, nothing written: " + problems[0];
        if (problems.size() > 1) why += " (and " + std::to_string(problems.size() - 1) + " more)";
        status_ = why;
        return why;
    }
    if (config_.generator.empty()) return "save refused, nothing written: no layout generator to run";
    namespace fs = std::filesystem;
    const std::string sub = layoutResource_.substr(0, layoutResource_.rfind('/'));
    const fs::path stage = config_.contentDir / (".editor-save-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(stage, ec);
    auto refuse = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove_all(stage, ignored);
        status_ = "save refused, nothing written: " + why;
        return status_;
    };
    fs::create_directories(stage / "layouts", ec);
    const fs::path stagedList = stage / "layouts" / (layoutName_ + ".txt");
    if (ec || !WriteFile(stagedList, list_.Write())) return refuse(stagedList.string() + " cannot be written");
    std::vector<std::string> argv = config_.generator;
    for (const std::string& a : {std::string("--data"), stage.string(), std::string("--only"), layoutName_})
        argv.push_back(a);
    const ToolResult run = RunTool(argv);
    if (!run.started) return refuse(run.output);
    if (run.exitStatus != 0)
        return refuse("the layout generator failed (status " + std::to_string(run.exitStatus) + "): " +
                      LastLines(run.output, 3));
    const fs::path stagedJson = stage / "resources" / sub / (layoutName_ + ".json");
    if (!fs::is_regular_file(stagedJson, ec)) return refuse("the layout generator wrote no " + sub + "/" + layoutName_ + ".json");
    const fs::path listFile = config_.contentDir / "layouts" / (layoutName_ + ".txt");
    const fs::path jsonFile = config_.contentDir / "resources" / sub / (layoutName_ + ".json");
    fs::create_directories(listFile.parent_path(), ec);
    fs::create_directories(jsonFile.parent_path(), ec);
    fs::rename(stagedJson, jsonFile, ec);
    if (ec) return refuse(jsonFile.string() + " cannot be replaced: " + ec.message());
    fs::rename(stagedList, listFile, ec);
    if (ec) return refuse(listFile.string() + " cannot be replaced: " + ec.message());
    fs::remove_all(stage, ec);
    saved_ = list_;
    dirty_ = false;
    // The files just written are this session's own: the watcher takes them in now, so they do not come
    // back as a change made on disk.
    if (engine::ContentWatcher* watcher = world_.resources().watcher()) (void)watcher->Poll();
    ShowSaved(jsonFile);
    status_ = "saved layouts/" + layoutName_ + ".txt and resources/" + sub + "/" + layoutName_ + ".json";
    engine::Log::Info("Editor: " + status_);
    return std::nullopt;
}

void EditSession::ShowSaved(const std::filesystem::path& file) {
    Json layout;
    std::string error;
    engine::GameObject* content = Content();
    if (!content || !engine::ReadJsonFile(file, layout, error)) return;
    std::map<std::string, const Json*> saved;
    if (!layout.is_object() || !layout.contains("children") || !layout["children"].is_array()) return;
    for (const Json& c : layout["children"]) {
        if (!c.is_object() || c.value("name", "") != kContent || !c.contains("children") || !c["children"].is_array())
            continue;
        for (const Json& g : c["children"]) {
            if (g.is_object()) saved[g.value("name", "")] = &g;
        }
    }
    // Groups the editor built, or whose beat's keys changed since they were laid, become the saved file's.
    for (const auto& [id, name] : list_.GroupNames()) {
        const Beat* beat = list_.Find(id);
        // A beat of the copy's own file whose group the copy lacks stays as it is, as in Sync.
        if (!groups_.count(id) && copyIds_.count(id)) continue;
        LiveGroup& g = groups_[id];
        if (g.object && !g.built && g.keys == KeysText(*beat)) continue;
        auto it = saved.find(name);
        if (it == saved.end()) continue;
        engine::Template tmpl(layoutResource_ + "/" + name, file.string(), *it->second);
        engine::GameObject* group = engine::Instantiate(world_, tmpl, &content->transform());
        if (!group) continue;
        if (g.object) world_.Destroy(g.object.get());
        g = LiveGroup{engine::Ref(group), beat->z, beat->lane(), false, KeysText(*beat)};
    }
}

void EditSession::ReadLimits() {
    limits_ = config_.limits;
    engine::GameObject* layout = layout_.get();
    if (!layout) return;
    for (engine::Transform* c : layout->transform().children()) {
        if (c->gameObject().name != kTrack) continue;
        float end = -1e9f, width = 0;
        for (engine::Transform* tile : c->children()) {
            // A tile's top: its scale across and along, turned by its heading.
            const Vec3 size = tile->lossyScale();
            const Vec3 along = tile->rotation() * Vec3(0, 0, size.z * 0.5f);
            const Vec3 across = tile->rotation() * Vec3(size.x * 0.5f, 0, 0);
            end = std::max(end, tile->position().z + std::abs(along.z) + std::abs(across.z));
            width = std::max(width, std::abs(size.x));
        }
        if (c->childCount() > 0) {
            limits_.layoutEnd = end;
            limits_.trackWidth = width;
        }
    }
}

void EditSession::PlaceCamera() {
    engine::GameObject* cam = camera_.get();
    engine::SplinePath* p = path();
    if (!cam || !p) return;
    double z = 0, lane = 0;
    if (selected_) {
        if (const Beat* b = list_.Find(*selected_)) {
            z = b->z;
            lane = b->lane();
        }
    }
    // Behind and above the beat, looking down the track at it; with nothing selected, at the start.
    const float d = static_cast<float>(selected_ ? z : kStartView);
    const Vec3 dir = p->DirectionAtDistance(d, engine::EndOfPath::Stop);
    const Vec3 target = p->PointAtDistance(d, engine::EndOfPath::Stop) + RightOf(dir) * static_cast<float>(lane);
    const Vec3 eye = target - dir * kViewBack + Vec3(0, kViewHeight, 0);
    cam->transform().SetPosition(eye);
    cam->transform().SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), Vec3(0, 1, 0)));
}

std::optional<std::string> EditSession::Play() {
    if (!open()) return "play: no layout is open";
    if (playing_) return "play: already playing";
    PlayerController* player = PlayerController::instance(world_).get();
    if (!player) return "play: the scene has no runner";
    const double from = selected_ ? list_.Find(*selected_)->z : 0;
    // The runner as the level would have it there: the fruit of the last changer before the beat, grown by
    // the fruit of that kind met since.
    std::string kind = player->Name;
    int eaten = 0;
    for (const Beat* b : list_.beats()) {
        if (b->z >= from) continue;
        if (b->kind == "changer") {
            kind = b->arg;
            eaten = 0;
        } else if (b->kind == "fruit" && b->arg == kind) {
            eaten += std::max(1, static_cast<int>(b->Number("count", 1)));
        }
    }
    engine::SetActiveIfLive(camera_, false);
    engine::Input::Of(world_).PushButtonPress(std::string(kStartButton));
    playing_ = true;
    playFrom_ = from;
    playKind_ = kind;
    playEaten_ = eaten;
    placed_ = false;
    status_ = "playing from z " + FormatNumber(from) + " (Escape: back to editing)";
    return std::nullopt;
}

void EditSession::Stop() {
    if (!playing_) return;
    playing_ = false;
    // The save goes back to the level being edited, and the scene comes back fresh for the edits.
    world_.prefs().SetInt(SaveKeys::kLevel, level_);
    world_.time().timeScale = 1;
    if (auto error = world_.LoadSceneNow("game")) {
        engine::Log::Error("Editor: the game scene does not load again: " + *error);
        return;
    }
    if (auto error = Open()) engine::Log::Error("Editor: " + *error);
    status_ = "back to editing";
}

void EditSession::PollContent() {
    if (playing_ || ++pollFrames_ < kPollFrames) return;
    pollFrames_ = 0;
    engine::ContentWatcher* watcher = world_.resources().watcher();
    // The watcher logs each file it reads again.
    if (!watcher || watcher->Poll().empty()) return;
    if (auto error = world_.LoadSceneNow("game")) {
        engine::Log::Error("Editor: the game scene does not load again: " + *error);
        return;
    }
    if (auto error = Open()) engine::Log::Error("Editor: " + *error);
    status_ = "content changed on disk: the level shows it";
}

void EditSession::Update() {
    PollContent();
    for (const std::string& command : engine::Input::Of(world_).editCommands()) {
        if (auto error = Run(command)) {
            engine::Log::Warning("Editor: edit " + command + ": " + *error);
            ++failures_;
        }
    }
    if (!playing_ || placed_) return;
    PlayerController* player = PlayerController::instance(world_).get();
    if (!player || !player->gamestarted) return;
    // The run has started: put the runner where the play starts, as the level would have it there.
    placed_ = true;
    if (PathFollower* follower = player->pathFollower.get())
        follower->distanceTravelled = static_cast<float>(std::max(0.0, playFrom_ - kPlayLeadIn));
    player->Name = playKind_;
    const float grown = std::min(player->maxGrow, player->scale() + player->Grow * static_cast<float>(playEaten_));
    player->transform().SetLocalScale(Vec3(grown));
}

std::optional<std::string> EditSession::Run(std::string_view command) {
    std::string_view rest = command;
    auto word = [&]() {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const size_t end = rest.find(' ');
        std::string_view w = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        return w;
    };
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
        Stop();
    } else {
        error = "unknown edit command '" + std::string(verb) + "'";
    }
    if (error) status_ = *error;
    return error;
}

}  // namespace editor
