// Walking the canvases in draw order, hit-testing, and delivering touches, scripted presses and typed
// text to widgets.
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace engine {

namespace {

// Appends the enabled graphics of an object and then those of its children, parent before child,
// which is the draw order. An inactive or dying object cuts off its whole subtree.
void Walk(const GameObject& object, const RectFrame& parent, std::vector<UISystem::DrawItem>& out,
          bool isRoot) {
    if (!object.activeSelf() || object.destroying()) return;
    // The root's frame is already the canvas frame its caller computed; each object below derives
    // its own from its parent's.
    const RectFrame frame = isRoot ? parent : ChildFrame(parent, object);
    ScreenRect rect;
    bool rectDone = false;
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // The screen rectangle is worked out at the first enabled graphic and shared by the others
        // on the same object, so objects that draw nothing skip the cost.
        if (!rectDone) {
            rect = frame.Screen();
            rectDone = true;
        }
        out.push_back({g, rect});
    }
    for (const Transform* child : object.transform().children()) Walk(child->gameObject(), frame, out, false);
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
    // Touches are read before they are delivered: the input system must come first in the frame.
    Input::Of(world);
}

void UISystem::SetScreenSize(Vec2 size) {
    screenSize_ = size;
    Input::Of(world_).SetScreenSize(size);
}

void UISystem::Add(Canvas& c) {
    // The flag keeps a canvas in the list at most once, and lets Remove return early for one that
    // is not there.
    if (c.registered_) return;
    c.registered_ = true;
    canvases_.push_back(&c);
}

void UISystem::Remove(Canvas& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    std::erase(canvases_, &c);
}

// The list holds plain pointers, so canvases on objects about to be freed must leave it first, or
// the next walk would read freed memory.
void UISystem::BeforeFree(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        for (const auto& c : o->components()) {
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) Remove(*canvas);
        }
    }
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        const Transform* parent = c->transform().parent();
        // A canvas inside another is drawn as part of it.
        if (parent && CanvasOf(parent->gameObject())) continue;
        if (c->isActiveAndEnabled() && !c->gameObject().destroying()) roots.push_back(c);
    }
    // The sort has to be stable: canvases of equal sorting order keep the order in which they were
    // added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Built anew on each call, so a hit test sees the changes that earlier handlers made in the same
// frame.
std::vector<UISystem::DrawItem> UISystem::DrawList() const {
    std::vector<DrawItem> out;
    for (Canvas* c : RootCanvases()) Walk(c->gameObject(), CanvasFrame(world_, c), out, true);
    return out;
}

// Goes through the draw list backwards, so the first touchable graphic containing the point is the
// topmost. That graphic settles the result even when no handler is found for it: it blocks
// whatever lies beneath.
UISystem::Hit UISystem::Raycast(Vec2 screenPoint) const {
    const std::vector<DrawItem> items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->rect.Contains(screenPoint)) continue;
        Hit hit;
        hit.graphic = it->graphic;
        // Climbs from the graphic to the nearest object with an enabled handler, so a touch on a
        // button's picture reaches the button. The object carrying the canvas is still asked, but
        // nothing above it.
        for (Transform* t = &it->graphic->transform(); t; t = t->parent()) {
            GameObject& o = t->gameObject();
            for (const auto& c : o.components()) {
                auto* h = dynamic_cast<PointerHandler*>(c.get());
                if (h && h->isActiveAndEnabled()) {
                    hit.handler = &o;
                    return hit;
                }
            }
            if (o.GetComponent<Canvas>()) break;
        }
        return hit;
    }
    return {};
}

// Calls one handler method, chosen by the member pointer, on each enabled handler of the target.
// They are gathered before the first call because a handler may change the component list being
// walked.
void UISystem::Send(GameObject* target, void (PointerHandler::*fn)(const PointerEvent&),
                    const PointerEvent& e) {
    if (!target || target->destroying()) return;
    std::vector<Ref<PointerHandler>> handlers;
    for (const auto& c : target->components()) {
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled())
            handlers.emplace_back(h);
    }
    // A handler may switch off or destroy the others; each is asked only while it still listens.
    for (const auto& ref : handlers) {
        PointerHandler* h = ref.get();
        if (h && h->isActiveAndEnabled() && !h->gameObject().destroying()) (h->*fn)(e);
    }
}

// Finds the button by path and without a hit test, so a graphic lying over it does not block the
// press.
bool UISystem::PressButton(std::string_view objectPath) {
    GameObject* o = world_.FindByPath(objectPath);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->Click();
}

InputField* UISystem::focusedField() const {
    return focused_.get();
}

void UISystem::Focus(InputField* field) {
    focused_ = Ref<InputField>(field);
}

// Touches come first, then scripted presses, then typed text, so the text goes to whichever field
// holds the focus after this frame's presses.
void UISystem::BeforeUpdate() {
    Input& input = Input::Of(world_);
    const std::vector<Touch> touches = input.touches();
    for (const Touch& t : touches) {
        auto p = std::find_if(pointers_.begin(), pointers_.end(),
                              [&](const Pointer& q) { return q.id == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            // A new press with an id still on record replaces the old one, whose handler gets no
            // pointer-up.
            if (p != pointers_.end()) pointers_.erase(p);
            const Hit hit = Raycast(t.position);
            // Recorded even when nothing was hit; the later events of that finger then have no
            // target and Send drops them.
            pointers_.push_back({t.fingerId, Ref<GameObject>(hit.handler), t.position, t.position});
            // A press anywhere but on an input field takes the focus away. This comes before the
            // pointer-down is sent, so a handler that sets the focus has the last word.
            if (!hit.handler || !hit.handler->GetComponent<InputField>()) Focus(nullptr);
            Send(hit.handler, &PointerHandler::OnPointerDown, {t.fingerId, t.position, Vec2(0), t.position});
            continue;
        }
        // A touch whose beginning was not recorded is ignored.
        if (p == pointers_.end()) continue;
        // The delta must be taken before the last position is overwritten: from (100, 200) to
        // (130, 190) it is (30, -10).
        const PointerEvent e{t.fingerId, t.position, t.position - p->last, p->pressPosition};
        p->last = t.position;
        GameObject* pressed = p->pressed.get();
        if (t.phase == TouchPhase::Moved) {
            Send(pressed, &PointerHandler::OnDrag, e);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The record goes before any handler runs; the event and the target were copied out of
            // it above, so the calls below do not need it.
            pointers_.erase(p);
            Send(pressed, &PointerHandler::OnPointerUp, e);
            // A click is a release over the same handler that took the press.
            if (t.phase == TouchPhase::Ended && pressed && Raycast(t.position).handler == pressed) {
                Send(pressed, &PointerHandler::OnPointerClick, e);
            }
        }
    }
    for (const std::string& path : std::vector<std::string>(input.buttonPresses())) PressButton(path);
    if (InputField* field = focused_.get()) {
        // Characters go in before the keys are handled, so a Return in the same frame ends the
        // edit with them included.
        if (!input.inputString().empty()) field->Type(input.inputString());
        if (input.GetKeyDown(KeyCode::Backspace)) field->Backspace();
        if (input.GetKeyDown(KeyCode::Return)) field->EndEdit();
    }
}

}  // namespace engine
