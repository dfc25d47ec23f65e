/*
 * Turns mouse, keyboard and panel input into edits on the session, and draws the panels and
 * markers that show its state. Handle feeds events to a private ImGui context and sends clicks
 * outside the panels to the view code, where a ray from the camera picks, places or moves a beat.
 * Draw rebuilds the panels from the session every frame, and the capture flags ImGui works out
 * there decide what Handle does with the next events. The palette choice and the drag state are
 * shared by both. While the session plays, nothing is drawn and Escape alone is handled.
 */
#include "app/desktop/EditorPanels.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/camera/CameraBrain.h"
#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/Reflection.h"
#include "platform/sdl/UiRenderer.h"

namespace app {

namespace {

using engine::Json;
using engine::Vec3;

// A click that moves less than this many pixels is a click, not a drag.
constexpr float kDragPixels = 6;
// Opacity of the panel backgrounds, where 1 is solid: the scene stays faintly visible behind them.
constexpr float kPanelAlpha = 0.86f;

// An edited text field's value, kept per field while it has the focus.
bool TextField(const char* label, std::string& value) {
    // The buffer is refilled from `value` on each call, but ImGui keeps its own copy of the text
    // while the field is active. `value` therefore changes once, when the edit ends, and true is
    // returned for that frame alone.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s", value.c_str());
    ImGui::InputText(label, buf, sizeof buf);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        value = buf;
        return true;
    }
    return false;
}

// A panel that stays where the layout puts it.
void BeginPanel(const char* title, float x, float y, float w, float h) {
    // These settings apply to the next window begun, so they must come before Begin. They are
    // given again each frame, which makes the panels follow a resized window.
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    ImGui::Begin(title, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
}

// True for an array of exactly `n` numbers, so that callers can read elements 0 to n - 1 as floats
// without a type or range check.
bool IsNumbers(const Json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    return std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); });
}

}  // namespace

EditorPanels::EditorPanels(engine::World& world, editor::EditSession& session, engine::UiRenderer& ui)
    : world_(world), session_(session), ui_(ui) {
    // ImGui works on one current context per process. The one in use before is remembered and put
    // back at the end, so another user of ImGui keeps its own state.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // With no file names ImGui neither loads nor saves window positions; the layout in Draw sets
    // them.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontConfig cfg;
    cfg.SizePixels = 15;
    io.Fonts->AddFontDefault(&cfg);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // ImGui hands this id back in its draw commands, which is how the renderer finds the font
    // texture again. The integer id travels inside ImGui's opaque texture type.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(ui_.CreateTexture(pixels, w, h))));
    // Frees the atlas pixels that `pixels` points to, so it has to follow the texture's creation.
    io.Fonts->ClearTexData();
    // Keys the text fields need, by SDL scancode.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4;
    ImGui::SetCurrentContext(previous);
}

EditorPanels::~EditorPanels() {
    if (context_) ImGui::DestroyContext(context_);
}

// Returns the configured lane nearest to `lane`, or `lane` itself when none are configured. With
// lanes -1, 0 and 1, a value of 0.4 gives 0; on a tie the lane listed first wins.
double EditorPanels::SnapLane(double lane) const {
    const auto& lanes = session_.config().lanes;
    if (lanes.empty()) return lane;
    return *std::min_element(lanes.begin(), lanes.end(),
                             [&](double a, double b) { return std::abs(a - lane) < std::abs(b - lane); });
}

// Builds the world ray through a pixel, the reverse of ToScreen. It fails, leaving the outputs
// alone, when the camera has no pose yet or the view has no area, which would divide by zero.
bool EditorPanels::RayAt(float x, float y, int width, int height, Vec3& origin, Vec3& dir) const {
    const engine::CameraBrain& brain = engine::CameraBrain::Of(world_);
    if (!brain.hasPose() || width <= 0 || height <= 0) return false;
    const engine::CameraPose& pose = brain.pose();
    // Half the view's height at distance 1 from the camera: a field of view of 90 degrees gives 1.
    // The width follows from it through the aspect ratio.
    const float t = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Maps pixels to -1..1 with y turned upwards, since window pixels count down from the top. In
    // a view 800 by 600, pixel (600, 150) becomes (0.5, 0.5).
    const float nx = 2 * x / static_cast<float>(width) - 1, ny = 1 - 2 * y / static_cast<float>(height);
    origin = pose.position;
    dir = glm::normalize(pose.rotation * Vec3(nx * t * aspect, ny * t, 1));
    return true;
}

