// The level editor's panels in the game window: the layout's beats and their pieces, an inspector of the
// selected beat's keys and of the selected piece's registered fields, the palette of what can be placed, and
// the tool bar. The view between them picks with the mouse (a click selects what it is over, a drag moves the
// selection along and across the track, snapped to the lanes; with a palette entry chosen a click places it
// on the track there). Keys: arrows move the selection, Delete deletes, Ctrl+D duplicates, Ctrl+Z / Ctrl+Y
// undo and redo, Ctrl+S saves, F5 plays from the selection; Escape during a play comes back.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "editor/EditSession.h"

struct ImGuiContext;
struct ImVec2;

namespace engine {
class UiRenderer;
class World;
}  // namespace engine

namespace app {

class EditorPanels {
public:
    EditorPanels(engine::World& world, editor::EditSession& session, engine::UiRenderer& ui);
    ~EditorPanels();
    EditorPanels(const EditorPanels&) = delete;
    EditorPanels& operator=(const EditorPanels&) = delete;

    // One window event; true when the editor took it (the game does not see it). While a play runs only
    // Escape is the editor's.
    bool Handle(const SDL_Event& e, int width, int height);
    // The panels over the frame just drawn (none while a play runs).
    void Draw(int width, int height);

private:
    void Toolbar(float x, float y, float w);
    void Hierarchy(float x, float y, float w, float h);
    void Inspector(float x, float y, float w, float h);
    void Palette(float x, float y, float w, float h);
    void PieceFields(engine::GameObject& piece);
    bool Shortcut(const SDL_KeyboardEvent& key);
    void ViewDown(float x, float y, int width, int height);
    void ViewUp(float x, float y, int width, int height);
    // The ray through a window pixel from the shown camera.
    bool RayAt(float x, float y, int width, int height, engine::Vec3& origin, engine::Vec3& dir) const;
    double SnapLane(double lane) const;
    // A world point in window pixels; false behind the camera.
    bool ToScreen(engine::Vec3 world, int width, int height, ImVec2& out) const;
    // Rings round the selected beat's pieces and a dot on its spot of the track.
    void Markers(int width, int height);

    engine::World& world_;
    editor::EditSession& session_;
    engine::UiRenderer& ui_;
    ImGuiContext* context_ = nullptr;
    std::string placing_;  // the palette entry a click on the track places
    std::optional<uint64_t> shownSelection_;  // the selection the layout panel last scrolled to
    bool dragging_ = false;
    float downX_ = 0, downY_ = 0;
};

}  // namespace app
