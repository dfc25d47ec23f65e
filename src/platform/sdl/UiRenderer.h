// Screen-space drawing for the UI: filled rectangles, images, sectors and rich text, gathered for a frame
// and then drawn with ImGui's draw lists over the 3D scene. Text uses a CJK-capable TrueType font; the
// atlas holds the Latin ranges plus every other character a label has asked for, and grows (before the
// frame is drawn) when a label shows a new one.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/Gl.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawData;

namespace engine {

// Pixels from the top-left corner of the framebuffer.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct UiTextRun {
    std::string text;
    Color color;
    float size = 0;  // pixels; 0 takes the label's size
    bool bold = false;
};

enum class UiHAlign { Left, Center, Right };
enum class UiVAlign { Top, Middle, Bottom };

struct UiTextStyle {
    float size = 24;
    UiHAlign hAlign = UiHAlign::Left;
    UiVAlign vAlign = UiVAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    // A dark copy under the letters, offset down and right by a 16th of the size; alpha 0: none.
    Color shadow{0, 0, 0, 0};
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Reads the font (a .ttf, or the first face of a .ttc). Needs a current context with the GL entry
    // points loaded. Returns the error text on failure.
    std::string Init(const std::string& fontFile, float atlasPixelSize = 32);

    void Begin(int width, int height);
    void FillRect(UiRect r, Color color);
    // A flat rectangle with corners rounded by `radius` pixels.
    void RoundRect(UiRect r, float radius, Color color);
    // A texture (0: flat colour) over `r`, showing the part uv0..uv1 of it.
    void Image(UiRect r, GLuint texture, Vec2 uv0, Vec2 uv1, Color color);
    // The part of `r` (and of the texture, as for Image) that a sweep of `fraction` of a turn covers,
    // starting `startDegrees` clockwise from 12 o'clock.
    void RadialFill(UiRect r, GLuint texture, Vec2 uv0, Vec2 uv1, float startDegrees, float fraction,
                    bool clockwise, Color color);
    void Text(UiRect r, std::vector<UiTextRun> runs, const UiTextStyle& style);
    // Draws everything gathered since Begin, over whatever the framebuffer holds.
    void End();

    // Draws another ImGui context's finished frame (panels made with ImGui's widgets) over the
    // framebuffer, with this renderer's program.
    void DrawImGui(const ImDrawData* data, int width, int height);
    // An RGBA texture of these pixels (another context's font atlas), owned by this renderer.
    GLuint CreateTexture(const unsigned char* rgba, int width, int height);

    // A texture for an image file (PNG, JPEG...), loaded once; 0 when it cannot be read.
    GLuint TextureFor(const std::string& file);
    // Characters the atlas has been built with (tests and the font fallback read it).
    bool HasGlyph(uint32_t codepoint) const;
    int atlasBuilds() const { return atlasBuilds_; }

private:
    struct RectCmd {
        UiRect r;
        GLuint texture;
        Vec2 uv0, uv1;
        Color color;
        float rounding = 0;
    };
    struct SectorCmd {
        UiRect r;
        GLuint texture;
        Vec2 uv0, uv1;
        float startDegrees;
        float fraction;
        bool clockwise;
        Color color;
    };
    struct TextCmd {
        UiRect r;
        std::vector<UiTextRun> runs;
        UiTextStyle style;
    };
    using Cmd = std::variant<RectCmd, SectorCmd, TextCmd>;

    bool WantGlyphs(const std::string& utf8);
    std::string BuildAtlas();
    void EmitText(const TextCmd& t);
    void EmitSector(const SectorCmd& s);
    void RenderDrawData(const ImDrawData* data);

    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    std::vector<uint8_t> fontData_;
    float atlasPixelSize_ = 32;
    std::set<uint32_t> wanted_;
    std::set<uint32_t> reportedMissing_;
    std::vector<uint16_t> ranges_;
    bool atlasDirty_ = true;
    int atlasBuilds_ = 0;
    GLuint fontTexture_ = 0;
    GLuint program_ = 0;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<Cmd> cmds_;
    std::unordered_map<std::string, GLuint> textures_;
    std::vector<GLuint> ownTextures_;
};

}  // namespace engine
