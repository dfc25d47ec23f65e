/*
 * Looks popups up in the live hierarchy on each call, so one added, renamed or being destroyed
 * since the last call needs no bookkeeping here.
 */
#include "platform/services/PopupLibrary.h"

namespace engine {

Popup* PopupLibrary::Get(std::string_view name) const {
    for (Transform* root : world_.rootTransforms()) {
        for (Popup* p : root->gameObject().GetComponentsInChildren<Popup>(true)) {
            if (!p->gameObject().destroying() && p->name() == name) return p;
        }
    }
    return nullptr;
}

bool PopupLibrary::Show(std::string_view name) {
    Popup* p = Get(name);
    if (!p) return false;
    p->Show();
    return true;
}

bool PopupLibrary::Hide(std::string_view name) {
    Popup* p = Get(name);
    // A popup that is already closing does not count as open, so hiding it again returns false.
    if (!p || !p->isOpen()) return false;
    p->Hide();
    return true;
}

}  // namespace engine
