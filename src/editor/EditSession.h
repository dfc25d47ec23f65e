// The level editor's session: the loaded layout's beat list, the live scene's copy of it and the edits
// between them. Every edit changes the beat list and the live scene together (the beat's group under the
// layout's "Content" moves, hides or is built) and can be undone and redone; a save checks the run's rules,
// writes the beat list and has the layout generator write the layout's file beside it, or writes nothing.
//
// The desktop window drives it from its panels, the mouse and the keys; scripts drive it with their
// `edit` lines (platform/input/InputScript.h), which `Update` carries out each frame.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "editor/BeatList.h"
#include "editor/LayoutRules.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {
class SplinePath;
class VirtualCamera;
}  // namespace engine

namespace editor {

// One thing the palette places: a beat (its kind, argument and keys; z and lane come from where it goes)
// and the template the live scene shows for each of its pieces.
struct PaletteEntry {
    std::string name;   // what `edit place NAME Z LANE` and the palette's button say: "coins", "fruit-Apple"
    std::string group;  // the palette's heading: "Pick-ups", "Obstacles", "Props"
    std::string beat;   // "coins, count 4, step 2"
    std::string piece;  // a template path; empty: shown once the layout is saved
    double height = 0;  // how high above the track each piece stands
    std::optional<double> yaw;  // a world heading for each piece (degrees); none: along the track
};

// data/editor/palette.json: {"entries": [{"name", "group", "beat", "piece"}]}. Empty with `error` set
// (naming the file and entry) when it cannot be read.
std::vector<PaletteEntry> LoadPalette(const std::filesystem::path& file, std::string& error);

struct EditorConfig {
    // Where the layout's beat list is read from and saved to (layouts/<Name>.txt) and where the layout
    // generator writes its file (resources/...): the game's content folder.
    std::filesystem::path contentDir;
    // The generator and its fixed arguments; the save adds "--data DIR --only NAME".
    std::vector<std::string> generator;
    TrackLimits limits;  // for a layout whose ground does not tell
    // Lanes the mouse and the arrow keys snap to, metres from the centre line.
    std::vector<double> lanes{-4.2, -2.8, -1.4, 0, 1.4, 2.8, 4.2};
    double zStep = 1.0;  // metres an arrow key moves a beat along the track
};

// The default generator: the source tree's tools/make_layouts.py under python3.
std::vector<std::string> DefaultGenerator();

class EditSession {
public:
    EditSession(engine::World& world, EditorConfig config);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    // Takes the layout the game scene has loaded: its beat list and its groups in the live scene. The
    // error, naming the file, when there is none to edit. Called again after a play, it keeps the edits and
    // lays them onto the fresh copy.
    std::optional<std::string> Open();
    bool open() const { return layout_ != nullptr; }

    // One script command ("select PATH", "move 60 -2.8"...): the error, if any.
    std::optional<std::string> Run(std::string_view command);
    // Carries out this frame's scripted commands (each failure logs one warning) and, once a play's run has
    // started, puts the runner where the play starts.
    void Update();

    // Selection: an object path in the live scene (a beat's group or one of its pieces), or a group name.
    std::optional<std::string> Select(std::string_view path);
    void SelectBeat(std::optional<uint64_t> id);
    std::optional<uint64_t> selected() const { return selected_; }
    // One piece of the selected beat, for the inspector (a path selecting a piece, or the panels' choice).
    engine::GameObject* selectedPiece() const { return piece_.get(); }
    void SelectPiece(engine::GameObject* piece) { piece_ = piece ? engine::Ref(piece) : engine::Ref<engine::GameObject>(); }
    // The beat whose pieces the ray passes nearest to (within their bounds), or none.
    std::optional<uint64_t> Pick(engine::Vec3 origin, engine::Vec3 direction) const;
    // The point on the track's plane under a ray, as distance along the path and lane; none off the track.
    std::optional<std::pair<double, double>> TrackPointUnder(engine::Vec3 origin, engine::Vec3 direction) const;

    // Edits of the selected beat (or a new one), each undoable; the error, if any.
    std::optional<std::string> Set(std::string_view field, std::string_view value);
    std::optional<std::string> Place(std::string_view name, double z, double lane);
    std::optional<std::string> Move(double z, double lane);
    // Moves the selection by whole lanes and steps along the track (the arrow keys).
    std::optional<std::string> Nudge(int lanes, int steps);
    std::optional<std::string> Duplicate();
    std::optional<std::string> Delete();
    // A registered field of one component of a piece, set on the live scene (the beat list holds no
    // fields): undoable like the rest. The error (the field's own reading of the value), if any.
    std::optional<std::string> SetPieceField(engine::Component& component, std::string_view field, const engine::Json& value);
    bool Undo();
    bool Redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool dirty() const { return dirty_; }
    // While editing (not during a play), the content the world watches on disk (--watch, on in edit mode)
    // is looked at every `kPollFrames` frames: a changed template, layout, table or scene brings the scene
    // back fresh at once, with the edits laid onto it again as after a play.
    static constexpr int kPollFrames = 30;

