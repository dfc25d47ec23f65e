// The UI drawing pass (see UiRenderer.h).
#include "platform/sdl/UiRenderer.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/sdl/Shaders.h"

namespace engine {

namespace {

// Records UI drawing as a list of commands and plays it back through Dear ImGui, whose output is
// then drawn with this class's own GL program. Begin clears the list, the drawing calls append to
// it, and End brings the glyph atlas up to date, opens an ImGui frame, emits the commands in order
// and passes the result to RenderDrawData. Waiting until End lets the atlas cover the queued text
// before any of it is measured. Init must come first. DrawImGui sends ImGui data made elsewhere
// through the same last step.
constexpr float kPi = 3.14159265358979f;

ImU32 ToImColor(Color c) {
    // Clamped before rounding, so an overbright channel cannot spill into its neighbour: 0.5
    // becomes 128 and 1.7 becomes 255.
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// ImGui carries texture ids without looking into them, so the GL name travels inside the id and
// FromTextureId takes it out again.
ImTextureID ToTextureId(GLuint t) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t));
}
GLuint FromTextureId(ImTextureID t) {
    return static_cast<GLuint>(reinterpret_cast<intptr_t>(t));
}

// One UTF-8 character from `p`; malformed bytes read as U+FFFD one byte at a time.
uint32_t NextCodepoint(const char*& p, const char* end) {
    // Goes through unsigned char, since a plain char may be signed and bytes from 0x80 up would
    // turn into huge values.
    auto u = [](char c) { return static_cast<uint32_t>(static_cast<unsigned char>(c)); };
    uint32_t c = u(*p);
    // The high bits of the first byte tell how many bytes follow: 110 means one, 1110 two, 11110
    // three. Anything else from 0x80 up, such as a stray continuation byte, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut short by the end of the text counts as malformed too. Callers must pass `p`
    // before `end`, since the first byte is read unchecked.
    if (extra < 0 || end - p <= extra) {
        ++p;
        return extra == 0 ? c : 0xFFFD;
    }
    // Keeps the payload bits of the first byte. For E2 80 A6 the mask is 0x0F, leaving 2; the loop
    // then appends six bits at a time, giving 0x80 and then 0x2026.
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint32_t next = u(p[i]);
        if ((next & 0xC0) != 0x80) {
            // Steps over the first byte only, so the byte that broke the sequence is read again as
            // a possible start.
            ++p;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    p += extra + 1;
    return cp;
}

// Scripts written without spaces between words may break between any two characters.
bool BreaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Fills `tex` with RGBA pixels, smoothed and clamped at its edges.
void UploadRgba(GLuint tex, const unsigned char* rgba, int width, int height) {
    gl::BindTexture(GL_TEXTURE_2D, tex);
    // No mipmaps are uploaded, and with GL's default minifying filter, which needs them, the
    // texture would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    // Init makes the program before its other GL objects, so without a program it left none of
    // them behind.
    if (program_) {
        gl::DeleteProgram(program_);
        gl::DeleteVertexArrays(1, &vao_);
        GLuint buffers[2] = {vbo_, ebo_};
        gl::DeleteBuffers(2, buffers);
        gl::DeleteTextures(1, &fontTexture_);
        for (auto& [file, tex] : textures_) {
            // TextureFor stores 0 for a file it could not read.
            if (tex) gl::DeleteTextures(1, &tex);
        }
        for (GLuint tex : ownTextures_) gl::DeleteTextures(1, &tex);
    }
    // Tested apart from the program because Init creates the context first and may then fail. The
    // font bytes the atlas points at are still alive, as members are destroyed after this body.
    if (context_) ImGui::DestroyContext(context_);
}

// An empty string means success. An unreadable font file is not a failure: BuildAtlas then falls
// back to ImGui's built-in font.
std::string UiRenderer::Init(const std::string& fontFile, float atlasPixelSize) {
    atlasPixelSize_ = atlasPixelSize;
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;

    std::ifstream in(fontFile, std::ios::binary);
    if (in) fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty()) {
        Log::Warning("UI font " + fontFile + " cannot be read; labels show Latin letters only");
    }
    // The starting set is printable ASCII, the upper part of Latin-1, the replacement character
    // and the ellipsis, so labels in these characters cause no rebuild later.
    for (uint32_t c = 0x20; c < 0x7F; ++c) wanted_.insert(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) wanted_.insert(c);
    wanted_.insert(0xFFFD);
    wanted_.insert(0x2026);

    std::string error;
    program_ = BuildProgram("ui.vert", "ui.frag", error);
    if (!program_) return error;
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ebo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    gl::EnableVertexAttribArray(0);
    // The three attributes follow ImDrawVert: position, texture coordinate, and a colour packed in
    // four bytes that the shader reads as 0 to 1.
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                            reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    gl::BindVertexArray(0);
    gl::GenTextures(1, &fontTexture_);
    // Comes last because it uploads into `fontTexture_`, which must have its name by then.
    return BuildAtlas();
}

