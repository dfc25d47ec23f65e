// The editor session's save and its checks: the track's limits read from the layout, the checks a save
// must pass, the save through the level generator, and content changed on disk shown again.
#include "editor/EditSession.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "editor/EditSessionShared.h"
#include "editor/RunTool.h"
#include "platform/core/Log.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/ContentWatcher.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"

namespace editor {

using engine::Json;
using engine::Vec3;

namespace {

// The direct child of the layout whose own children are the track tiles that ReadLimits measures.
constexpr std::string_view kTrack = "Track";

// Trailing line ends are dropped first so that they do not count as lines; each turn then steps
// back to the line end before. Asked for 3 lines of "a\nb\nc\nd\n", it stops at the end of "a" and
// returns "b\nc\nd". When no earlier line end is found, the whole text is returned.
std::string LastLines(const std::string& text, size_t lines) {
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    size_t at = t.size();
    for (size_t n = 0; n < lines && at != std::string::npos && at > 0; ++n) at = t.rfind('\n', at - 1);
    return at == std::string::npos ? t : t.substr(at + 1);
}

// Binary mode keeps the line ends as BeatList::Write chose them. The stream is closed before it is
// tested, because buffered text may reach the disk, and fail to, only at the close.
bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

// Walks each beat piece by piece, as its count and step lay them out: "z 10: fruit Apple, count 6,
// step 3" is tested at 10, 13 and on to 25. The first bad piece ends its beat, so a beat gives at
// most one problem however many of its pieces are wrong.
std::vector<std::string> EditSession::Check() const {
    std::vector<std::string> problems;
    engine::SplinePath* p = path();
    for (const Beat* b : list_.beats()) {
        // A count below 1 still stands for one piece, so such a beat is checked too.
        const int count = std::max(1, static_cast<int>(b->Number("count", 1)));
        const double step = b->Number("step", 2);
        const std::string what = b->kind == "soldier" || b->kind == "squad" ? "a soldier " : "a piece ";
        for (int i = 0; i < count; ++i) {
            const double d = b->z + i * step;
            std::optional<std::string> problem = OffTrackProblem(static_cast<float>(b->lane()), limits_);
            // The ending area is measured in world z, which differs from the distance along a
            // bending path. Without a path the distance stands in for it, and the length test
            // below is skipped.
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

// Works in a staging folder first: the list is written there, the generator turns it into JSON
// there, and both files are then renamed over the real ones. The reason for a refusal is returned
// and also left in status_.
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
    // The stage lies inside the content folder because a rename cannot cross file systems. The
    // process id in its name keeps two running editors out of each other's stage.
    const fs::path stage = config_.contentDir / (".editor-save-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(stage, ec);
    // Every refusal from here on must go through this, or the staging folder stays behind in the
    // content folder.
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
    // The stage is handed over as the generator's data folder, so it reads the staged list and not
    // the one in the content folder.
    for (const std::string& a : {std::string("--data"), stage.string(), std::string("--only"), layoutName_})
        argv.push_back(a);
    const ToolResult run = RunTool(argv);
    if (!run.started) return refuse(run.output);
    if (run.exitStatus != 0)
        return refuse("the layout generator failed (status " + std::to_string(run.exitStatus) + "): " +
                      LastLines(run.output, 3));
    // A zero exit status is not enough: the file must also be there before the existing JSON is
    // touched.
    const fs::path stagedJson = stage / "resources" / sub / (layoutName_ + ".json");
    if (!fs::is_regular_file(stagedJson, ec)) return refuse("the layout generator wrote no " + sub + "/" + layoutName_ + ".json");
    const fs::path listFile = config_.contentDir / "layouts" / (layoutName_ + ".txt");
    const fs::path jsonFile = config_.contentDir / "resources" / sub / (layoutName_ + ".json");
    // Errors of these two calls are not tested here; a folder that could not be made shows as a
    // failing rename, which sets ec anew.
    fs::create_directories(listFile.parent_path(), ec);
    fs::create_directories(jsonFile.parent_path(), ec);
    fs::rename(stagedJson, jsonFile, ec);
    if (ec) return refuse(jsonFile.string() + " cannot be replaced: " + ec.message());
    fs::rename(stagedList, listFile, ec);
    if (ec) return refuse(listFile.string() + " cannot be replaced: " + ec.message());
    fs::remove_all(stage, ec);
    // Open compares these names with the groups of a reloaded copy to tell which version of the
    // file that copy came from.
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

// Swaps in groups from the JSON just written, matched by group name, without reloading the scene.
// Groups that came from a file and were only moved keep their live objects, since Relay has
// already put them in place.
void EditSession::ShowSaved(const std::filesystem::path& file) {
    Json layout;
    std::string error;
    engine::GameObject* content = Content();
    if (!content || !engine::ReadJsonFile(file, layout, error)) return;
    // The values point into `layout`, which therefore must stay alive and unchanged until the last
    // group is made.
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
        // This adds an empty entry for a beat without a group. If nothing below fills it, its null
        // object lets a later Sync try to build it.
        LiveGroup& g = groups_[id];
        if (g.object && !g.built && g.keys == KeysText(*beat)) continue;
        auto it = saved.find(name);
        if (it == saved.end()) continue;
        engine::Template tmpl(layoutResource_ + "/" + name, file.string(), *it->second);
        // The new group is made before the old one is destroyed, so a failed instantiation leaves
        // the old one showing.
        engine::GameObject* group = engine::Instantiate(world_, tmpl, &content->transform());
        if (!group) continue;
        if (g.object) world_.Destroy(g.object.get());
        // With `built` false, Sync no longer rebuilds this group when its keys change; it only
        // moves it.
        g = LiveGroup{engine::Ref(group), beat->z, beat->lane(), false, KeysText(*beat)};
    }
}

// Starts from the configured limits and replaces the end and the width by what the live tiles
// measure. Without a layout or a track with tiles, the configured values stand.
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
            // Half the length and half the width are turned by the tile's heading, and their z
            // parts added. A tile 6 wide and 10 long at z 50 ends at 55 when straight and at 53
            // when turned by 90 degrees.
            const Vec3 along = tile->rotation() * Vec3(0, 0, size.z * 0.5f);
            const Vec3 across = tile->rotation() * Vec3(size.x * 0.5f, 0, 0);
            end = std::max(end, tile->position().z + std::abs(along.z) + std::abs(across.z));
            width = std::max(width, std::abs(size.x));
        }
        // An empty track would otherwise set the layout's end to the -1e9 the search starts from.
        if (c->childCount() > 0) {
            limits_.layoutEnd = end;
            limits_.trackWidth = width;
        }
    }
}

// Called from Update, but looks at the disk only on each kPollFrames-th call. During a play the
// count stands still, so no reload interrupts the run.
void EditSession::PollContent() {
    if (playing_ || ++pollFrames_ < kPollFrames) return;
    pollFrames_ = 0;
    engine::ContentWatcher* watcher = world_.resources().watcher();
    // The watcher logs each file it reads again.
    if (!watcher || watcher->Poll().empty()) return;
    // The reload runs Open again, which keeps list_ as it is, so unsaved edits are laid over the
    // fresh scene.
    if (ReloadScene()) status_ = "content changed on disk: the level shows it";
}

}  // namespace editor
