// The popup library: finds a popup panel by name anywhere in the loaded scenes (hidden panels included)
// and shows or hides it.
#pragma once

#include <string_view>

#include "platform/core/World.h"
#include "platform/services/Popup.h"

namespace engine {

class PopupLibrary : public WorldService<PopupLibrary> {
public:
    explicit PopupLibrary(World& world) : world_(world) {}

    // The first popup of that exact name in hierarchy order, or nullptr when there is none.
    Popup* Get(std::string_view name) const;
    // Whether a popup of that name was found and shown.
    bool Show(std::string_view name);
    // Whether a popup of that name was found open and is now closing.
    bool Hide(std::string_view name);

private:
    World& world_;
};

}  // namespace engine