// The lookup without fallback matters, since the ordinary one answers with a substitute glyph and
// a missing character would seem present. The range test comes before the cast, which could
// otherwise cut the code down to a different character.
bool UiRenderer::HasGlyph(uint32_t codepoint) const {
    return font_ && codepoint <= 0xFFFF &&
           font_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

bool UiRenderer::WantGlyphs(const std::string& utf8) {
    bool added = false;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        uint32_t c = NextCodepoint(p, end);
        // The atlas holds the basic plane only; a character the font lacks is asked for once.
        if (c >= 0x20 && c <= 0xFFFF && wanted_.insert(c).second) added = true;
    }
    return added;
}

// Rebuilds the whole atlas from `wanted_`. It must run outside an ImGui frame, because clearing
// the fonts invalidates `font_` until it is set again.
std::string UiRenderer::BuildAtlas() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ranges_.clear();
    // Merges neighbouring codes into inclusive first and last pairs: 0x41, 0x42, 0x43 and 0x50
    // become 0x41-0x43 and 0x50-0x50. This relies on the set being walked in ascending order.
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        uint32_t first = *it;
        uint32_t last = first;
        for (++it; it != wanted_.end() && *it == last + 1; ++it) last = *it;
        ranges_.push_back(static_cast<uint16_t>(first));
        ranges_.push_back(static_cast<uint16_t>(last));
    }
    // ImGui reads the pairs up to this zero. It keeps the pointer rather than a copy, so the list
    // is a member and not a local.
    ranges_.push_back(0);
    // The built-in font brings its own character ranges, so `ranges_` plays no part in this
    // branch.
    if (fontData_.empty()) {
        ImFontConfig cfg;
        cfg.SizePixels = atlasPixelSize_;
        font_ = io.Fonts->AddFontDefault(&cfg);
    } else {
        ImFontConfig cfg;
        // The bytes stay in `fontData_` for the next rebuild; an atlas that owned them would free
        // them when cleared.
        cfg.FontDataOwnedByAtlas = false;
        cfg.FontNo = 0;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        font_ = io.Fonts->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                               atlasPixelSize_, &cfg,
                                               reinterpret_cast<const ImWchar*>(ranges_.data()));
    }
    if (!font_ || !io.Fonts->Build()) return "the UI font atlas cannot be built";
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    UploadRgba(fontTexture_, pixels, w, h);
    // Text commands carry this id, and RenderDrawData turns it back into the GL name to bind.
    io.Fonts->SetTexID(ToTextureId(fontTexture_));
    // The pixels live on the GPU now.
    io.Fonts->ClearTexData();
    atlasDirty_ = false;
    ++atlasBuilds_;

    // Characters a label asked for that the font does not have show as '?': say so once each.
    std::string missing;
    int count = 0;
    for (uint32_t c : wanted_) {
        // The set insertion stands last, so only characters that are really missing are marked as
        // reported.
        if (c < 0x100 || c == 0xFFFD || c == 0x2026 || HasGlyph(c) || !reportedMissing_.insert(c).second)
            continue;
        // Eight codes are spelled out and the rest counted: eleven missing characters list eight
        // and add "and 3 more".
        if (count++ < 8) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%sU+%04X", missing.empty() ? "" : ", ", c);
            missing += buf;
        }
    }
    if (count > 0) {
        Log::Warning("The UI font has no glyph for " + missing +
                     (count > 8 ? " and " + std::to_string(count - 8) + " more" : ""));
    }
    return {};
}

