/*
 * Turns presses on the button into the runner's isFiring flag and shows its state by colour.
 * Update sets the shade and the pointer methods set the alpha, so neither undoes the other.
 */
#include "boss/ShootButton.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(ShootButton) {
    GOBBLE_OP(PointerDown);
    GOBBLE_OP(PointerUp);
}

void ShootButton::Start() {
    image = engine::Ref(gameObject().GetComponent<engine::Image>());
    if (engine::Image* i = image.get()) colour_ = i->color;
}

void ShootButton::Update() {
    PlayerController* runner = PlayerController::instance(world()).get();
    // Without a runner the button counts as open and keeps its full colour.
    const bool open = !runner || runner->OnWallhit;
    if (open == open_) return;
    open_ = open;
    if (engine::Image* i = image.get()) {
        const float shade = open ? 1.0f : kWaitingShade;
        // Shaded from the colour taken at start, so repeated changes do not darken it further;
        // alpha comes from the present colour.
        i->color = engine::Color{colour_.r * shade, colour_.g * shade, colour_.b * shade, i->color.a};
    }
}

void ShootButton::SetAlpha(float a) {
    if (engine::Image* i = image.get()) i->color.a = a;
}

void ShootButton::PointerDown() {
    SetAlpha(0.5f);
    if (PlayerController* runner = PlayerController::instance(world()).get()) runner->isFiring = true;
}

void ShootButton::PointerUp() {
    SetAlpha(1.0f);
    if (PlayerController* runner = PlayerController::instance(world()).get()) runner->isFiring = false;
}