    // Problems that would make the saved layout invalid: "beat 'z60 coins lane-7' (line 12): a piece sits
    // ... off the track". Empty: it may be saved.
    std::vector<std::string> Check() const;
    // Checks, then writes layouts/<Name>.txt and the generated file through temporary files; on any
    // failure nothing is written and the reason is returned.
    std::optional<std::string> Save();

    // Play from the selected beat (or the start) in this world; Stop (Escape) comes back to editing with
    // the edits kept.
    std::optional<std::string> Play();
    void Stop();
    bool playing() const { return playing_; }

    const BeatList& beats() const { return list_; }
    const std::string& layoutName() const { return layoutName_; }
    const std::vector<PaletteEntry>& palette() const { return palette_; }
    // The live group of a beat (hidden when the beat is deleted), or null.
    engine::GameObject* GroupOf(uint64_t id) const;
    engine::SplinePath* path() const;
    const EditorConfig& config() const { return config_; }
    // The frame the checks use: the layout's own where it tells (its ground's width and where its ground
    // ends, which is where the ending area starts), else the configured one.
    const TrackLimits& limits() const { return limits_; }
    // What the last command did or why it failed, for the status line.
    const std::string& status() const { return status_; }
    // Scripted commands that failed so far.
    int failures() const { return failures_; }

private:
    struct LiveGroup {
        engine::Ref<engine::GameObject> object;
        double z = 0, lane = 0;  // where its pieces stand now
        bool built = false;      // made by the editor from the palette (rebuilt when its keys change)
        std::string keys;        // the keys it was built with
    };

    // Makes an edit: the list as it was goes on the undo stack, the new one is laid onto the live scene.
    std::optional<std::string> Commit(BeatList next, std::optional<uint64_t> select, std::string what);
    // A field edit as undo and redo see it: the component (by its object and place) and both values.
    struct FieldEdit {
        engine::Ref<engine::GameObject> object;
        size_t component = 0;
        std::string field;
        engine::Json before, after;
    };
    using Edit = std::variant<BeatList, FieldEdit>;
    // Undo or redo: the edit from the top of `from` is taken back (or made again), its other side onto `to`.
    bool Step(std::vector<Edit>& from, std::vector<Edit>& to, bool undo);
    // Writes a field's value; the error, if any.
    std::optional<std::string> WriteField(engine::GameObject& object, size_t component, const std::string& field,
                                          const engine::Json& value);
    // Makes the live scene show `list_`: moves, hides, shows and builds groups.
    void Sync();
    void Relay(LiveGroup& g, double z, double lane);
    void Build(const Beat& beat, LiveGroup& g);
    const PaletteEntry* EntryFor(const Beat& beat) const;
    engine::GameObject* Content() const;
    // After a save: what the live scene could only approximate (rows built from the palette, keys changed)
    // is replaced by the saved file's groups.
    void ShowSaved(const std::filesystem::path& file);
    // The layout's frame from its ground.
    void ReadLimits();
    void PlaceCamera();
    std::string BeatLabel(const Beat& beat) const;

    engine::World& world_;
    EditorConfig config_;
    TrackLimits limits_;
    std::vector<PaletteEntry> palette_;
    engine::Ref<engine::GameObject> layout_;
    std::string layoutName_;
    std::string layoutResource_;  // "NewLevelsMain/Level1"
    BeatList list_;
    // The beats as they were read, and as last saved: the live copy's groups carry the names of one.
    BeatList loaded_, saved_;
    // A duplicate's pieces until its group is built: the original's scene data and where it stood.
    struct Source {
        engine::Json json;
        double z = 0, lane = 0;
    };
    std::map<uint64_t, Source> pendingSources_;
    std::map<uint64_t, LiveGroup> groups_;
    // The beats of the file the live copy was built from.
    std::set<uint64_t> copyIds_;
    std::vector<Edit> undo_, redo_;
    std::optional<uint64_t> selected_;
    engine::Ref<engine::GameObject> piece_;
    bool dirty_ = false;
    int pollFrames_ = 0;
    void PollContent();
    // The game scene loaded afresh and the layout opened on it again, the edits laid on (after a play, or
    // when the content changed on disk); false when the scene does not load (logged).
    bool ReloadScene();
    bool playing_ = false;
    bool placed_ = false;  // the play's runner has been put at its start
    double playFrom_ = 0;
    std::string playKind_;
    int playEaten_ = 0;
    int32_t level_ = 0;  // the save's level while editing, put back after a play
    engine::Ref<engine::GameObject> camera_;
    std::string status_;
    int failures_ = 0;
};

}  // namespace editor