// Loads a file on first use and keeps the result by path. A failure is kept as 0 as well, so a bad
// file is read and reported once instead of every frame.
GLuint UiRenderer::TextureFor(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which is the layout UploadRgba
    // expects.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    GLuint tex = 0;
    if (data) {
        gl::GenTextures(1, &tex);
        UploadRgba(tex, data, w, h);
        stbi_image_free(data);
    } else {
        Log::Warning("UI image " + file + " cannot be read");
    }
    textures_[file] = tex;
    return tex;
}

void UiRenderer::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    cmds_.clear();
}

void UiRenderer::FillRect(UiRect r, Color color) {
    cmds_.push_back(RectCmd{r, 0, {0, 0}, {1, 1}, color});
}

void UiRenderer::RoundRect(UiRect r, float radius, Color color) {
    // A negative radius becomes 0 here; the upper limit is applied in End.
    cmds_.push_back(RectCmd{r, 0, {0, 0}, {1, 1}, color, std::max(radius, 0.0f)});
}

void UiRenderer::Image(UiRect r, GLuint texture, Vec2 uv0, Vec2 uv1, Color color) {
    cmds_.push_back(RectCmd{r, texture, uv0, uv1, color});
}

// The fraction is clamped to 0 to 1, so the sweep in EmitSector is at most one full turn.
void UiRenderer::RadialFill(UiRect r, GLuint texture, Vec2 uv0, Vec2 uv1, float startDegrees, float fraction,
                            bool clockwise, Color color) {
    cmds_.push_back(
        SectorCmd{r, texture, uv0, uv1, startDegrees, std::clamp(fraction, 0.0f, 1.0f), clockwise, color});
}

// Builds a fan of triangles around the rectangle's centre, with edge points at the start of the
// sweep, at each corner it passes and at its end. A clockwise quarter from 12 o'clock on a square
// has points at 0, 45 and 90 degrees, so two triangles.
void UiRenderer::EmitSector(const SectorCmd& s) {
    // Besides skipping empty sectors, this guards the divisions by width and height in `uvAt`.
    if (s.fraction <= 0 || s.r.width <= 0 || s.r.height <= 0) return;
    const float hw = s.r.width * 0.5f, hh = s.r.height * 0.5f;
    const ImVec2 c(s.r.x + hw, s.r.y + hh);
    // Angles in radians clockwise from 12 o'clock; the sweep runs from `from` by `sweep` (negative:
    // counter-clockwise). The outline is exact: straight edges between samples on one side of the
    // rectangle, plus its corners.
    const float sweep = 2 * kPi * s.fraction * (s.clockwise ? 1.0f : -1.0f);
    const float from = s.startDegrees * kPi / 180;
    std::vector<float> angles{0.0f};
    // Width comes first because the angle is measured from the vertical: a 200 x 100 rectangle has
    // its first corner at atan2(100, 50), about 63 degrees.
    const float cornerAngle = std::atan2(hw, hh);
    const float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2 * kPi - cornerAngle};
    // Each corner is tried one turn to either side, so a sweep across 12 o'clock still finds it.
    // Starting at 270 degrees and running 180 clockwise, a corner at 45 is found as 45 + 360 - 270
    // = 135.
    for (int turn = -1; turn <= 1; ++turn) {
        for (float k : corners) {
            float rel = k + static_cast<float>(turn) * 2 * kPi - from;
            // The comparisons are strict, since the start and end angles are in the list anyway
            // and a corner there would add an empty triangle.
            if (s.clockwise ? (rel > 0 && rel < sweep) : (rel < 0 && rel > sweep)) angles.push_back(rel);
        }
    }
    angles.push_back(sweep);
    // Sorted along the direction of the sweep, so that neighbours in the list span one triangle.
    // Counter-clockwise angles are negative and therefore run downwards.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return s.clockwise ? a < b : a > b; });
    auto boundary = [&](float rel) {
        float a = from + rel;
        float dx = std::sin(a), dy = -std::cos(a);
        // The nearer of the two sides the ray can meet decides. A ray almost parallel to a side
        // gets a huge distance in place of a division by zero: straight right in a 200 x 100
        // rectangle, only the 100 from `hw` counts.
        float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f,
                           std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
        return ImVec2(c.x + dx * t, c.y + dy * t);
    };
    ImGuiIO& io = ImGui::GetIO();
    const bool textured = s.texture != 0;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Without a texture the sector samples the white pixel of the font atlas, so the vertex colour
    // comes through unchanged with the same shader.
    dl->PushTextureID(textured ? ToTextureId(s.texture) : io.Fonts->TexID);
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uvAt = [&](ImVec2 p) {
        if (!textured) return white;
        float u = (p.x - s.r.x) / s.r.width, v = (p.y - s.r.y) / s.r.height;
        return ImVec2(s.uv0.x + (s.uv1.x - s.uv0.x) * u, s.uv0.y + (s.uv1.y - s.uv0.y) * v);
    };
    const ImU32 col = ToImColor(s.color);
    const int tris = static_cast<int>(angles.size()) - 1;
    // PrimVtx writes one vertex and one index, so the reservation must match the loop exactly:
    // three of each per triangle.
    dl->PrimReserve(tris * 3, tris * 3);
    for (int i = 0; i < tris; ++i) {
        ImVec2 p = boundary(angles[static_cast<size_t>(i)]);
        ImVec2 q = boundary(angles[static_cast<size_t>(i) + 1]);
        dl->PrimVtx(c, uvAt(c), col);
        dl->PrimVtx(p, uvAt(p), col);
        dl->PrimVtx(q, uvAt(q), col);
    }
    dl->PopTextureID();
}

