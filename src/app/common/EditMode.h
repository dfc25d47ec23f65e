// The level editor's start in either program: the save made a returning player's at the level to edit
// (every tutorial seen, no bonus level due), the game scene loaded, and the session opened on its layout.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/AppOptions.h"
#include "editor/EditSession.h"

namespace app {

// With --edit and no --data, the save folder becomes one of the editor's own (under the temporary
// folder), so that editing never changes a player's save.
void UseEditorSave(AppOptions& options);
// Removes the editor's own save folder (UseEditorSave's) when it goes: declare it before the world, so
// that the save is closed first.
class EditorSaveCleanup {
public:
    explicit EditorSaveCleanup(const AppOptions& options) : options_(options) {}
    ~EditorSaveCleanup();
    EditorSaveCleanup(const EditorSaveCleanup&) = delete;
    EditorSaveCleanup& operator=(const EditorSaveCleanup&) = delete;

private:
    const AppOptions& options_;
};
// Before the first scene loads: the save at the level to edit.
void PrepareEditSave(engine::World& world, const AppOptions& options);
// After it loaded: the session, or nullptr with `error` set.
std::unique_ptr<editor::EditSession> OpenEditor(engine::World& world, std::string& error);

}  // namespace app
