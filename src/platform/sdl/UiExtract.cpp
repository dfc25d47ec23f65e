// UI extraction (see UiExtract.h).
#include "platform/sdl/UiExtract.h"

#include "platform/core/World.h"
#include "platform/fx/Sprite.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

// Translates the UI system's draw list into queued calls on the UI renderer. DrawUi takes the
// items in list order, tells them apart by dynamic type and hands them to DrawImage, DrawText or a
// plain fill. Screen rectangles have y growing upwards, and ToUiRect turns them into a top-left
// corner and a size on the way out. Font sizes and corner radii are multiplied by the canvas scale
// factor, while the rectangles are used as they come.
UiRect ToUiRect(const ScreenRect& r, float screenHeight) {
    Vec2 tl = r.TopLeft(screenHeight);
    Vec2 size = r.size();
    return {tl.x, tl.y, size.x, size.y};
}

// A widget's look while it is pressed or switched off (its own graphic is tinted).
Color Tinted(const Graphic& g) {
    Color c = g.color;
    const auto* sel = g.gameObject().GetComponent<Selectable>();
    // A disabled Selectable does not tint, so the graphic keeps its own colour.
    if (!sel || !sel->isActiveAndEnabled()) return c;
    auto scale = [&](float k) {
        c.r *= k;
        c.g *= k;
        c.b *= k;
    };
    // Being switched off is tested before being pressed, so the two tints never add up. Opaque
    // white becomes 0.78 grey at alpha 0.5.
    if (!sel->interactable) {
        scale(0.78f);
        c.a *= 0.5f;
    } else if (const auto* b = dynamic_cast<const Button*>(sel); b && b->pressed()) {
        scale(0.78f);
    }
    return c;
}

void DrawImage(World& world, UiRenderer& ui, const Image& img, const ScreenRect& rect, float h) {
    GLuint tex = 0;
    if (!img.sprite.empty()) {
        // If the sprite does not load, `tex` stays 0 and the image is drawn as a plain coloured
        // shape.
        if (SpritePtr sprite = SpriteLibrary::Of(world).Load(img.sprite.path))
            tex = ui.TextureFor(sprite->file.string());
    }
    const Color color = Tinted(img);
    const Canvas* canvas = CanvasOf(img.gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Corners are rounded only for simple images without a texture.
    if (!tex && img.cornerRadius > 0 && img.type == Image::Type::Simple) {
        ui.RoundRect(ToUiRect(rect, h), img.cornerRadius * scale, color);
        return;
    }
    if (img.type == Image::Type::Filled && img.fillMethod == Image::FillMethod::Radial360) {
        // A full circle covers the whole rectangle, so a plain image does and no sector has to be
        // built.
        if (img.fillAmount() >= 1) {
            ui.Image(ToUiRect(rect, h), tex, {0, 0}, {1, 1}, color);
        } else {
            ui.RadialFill(ToUiRect(rect, h), tex, {0, 0}, {1, 1}, img.RadialStartDegrees(), img.fillAmount(),
                          img.fillClockwise, color);
        }
        return;
    }
    const ScreenRect part = img.FilledRect(rect);
    const Vec2 size = rect.size();
    // Guards the divisions by the size below.
    if (size.x <= 0 || size.y <= 0) return;
    // The texture's share of the rectangle that is shown; texture rows run top down.
    Vec2 uv0{(part.min.x - rect.min.x) / size.x, (rect.max.y - part.max.y) / size.y};
    // The picture is cropped, not squeezed: for a rectangle from x 100 to 300 of which the part up
    // to 200 is shown, this gives 0.5.
    Vec2 uv1{(part.max.x - rect.min.x) / size.x, (rect.max.y - part.min.y) / size.y};
    ui.Image(ToUiRect(part, h), tex, uv0, uv1, color);
}

void DrawText(UiRenderer& ui, const Text& text, const ScreenRect& rect, float h) {
    const Canvas* canvas = CanvasOf(text.gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    std::vector<UiTextRun> runs;
    for (const TextRun& r : text.runs()) {
        UiTextRun out;
        out.text = r.text;
        out.color = r.color;
        // A run without a size takes the label's: font size 20 on a canvas scaled by 1.5 gives 30.
        out.size = (r.size > 0 ? r.size : text.fontSize) * scale;
        out.bold = r.bold;
        runs.push_back(std::move(out));
    }
    UiTextStyle style;
    style.size = text.fontSize * scale;
    // The alignment counts through a grid of three columns, row by row, so 5 is column 2 of row 1.
    // The numbering of all three enums has to stay in step with this.
    const int a = static_cast<int>(text.alignment);
    style.hAlign = static_cast<UiHAlign>(a % 3);
    style.vAlign = static_cast<UiVAlign>(a / 3);
    if (text.shadow) style.shadow = Color{0, 0, 0, 0.45f};
    ui.Text(ToUiRect(rect, h), std::move(runs), style);
}

}  // namespace

void DrawUi(World& world, UiRenderer& ui, int /*width*/, int height) {
    const float h = static_cast<float>(height);
    for (const UISystem::DrawItem& item : UISystem::Of(world).DrawList()) {
        if (const auto* img = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(world, ui, *img, item.rect, h);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(ui, *text, item.rect, h);
        } else if (item.graphic) {
            // Other graphics are filled with their own colour, without the Selectable tint.
            ui.FillRect(ToUiRect(item.rect, h), item.graphic->color);
        }
    }
}

}  // namespace engine