// Characters are noted here, while the text is queued, and the atlas is rebuilt at most once, in
// End, however many labels brought new ones.
void UiRenderer::Text(UiRect r, std::vector<UiTextRun> runs, const UiTextStyle& style) {
    for (const UiTextRun& run : runs) {
        if (WantGlyphs(run.text)) atlasDirty_ = true;
    }
    cmds_.push_back(TextCmd{r, std::move(runs), style});
}

// Works in three steps: measure each character, split the characters into lines, then place the
// lines and draw them piece by piece.
void UiRenderer::EmitText(const TextCmd& t) {
    struct Glyph {
        size_t run;
        size_t begin, end;  // bytes of the run's text
        float advance;
        float size;
        uint32_t c;
    };
    std::vector<Glyph> glyphs;
    for (size_t ri = 0; ri < t.runs.size(); ++ri) {
        const UiTextRun& run = t.runs[ri];
        float size = run.size > 0 ? run.size : t.style.size;
        // The font's advances hold for its atlas size: with an atlas of 48, text of size 24 uses
        // half of each.
        float scale = size / font_->FontSize;
        const char* base = run.text.data();
        const char* p = base;
        const char* end = base + run.text.size();
        while (p < end) {
            const char* at = p;
            uint32_t c = NextCodepoint(p, end);
            float adv =
                c == '\n' ? 0 : font_->GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
            // Stores byte offsets into the run, because AddText is later given byte ranges and a
            // character may take up to four bytes.
            glyphs.push_back(
                {ri, static_cast<size_t>(at - base), static_cast<size_t>(p - base), adv, size, c});
        }
    }

    // Line breaking: hard breaks at '\n'; with wrap on, at the last space or ideograph that fits.
    struct Line {
        size_t first, last;  // glyph range [first, last)
        float width;
        float size;
    };
    std::vector<Line> lines;
    // With wrapping off, or in a rectangle without width, the limit is one that no line reaches.
    const float maxWidth = t.style.wrap && t.r.width > 0 ? t.r.width : 1e30f;
    size_t start = 0;
    // Equality is let through so that empty text, or text ending in a newline, still gets its last
    // empty line: "a" and a newline give the glyph ranges [0, 1) and [2, 2).
    while (start <= glyphs.size()) {
        float width = 0;
        size_t i = start;
        size_t breakAt = SIZE_MAX;  // glyph index the next line starts at
        size_t lastOpportunity = SIZE_MAX;
        for (; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            if (g.c == '\n') {
                breakAt = i + 1;
                break;
            }
            // A line may end before an ideograph, or after a space or an ideograph.
            if (BreaksAnywhere(g.c) && i > start) lastOpportunity = i;
            // The test on `i` leaves at least one glyph on a line, so the loop advances even when
            // a single character is too wide. A space never forces a break and may hang over the
            // edge.
            if (width + g.advance > maxWidth && i > start && g.c != ' ') {
                // With glyphs 10 wide and a limit of 50, "abc defg" overflows at "e" and goes back
                // to the "d" after the space. A word with no such place is split where it
                // overflows.
                breakAt = lastOpportunity != SIZE_MAX ? lastOpportunity : i;
                break;
            }
            width += g.advance;
            if (g.c == ' ' || BreaksAnywhere(g.c)) lastOpportunity = i + 1;
        }
        size_t lineEnd = breakAt == SIZE_MAX ? glyphs.size() : breakAt;
        // The glyphs on the line, without the newline or the trailing spaces the break swallowed.
        size_t visibleEnd = lineEnd;
        if (visibleEnd > start && glyphs[visibleEnd - 1].c == '\n') --visibleEnd;
        while (visibleEnd > start && glyphs[visibleEnd - 1].c == ' ' && breakAt != SIZE_MAX) --visibleEnd;
        Line line{start, visibleEnd, 0, 0};
        // Summed afresh, because `width` also counts trailing spaces and glyphs that moved to the
        // next line, which would shift centred and right-aligned text.
        for (size_t k = start; k < visibleEnd; ++k) {
            line.width += glyphs[k].advance;
            line.size = std::max(line.size, glyphs[k].size);
        }
        // An empty line has no glyph to take a height from, so it gets the label's size and still
        // moves the next line down.
        if (line.size == 0) line.size = t.style.size;
        lines.push_back(line);
        if (breakAt == SIZE_MAX) break;
        start = breakAt;
    }

    float total = 0;
    // Two lines of size 20 with a spacing of 1.2 make 48, so in a rectangle 100 high the middle
    // alignment starts 26 below the top. Text taller than the rectangle gets a negative offset and
    // sticks out at both ends.
    for (const Line& l : lines) total += l.size * t.style.lineSpacing;
    float y = t.r.y;
    if (t.style.vAlign == UiVAlign::Middle) y += (t.r.height - total) * 0.5f;
    if (t.style.vAlign == UiVAlign::Bottom) y += t.r.height - total;

    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const Line& l : lines) {
        float x = t.r.x;
        if (t.style.hAlign == UiHAlign::Center) x += (t.r.width - l.width) * 0.5f;
        if (t.style.hAlign == UiHAlign::Right) x += t.r.width - l.width;
        size_t k = l.first;
        while (k < l.last) {
            // One piece: consecutive glyphs of the same run.
            size_t runIndex = glyphs[k].run;
            size_t e = k;
            float w = 0;
            while (e < l.last && glyphs[e].run == runIndex) w += glyphs[e++].advance;
            const UiTextRun& run = t.runs[runIndex];
            float size = glyphs[k].size;
            const char* begin = run.text.data() + glyphs[k].begin;
            const char* end = run.text.data() + glyphs[e - 1].end;
            // Pieces of a smaller size sit on the line's bottom.
            ImVec2 pos(std::round(x), std::round(y + (l.size - size)));
            ImU32 col = ToImColor(run.color);
            if (t.style.shadow.a > 0) {
                // The offset grows with the text but is at least one pixel: size 16 gives 1 and
                // size 40 gives 3.
                const float off = std::max(1.0f, std::round(size / 16));
                Color sc = t.style.shadow;
                // Multiplied by the text's own alpha, so the shadow fades along with a fading
                // label.
                sc.a *= run.color.a;
                dl->AddText(font_, size, ImVec2(pos.x + off, pos.y + off), ToImColor(sc), begin, end);
            }
            dl->AddText(font_, size, pos, col, begin, end);
            // Bold is a second copy moved slightly to the right. The advances stay those of the
            // regular glyphs, so bold text breaks and aligns in the same places.
            if (run.bold)
                dl->AddText(font_, size, ImVec2(pos.x + std::max(1.0f, size / 24), pos.y), col, begin, end);
            x += w;
            k = e;
        }
        y += l.size * t.style.lineSpacing;
    }
}