// Runs the command bound to a key and tells whether there was one. The first group works whatever
// modifiers are held; the second needs Ctrl. Nudge takes the lane step first and the step along
// the track second, the latter ten times larger with Shift.
bool EditorPanels::Shortcut(const SDL_KeyboardEvent& key) {
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
        case SDLK_LEFT: session_.Nudge(-1, 0); return true;
        case SDLK_RIGHT: session_.Nudge(1, 0); return true;
        case SDLK_UP: session_.Nudge(0, shift ? 10 : 1); return true;
        case SDLK_DOWN: session_.Nudge(0, shift ? -10 : -1); return true;
        case SDLK_DELETE: session_.Delete(); return true;
        case SDLK_F5: session_.Play(); return true;
        case SDLK_ESCAPE: placing_.clear(); return true;
        default: break;
    }
    if (!ctrl) return false;
    switch (key.keysym.sym) {
        case SDLK_z: shift ? session_.Redo() : session_.Undo(); return true;
        case SDLK_y: session_.Redo(); return true;
        case SDLK_d: session_.Duplicate(); return true;
        case SDLK_s: session_.Save(); return true;
        default: return false;
    }
}

// A left press in the view. With a palette entry chosen it places that entry; otherwise it selects
// the beat under the pointer and, if there is one, starts a possible drag that ViewUp finishes.
void EditorPanels::ViewDown(float x, float y, int width, int height) {
    Vec3 origin, dir;
    if (!RayAt(x, y, width, height, origin, dir)) return;
    if (!placing_.empty()) {
        // A press that misses the track places nothing. The distance is rounded to a whole unit,
        // 12.4 to 12, and the lane snaps. The palette choice stays set, so further clicks place
        // more of the same.
        if (auto at = session_.TrackPointUnder(origin, dir))
            session_.Place(placing_, std::round(at->first), SnapLane(at->second));
        return;
    }
    const auto picked = session_.Pick(origin, dir);
    session_.SelectBeat(picked);
    dragging_ = picked.has_value();
    // The press position is kept so that ViewUp and Markers can tell a click from a drag.
    downX_ = x;
    downY_ = y;
}

// Ends a drag begun by ViewDown; the beat moves here, on release, and until then Markers merely
// previews the spot.
void EditorPanels::ViewUp(float x, float y, int width, int height) {
    if (!dragging_) return;
    dragging_ = false;
    // A short movement counts as a click, so the beat stays selected where it is.
    if (std::hypot(x - downX_, y - downY_) < kDragPixels) return;
    Vec3 origin, dir;
    if (!RayAt(x, y, width, height, origin, dir)) return;
    // Distances snap to half units and stop at the track's start: 7.3 doubles to 14.6, rounds to
    // 15 and halves to 7.5, while -0.8 becomes 0.
    if (auto at = session_.TrackPointUnder(origin, dir))
        session_.Move(std::max(0.0, std::round(at->first * 2) / 2), SnapLane(at->second));
}

