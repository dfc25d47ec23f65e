/*
 * Points an editing run at a temporary save, writes the chosen level into it and opens the edit
 * session. UseEditorSave must run before the world opens its save, as it sets the data folder.
 */
#include "app/common/EditMode.h"

#include <unistd.h>

#include <filesystem>

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "tutorial/Tutorials.h"

namespace app {

namespace {
// Levels before the bonus level comes round: any but 0 plays the ordinary level.
constexpr int32_t kNoBonusDue = 3;
}  // namespace

void UseEditorSave(AppOptions& options) {
    if (!options.edit || !options.dataDir.empty()) return;
    // The process id in the name keeps two editors running together out of each other's folder.
    options.dataDir = (std::filesystem::temp_directory_path() / ("gobblerun-edit-" + std::to_string(getpid()))).string();
    options.editorSave = true;
}

EditorSaveCleanup::~EditorSaveCleanup() {
    if (!options_.editorSave) return;
    std::error_code ec;
    // The error_code form reports a failed removal in `ec` instead of throwing out of a
    // destructor.
    std::filesystem::remove_all(options_.dataDir, ec);
}

void PrepareEditSave(engine::World& world, const AppOptions& options) {
    if (!options.edit) return;
    engine::Prefs& prefs = world.prefs();
    Tutorials::MarkAllSeen(prefs);
    // The save counts levels from 0, so --edit level 1 is stored as 0.
    prefs.SetInt(SaveKeys::kLevel, options.editLevel - 1);
    prefs.SetInt(SaveKeys::kBonusLevelCount, kNoBonusDue);
    prefs.SetInt(SaveKeys::kRestart, 0);
}

std::unique_ptr<editor::EditSession> OpenEditor(engine::World& world, std::string& error) {
    editor::EditorConfig config;
    config.contentDir = world.contentDir();
    config.generator = editor::DefaultGenerator();
    auto session = std::make_unique<editor::EditSession>(world, std::move(config));
    if (auto e = session->Open()) {
        error = *e;
        return nullptr;
    }
    return session;
}

}  // namespace app