void UiRenderer::End() {
    if (!context_ || width_ <= 0 || height_ <= 0) return;
    ImGui::SetCurrentContext(context_);
    // Must happen before NewFrame, since the fonts may not change inside a frame, and before
    // EmitText measures with them.
    if (atlasDirty_) {
        std::string err = BuildAtlas();
        if (!err.empty()) Log::Warning(err);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    // ImGui requires a positive time step; the commands emitted below do not depend on it.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    // The sector and text functions fetch this same list, so the order of the commands is the
    // order of painting.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const Cmd& cmd : cmds_) {
        if (const auto* r = std::get_if<RectCmd>(&cmd)) {
            ImVec2 a(r->r.x, r->r.y), b(r->r.x + r->r.width, r->r.y + r->r.height);
            if (r->texture) {
                dl->AddImage(ToTextureId(r->texture), a, b, ImVec2(r->uv0.x, r->uv0.y),
                             ImVec2(r->uv1.x, r->uv1.y), ToImColor(r->color));
            } else {
                // Held to half the shorter side, so opposite corners cannot overlap: a 100 x 20
                // rectangle asking for 15 gets 10.
                const float round = std::min(r->rounding, 0.5f * std::min(r->r.width, r->r.height));
                dl->AddRectFilled(a, b, ToImColor(r->color), round);
            }
        } else if (const auto* s = std::get_if<SectorCmd>(&cmd)) {
            EmitSector(*s);
        } else if (const auto* t = std::get_if<TextCmd>(&cmd)) {
            EmitText(*t);
        }
    }
    ImGui::Render();
    RenderDrawData(ImGui::GetDrawData());
}