// Returns true for every event kind listed below, whether or not a panel or shortcut used it.
// During play it takes just the Escape press that stops the run and returns false for the rest.
bool EditorPanels::Handle(const SDL_Event& e, int width, int height) {
    if (session_.playing()) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
            session_.Stop();
            return true;
        }
        return false;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // Everything below reads or writes the current context's state, so there must be no return
    // before the previous context is restored.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    bool taken = true;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // ImGui numbers the left button 0, the right 1 and the middle 2; further buttons are
            // counted as the middle one.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            io.MousePos = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            io.MouseDown[b] = down;
            // ImGui sets this flag when the pointer is over a panel or a widget holds the mouse.
            // Without the test, a click on a button would also pick or place something behind it.
            if (b == 0 && !io.WantCaptureMouse) {
                if (down) {
                    ViewDown(io.MousePos.x, io.MousePos.y, width, height);
                } else {
                    ViewUp(io.MousePos.x, io.MousePos.y, width, height);
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // Added up rather than assigned, because several wheel events can arrive between two
            // frames; ImGui clears the sum each frame.
            io.MouseWheel += static_cast<float>(e.wheel.y);
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int sc = e.key.keysym.scancode;
            // Key states are indexed by scancode, matching the KeyMap filled in the constructor.
            // The range check keeps an unusual code from writing outside the array.
            if (sc >= 0 && sc < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[sc] = e.type == SDL_KEYDOWN;
            const SDL_Keymod mod = SDL_GetModState();
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            // While a text field has the focus, keys belong to it: otherwise Delete or an arrow
            // key would also change the selected beat.
            if (e.type == SDL_KEYDOWN && !io.WantTextInput) Shortcut(e.key);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // The mouse's own events carry it; the game does not run while editing.
            break;
        default:
            taken = false;
    }
    ImGui::SetCurrentContext(previous);
    return taken;
}

void EditorPanels::Toolbar(float x, float y, float w) {
    ImGui::SetNextWindowPos(ImVec2(x, y));
    // A height of 0 leaves the height to fit the content, while the width stays as given.
    ImGui::SetNextWindowSize(ImVec2(w, 0));
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    ImGui::Begin("##toolbar", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Text("%s%s", session_.layoutName().c_str(), session_.dirty() ? " *" : "");
    ImGui::SameLine();
    if (ImGui::Button("Undo")) session_.Undo();
    ImGui::SameLine();
    if (ImGui::Button("Redo")) session_.Redo();
    ImGui::SameLine();
    if (ImGui::Button("Duplicate")) session_.Duplicate();
    ImGui::SameLine();
    if (ImGui::Button("Delete")) session_.Delete();
    ImGui::SameLine();
    if (ImGui::Button("Save")) session_.Save();
    ImGui::SameLine();
    if (ImGui::Button("Play (F5)")) session_.Play();
    // The names go in as arguments of "%s", so a percent sign in them is not read as a format. The
    // joined prompt is a temporary that lives until this call returns.
    ImGui::TextWrapped("%s", placing_.empty() ? session_.status().c_str()
                                              : ("Click the track to place " + placing_ + " (Escape: cancel)").c_str());
    ImGui::End();
}

// Lists the beats as a tree with their live pieces beneath. Selecting works both ways: a click
// here selects in the session, and a beat picked in the view is highlighted and scrolled to.
void EditorPanels::Hierarchy(float x, float y, float w, float h) {
    BeginPanel("Layout", x, y, w, h);
    const auto selected = session_.selected();
    for (const auto& [id, name] : session_.beats().GroupNames()) {
        // Ids rather than names tell the rows apart for ImGui, so beats or pieces with equal names
        // still work separately.
        ImGui::PushID(static_cast<int>(id));
        engine::GameObject* group = session_.GroupOf(id);
        // A beat may have no live group; it then counts as having no pieces and shows as a leaf.
        const int pieces = group ? group->transform().childCount() : 0;
        // Opening on the arrow alone leaves a click on the name free to select the beat.
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (pieces == 0) flags |= ImGuiTreeNodeFlags_Leaf;
        if (selected == id) flags |= ImGuiTreeNodeFlags_Selected;
        const bool open = ImGui::TreeNodeEx(name.c_str(), flags);
        // A beat picked in the view scrolls into sight once.
        if (selected == id && shownSelection_ != selected) ImGui::SetScrollHereY();
        if (ImGui::IsItemClicked()) session_.SelectBeat(id);
        if (open) {
            for (int i = 0; group && i < pieces; ++i) {
                engine::GameObject& piece = group->transform().GetChild(i)->gameObject();
                ImGui::PushID(i);
                if (ImGui::Selectable(piece.name.c_str(), session_.selectedPiece() == &piece)) {
                    session_.SelectBeat(id);
                    session_.SelectPiece(&piece);
                }
                ImGui::PopID();
            }
            // TreeNodeEx pushed a level when it returned true, as it also does for a leaf, so each
            // open node needs this pop.
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    // Stored after the loop, since the rows compare against the previous frame's selection to
    // notice a change.
    shownSelection_ = selected;
    ImGui::End();
}

// Shows the registered fields of a piece's components. Each field is written out as JSON, the kind
// of value chooses the widget, and a change goes back through the session as JSON. The order of
// the tests matters: integers also count as numbers, so they are tested first, and the narrower
// cases for ranges and allowed values come before the general ones.
void EditorPanels::PieceFields(engine::GameObject& piece) {
    engine::WriteContext wctx(world_);
    ImGui::Text("%s", piece.name.c_str());
    ImGui::TextDisabled("fields change the live scene");
    int n = 0;
    for (const auto& owned : piece.components()) {
        engine::Component* c = owned.get();
        // typeid on the dereferenced pointer gives the component's actual class, not the base.
        // Components whose type is not registered are left out.
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
        if (!info) continue;
        // Two components of the same type have the same field labels; a number per component keeps
        // their widgets apart.
        ImGui::PushID(n++);
        if (ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const engine::FieldInfo* f : info->AllFields()) {
                Json value = f->write(*c, wctx);
                Json next = value;
                bool changed = false;
                const char* label = f->name.c_str();
                if (value.is_boolean()) {
                    bool b = value.get<bool>();
                    if (ImGui::Checkbox(label, &b)) next = b, changed = true;
                } else if (value.is_number_integer()) {
                    int v = value.get<int>();
                    ImGui::InputInt(label, &v);
                    if (ImGui::IsItemDeactivatedAfterEdit()) next = v, changed = true;
                } else if (value.is_number() && f->range) {
                    // A field with a range gets a slider over it.
                    float v = value.get<float>();
                    ImGui::SliderFloat(label, &v, static_cast<float>(f->range->min), static_cast<float>(f->range->max));
                    if (ImGui::IsItemDeactivatedAfterEdit()) next = v, changed = true;
                } else if (value.is_number()) {
                    float v = value.get<float>();
                    ImGui::DragFloat(label, &v, 0.05f);
                    if (ImGui::IsItemDeactivatedAfterEdit()) next = v, changed = true;
                } else if (IsNumbers(value, 4)) {
                    // Colours are four numbers, red to alpha.
                    float v[4];
                    for (int i = 0; i < 4; ++i) v[i] = value[static_cast<size_t>(i)].get<float>();
                    // The colour widget's own result is used here, so the session gets the colour
                    // on each frame it changes.
                    if (ImGui::ColorEdit4(label, v)) next = Json{v[0], v[1], v[2], v[3]}, changed = true;
                } else if (IsNumbers(value, 3)) {
                    float v[3];
                    for (int i = 0; i < 3; ++i) v[i] = value[static_cast<size_t>(i)].get<float>();
                    ImGui::DragFloat3(label, v, 0.05f);
                    if (ImGui::IsItemDeactivatedAfterEdit()) next = Json{v[0], v[1], v[2]}, changed = true;
                } else if (value.is_string() && !f->allowed.empty()) {
                    // An enum or a field with allowed values: a choice among them.
                    const std::string current = value.get<std::string>();
                    // BeginCombo returns true while the list is open, and EndCombo may be called
                    // only then.
                    if (ImGui::BeginCombo(label, current.c_str())) {
                        for (const std::string& option : f->allowed) {
                            // Choosing the value already set is not an edit and does not reach the
                            // session.
                            if (ImGui::Selectable(option.c_str(), option == current) && option != current)
                                next = option, changed = true;
                        }
                        ImGui::EndCombo();
                    }
                } else if (value.is_string()) {
                    // Template and asset paths, and any other text.
                    std::string s = value.get<std::string>();
                    if (TextField(label, s)) next = s, changed = true;
                } else if (value.is_object() && value.contains("scene")) {
                    // References to scene objects are shown as text and cannot be edited here,
                    // like null values and the remaining kinds below.
                    ImGui::Text("%s -> %s", label, value["scene"].get<std::string>().c_str());
                } else if (value.is_null()) {
                    ImGui::TextDisabled("%s: none", label);
                } else {
                    // Long values are cut to 40 characters to keep them short in the panel.
                    ImGui::TextDisabled("%s: %s", label, value.dump().substr(0, 40).c_str());
                }
                // The session makes the change, by field name, instead of this code writing to the
                // component directly.
                if (changed) session_.SetPieceField(*c, f->name, next);
            }
        }
        ImGui::PopID();
    }
}

// Shows the selected beat's own values, then the fields of the selected piece when there is one.
// The beat's fields change the layout through Move and Set, while the piece's fields go through
// SetPieceField.
void EditorPanels::Inspector(float x, float y, float w, float h) {
    BeginPanel("Inspector", x, y, w, h);
    const auto id = session_.selected();
    // Null both when nothing is selected and when the selected id no longer names a beat.
    const editor::Beat* beat = id ? session_.beats().Find(*id) : nullptr;
    if (!beat) {
        ImGui::TextWrapped("Click an object in the view or a beat in the layout.");
        // Begin needs its End on every path, this early return included.
        ImGui::End();
        return;
    }
    ImGui::TextWrapped("%s", beat->Format().c_str());
    ImGui::Separator();
    double z = beat->z, lane = beat->lane();
    ImGui::InputDouble("z", &z, 1, 10, "%.2f");
    if (ImGui::IsItemDeactivatedAfterEdit()) session_.Move(z, lane);
    // Kinds that span the track have no lane.
    const editor::BeatKind* kind = editor::BeatSchema::Known().Find(beat->kind);
    if (kind && kind->Has("lane")) {
        ImGui::InputDouble("lane", &lane, 1.4, 2.8, "%.2f");
        if (ImGui::IsItemDeactivatedAfterEdit()) session_.Move(beat->z, lane);
    }
    if (!beat->arg.empty()) {
        std::string arg = beat->arg;
        // The kind of beat decides just the label; the value is stored under "arg" in each case.
        if (TextField(beat->kind == "template" ? "template" : beat->kind == "fruit" || beat->kind == "changer" ? "fruit" : "tag", arg))
            session_.Set("arg", arg);
    }
    // A copy: an edit replaces the beat the pointer reads.
    const auto keys = beat->keys;
    for (const auto& [key, value] : keys) {
        // The lane has its own field above, and showing it again would give two widgets for one
        // value.
        if (key == "lane") continue;
        // Key values are kept as text. One that does not parse as a number is shown as 0, and an
        // edit is formatted back to text.
        double v = editor::ParseNumber(value).value_or(0);
        ImGui::InputDouble(key.c_str(), &v, 1, 5, "%.2f");
        if (ImGui::IsItemDeactivatedAfterEdit()) session_.Set(key, editor::FormatNumber(v));
    }
    if (engine::GameObject* piece = session_.selectedPiece()) {
        ImGui::Separator();
        PieceFields(*piece);
    }
    ImGui::End();
}

void EditorPanels::Palette(float x, float y, float w, float h) {
    BeginPanel("Palette", x, y, w, h);
    std::map<std::string, std::vector<const editor::PaletteEntry*>> groups;
    // The map sorts groups by name, so this list keeps them in the order the palette first
    // mentions them.
    std::vector<std::string> order;
    for (const editor::PaletteEntry& e : session_.palette()) {
        if (!groups.count(e.group)) order.push_back(e.group);
        groups[e.group].push_back(&e);
    }
    for (const std::string& g : order) {
        ImGui::TextDisabled("%s", g.c_str());
        float used = 0;
        for (const editor::PaletteEntry* e : groups[g]) {
            // Estimates the button's width as its text plus 16 for padding, with 8 for the gap
            // added below. In a panel 300 wide with texts 100 wide, the first button takes 124,
            // the second fits since 124 + 116 is 240, and the third would reach 364 and starts a
            // new row.
            const float bw = ImGui::CalcTextSize(e->name.c_str()).x + 16;
            if (used > 0 && used + bw < ImGui::GetContentRegionAvail().x) {
                ImGui::SameLine();
            } else {
                used = 0;
            }
            used += bw + 8;
            // Read once before the button, because a click changes `placing_`: testing it again
            // afterwards would unbalance the push and pop of the colour.
            const bool chosen = placing_ == e->name;
            if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.8f, 0.5f, 0.1f, 1));
            // Clicking the chosen entry again cancels the choice.
            if (ImGui::Button(e->name.c_str())) placing_ = chosen ? std::string() : e->name;
            if (chosen) ImGui::PopStyleColor();
        }
    }
    ImGui::End();
}

// Projects a world point to view pixels, the reverse of RayAt. With a 90 degree field of view in
// an 800 by 800 view, a point 1 to the right and 2 ahead of the camera has nx 0.5 and lands at x
// 600, y 400.
bool EditorPanels::ToScreen(Vec3 world, int width, int height, ImVec2& out) const {
    const engine::CameraBrain& brain = engine::CameraBrain::Of(world_);
    if (!brain.hasPose() || width <= 0 || height <= 0) return false;
    const engine::CameraPose& pose = brain.pose();
    const Vec3 local = glm::inverse(pose.rotation) * (world - pose.position);
    // Points behind the camera would come out mirrored, and points almost level with it would
    // divide by nearly zero.
    if (local.z <= 0.1f) return false;
    const float t = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float nx = local.x / (local.z * t * aspect), ny = local.y / (local.z * t);
    out = ImVec2((nx + 1) * 0.5f * static_cast<float>(width), (1 - ny) * 0.5f * static_cast<float>(height));
    return true;
}

// Draws over the view on ImGui's background list, which lies beneath the panels: a preview of the
// next drop or placement, rings on the selected beat's pieces, and the beat's own spot.
void EditorPanels::Markers(int width, int height) {
    // Where a drag would drop the selection, or a click place the palette's entry.
    const ImGuiIO& io = ImGui::GetIO();
    // The same threshold as in ViewUp, so a preview appears when a release would really move the
    // beat.
    const bool dragged = dragging_ && std::hypot(io.MousePos.x - downX_, io.MousePos.y - downY_) >= kDragPixels;
    if ((dragged || !placing_.empty()) && !io.WantCaptureMouse) {
        Vec3 origin, dir;
        if (RayAt(io.MousePos.x, io.MousePos.y, width, height, origin, dir)) {
            if (auto at = session_.TrackPointUnder(origin, dir); at && session_.path()) {
                // Rounds as ViewUp does for a drag and as ViewDown does for placing; change them
                // together, or the preview shows a spot the beat does not land on.
                const double z = dragged ? std::max(0.0, std::round(at->first * 2) / 2) : std::round(at->first);
                const double lane = SnapLane(at->second);
                engine::SplinePath* p = session_.path();
                const Vec3 d = p->DirectionAtDistance(static_cast<float>(z), engine::EndOfPath::Stop);
                // The lane is an offset sideways from the path. (d.z, 0, -d.x) is the direction
                // turned a quarter in the horizontal plane: heading (0, 0, 1) gives (1, 0, 0), so
                // a positive lane lies on the +x side there.
                const Vec3 spot = p->PointAtDistance(static_cast<float>(z), engine::EndOfPath::Stop) +
                                  glm::normalize(Vec3(d.z, 0, -d.x)) * static_cast<float>(lane);
                ImVec2 s;
                if (ToScreen(spot, width, height, s)) {
                    const ImU32 ghost = IM_COL32(120, 220, 255, 255);
                    ImGui::GetBackgroundDrawList()->AddCircle(s, 10, ghost, 24, 2.5f);
                    const std::string label = "z " + editor::FormatNumber(z) + " lane " + editor::FormatNumber(lane);
                    ImGui::GetBackgroundDrawList()->AddText(ImVec2(s.x + 12, s.y - 8), ghost, label.c_str());
                }
            }
        }
    }
    const auto id = session_.selected();
    engine::GameObject* group = id ? session_.GroupOf(*id) : nullptr;
    // Without a live group neither the rings nor the beat's spot are drawn.
    if (!group) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImU32 ring = IM_COL32(255, 170, 20, 255);
    for (engine::Transform* piece : group->transform().children()) {
        ImVec2 at;
        if (!ToScreen(piece->position(), width, height, at)) continue;
        // The piece open in the inspector gets a larger, thicker ring than the others.
        const bool inspected = session_.selectedPiece() == &piece->gameObject();
        dl->AddCircle(at, inspected ? 16.0f : 12.0f, ring, 24, inspected ? 4.0f : 2.5f);
    }
    // The beat's own spot on the track, with its name.
    if (const editor::Beat* beat = session_.beats().Find(*id); beat && session_.path()) {
        engine::SplinePath* p = session_.path();
        const float d = static_cast<float>(beat->z);
        const Vec3 dir = p->DirectionAtDistance(d, engine::EndOfPath::Stop);
        const Vec3 spot = p->PointAtDistance(d, engine::EndOfPath::Stop) +
                          glm::normalize(Vec3(dir.z, 0, -dir.x)) * static_cast<float>(beat->lane());
        ImVec2 at;
        if (ToScreen(spot, width, height, at)) {
            dl->AddCircleFilled(at, 5, ring);
            dl->AddText(ImVec2(at.x + 8, at.y - 8), ring, beat->GroupName().c_str());
        }
    }
}

// Builds and renders one frame of the editor's interface. The panels run between NewFrame and
// Render, and their buttons change the session straight away, so a panel drawn later in the frame
// already sees the edit.
void EditorPanels::Draw(int width, int height) {
    if (session_.playing() || width <= 0 || height <= 0) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Must be set before NewFrame. It uses the same units as the mouse positions Handle receives.
    io.DisplaySize = ImVec2(w, h);
    // A fixed step: ImGui's timed effects, such as the blinking cursor, count frames and not real
    // time.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    // A wide window keeps the view in the middle; a tall one stacks the panels down the left and the
    // palette along the bottom.
    const bool wide = w >= h;
    // At 1600 by 900 each side column is 320 wide, the cap, leaving 960 for the toolbar between
    // them. At 540 by 960 the column is 45% of the width, 243.
    const float side = std::min(320.0f, w * (wide ? 0.25f : 0.45f));
    Toolbar(wide ? side : 0, 0, wide ? w - 2 * side : w);
    // In the tall layout the toolbar lies across the top, and the panels start below this strip
    // kept for it.
    const float top = wide ? 0 : 84;
    if (wide) {
        Hierarchy(0, 0, side, h * 0.62f);
        Palette(0, h * 0.62f, side, h * 0.38f);
        Inspector(w - side, 0, side, h);
    } else {
        // The shares add up to the space below the toolbar: 0.42 and 0.3 end at 0.72, where the
        // palette takes the remaining 0.28 over the full width.
        Hierarchy(0, top, side, (h - top) * 0.42f);
        Inspector(0, top + (h - top) * 0.42f, side, (h - top) * 0.3f);
        Palette(0, top + (h - top) * 0.72f, w, (h - top) * 0.28f);
    }
    Markers(width, height);
    ImGui::Render();
    // The draw data belongs to the current context, so it is drawn before the previous context
    // returns.
    ui_.DrawImGui(ImGui::GetDrawData(), width, height);
    ImGui::SetCurrentContext(previous);
}

}  // namespace app