// Overwrites the stored size, which RenderDrawData reads for its viewport and projection, until
// the next Begin sets it again. Texture ids in `data` must be GL names packed the way ToTextureId
// does it.
void UiRenderer::DrawImGui(const ImDrawData* data, int width, int height) {
    if (!program_ || width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    RenderDrawData(data);
}

// The renderer keeps the texture and deletes it in its destructor, so the caller must not. `rgba`
// has to hold width * height * 4 bytes.
GLuint UiRenderer::CreateTexture(const unsigned char* rgba, int width, int height) {
    GLuint tex = 0;
    gl::GenTextures(1, &tex);
    UploadRgba(tex, rgba, width, height);
    ownTextures_.push_back(tex);
    return tex;
}

void UiRenderer::RenderDrawData(const ImDrawData* data) {
    if (!data || data->CmdListsCount == 0) return;
    gl::Viewport(0, 0, width_, height_);
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_SCISSOR_TEST);
    gl::UseProgram(program_);
    const float l = 0, r = static_cast<float>(width_), t = 0, b = static_cast<float>(height_);
    // Maps pixels with y running down onto clip space, column by column: x from 0 to the width
    // becomes -1 to 1, y from 0 to the height becomes 1 to -1. At a width of 800, x = 600 lands on
    // 0.5.
    const float ortho[16] = {
        2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1,
    };
    gl::UniformMatrix4fv(gl::GetUniformLocation(program_, "u_projection"), 1, GL_FALSE, ortho);
    gl::Uniform1i(gl::GetUniformLocation(program_, "u_texture"), 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                       list->VtxBuffer.Data, GL_STREAM_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                       list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Callback entries hold no triangles, and the callbacks are not run.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            float x0 = std::max(cmd.ClipRect.x, 0.0f), y0 = std::max(cmd.ClipRect.y, 0.0f);
            float x1 = std::min(cmd.ClipRect.z, r), y1 = std::min(cmd.ClipRect.w, b);
            // A clip rectangle wholly off the screen comes out empty or inverted here, and GL
            // rejects a negative scissor size.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts scissor rows from the bottom: a clip from y 10 to 30 in a height of 100
            // starts at row 70.
            gl::Scissor(static_cast<GLint>(x0), static_cast<GLint>(b - y1), static_cast<GLsizei>(x1 - x0),
                        static_cast<GLsizei>(y1 - y0));
            gl::BindTexture(GL_TEXTURE_2D, FromTextureId(cmd.GetTexID()));
            // The index type follows the size ImGui was built with, and IdxOffset counts indices,
            // so it is multiplied up to bytes.
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                             sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    gl::BindVertexArray(0);
    // A clear obeys the scissor, so if it stayed on, the next frame's clear would reach only the
    // last clip rectangle.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
}

}  // namespace engine
