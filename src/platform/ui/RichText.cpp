// The rich-text tag reader: tags are read first, then paired innermost-first; whatever does not pair up
// becomes plain text again.
#include "platform/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

enum class Tag { Bold, Italic, Color, Size };

// The token's raw view points into the string being parsed, so tokens must not outlive it. Text is
// the default kind, which lets a plain stretch set raw alone.
struct Token {
    enum Kind { Text, Open, Close } kind = Text;
    Tag tag = Tag::Bold;
    std::string_view raw;  // the text as written (for plain text, and for tags shown as written)
    // Filled only for an opening colour tag, as size below is only for an opening size tag.
    Color color;
    float size = 0;
    // Set on both ends of a matched pair. A tag left false is output through raw, just like plain
    // text.
    bool paired = false;
};

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b;
};

// Names are compared exactly, so "red" is found and "Red" is not.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0, 255, 255},        {"black", 0, 0, 0},      {"blue", 0, 0, 255},
    {"brown", 165, 42, 42},       {"cyan", 0, 255, 255},   {"darkblue", 0, 0, 160},
    {"fuchsia", 255, 0, 255},     {"green", 0, 128, 0},    {"grey", 128, 128, 128},
    {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},     {"magenta", 255, 0, 255},
    {"maroon", 128, 0, 0},        {"navy", 0, 0, 128},     {"olive", 128, 128, 0},
    {"orange", 255, 165, 0},      {"purple", 128, 0, 128}, {"red", 255, 0, 0},
    {"silver", 192, 192, 192},    {"teal", 0, 128, 128},   {"white", 255, 255, 255},
    {"yellow", 255, 255, 0}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of matching quotes. The length test keeps a lone quote from counting as both
// ends; a lone or mismatched quote stays in the value, which then fails to parse as a colour or
// size.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Reads the tag that starts at text[at] == '<'; nullopt when it is not a tag we know.
std::optional<Token> ReadTag(std::string_view text, size_t at) {
    // The tag runs to the first '>', whatever lies between. For "<<b>" the first '<' gives the
    // body "<b", which is no known tag, and the caller then finds "<b>" one character later.
    const size_t end = text.find('>', at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(at + 1, end - at - 1);
    Token t;
    t.raw = text.substr(at, end - at + 1);
    if (!body.empty() && body.front() == '/') {
        t.kind = Token::Close;
        const std::string_view name = body.substr(1);
        if (name == "b")
            t.tag = Tag::Bold;
        else if (name == "i")
            t.tag = Tag::Italic;
        else if (name == "color")
            t.tag = Tag::Color;
        else if (name == "size")
            t.tag = Tag::Size;
        else
            return std::nullopt;
        return t;
    }
    t.kind = Token::Open;
    if (body == "b") {
        t.tag = Tag::Bold;
        return t;
    }
    if (body == "i") {
        t.tag = Tag::Italic;
        return t;
    }
    // Bold and italic are settled above, so what remains must carry a value. The first '=' splits
    // it, and a bare "<size>" is refused here.
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        t.tag = Tag::Color;
        if (!ParseTagColor(value, t.color)) return std::nullopt;
        return t;
    }
    if (name == "size") {
        t.tag = Tag::Size;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), t.size);
        // The number must use up the whole value, so "20px" is refused. from_chars also accepts
        // "nan" and "inf": the negated comparison catches NaN along with zero and negatives, and
        // isfinite catches infinity.
        if (ec != std::errc() || p != value.data() + value.size() || !(t.size > 0) ||
            !std::isfinite(t.size)) {
            return std::nullopt;
        }
        return t;
    }
    return std::nullopt;
}

}  // namespace

// Writes out only on success; a refused value leaves the caller's colour as it was.
bool ParseTagColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        int digits[8];
        // Besides refusing odd forms, this length test keeps the loop below inside the eight-entry
        // array.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        for (size_t i = 0; i < hex.size(); ++i) {
            if ((digits[i] = HexDigit(hex[i])) < 0) return false;
        }
        // Alpha starts at 255, so the forms without an alpha part come out opaque.
        int c[4] = {255, 255, 255, 255};
        if (hex.size() <= 4) {
            // Multiplying by 17 repeats the digit: f becomes 255 and 8 becomes 136, the same as
            // writing "ff" and "88".
            for (size_t i = 0; i < hex.size(); ++i) c[i] = digits[i] * 17;
        } else {
            for (size_t i = 0; i < hex.size() / 2; ++i) c[i] = digits[2 * i] * 16 + digits[2 * i + 1];
        }
        out = Color::FromRgb8(c[0], c[1], c[2], c[3]);
        return true;
    }
    for (const auto& n : kNamedColors) {
        if (n.name == value) {
            out = Color::FromRgb8(n.r, n.g, n.b);
            return true;
        }
    }
    return false;
}

// Works in three passes: cut the string into tokens, pair the tags, then replay the tokens with a
// stack of open styles. Pairing must finish first, because whether an opening tag counts depends
// on what follows it.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    auto flushText = [&](size_t upTo) {
        if (upTo <= textStart) return;
        Token t;
        t.raw = text.substr(textStart, upTo - textStart);
        tokens.push_back(t);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        std::optional<Token> tag = ReadTag(text, i);
        // textStart stays put, so a '<' that begins no tag remains part of the pending text.
        if (!tag) continue;
        flushText(i);
        tokens.push_back(*tag);
        // Moves to the closing '>', and the loop's own step passes it. In "a<b>c" the tag starts
        // at 1 with length 3, so i becomes 3 and text resumes at 4.
        i += tag->raw.size() - 1;
        textStart = i + 1;
    }
    flushText(text.size());

    // Pair each closing tag with the innermost open one; a closing tag that does not match it stays text.
    std::vector<size_t> open;
    // An unmatched close does not pop the stack: in "<b>x</i></b>" the "</i>" stays text and the
    // bold still pairs. In "<b><i>x</b>" the open italic blocks the bold, so all three tags stay
    // text.
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == Token::Open) {
            open.push_back(i);
        } else if (t.kind == Token::Close && !open.empty() && tokens[open.back()].tag == t.tag) {
            t.paired = true;
            tokens[open.back()].paired = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    // Holds pointers into tokens, which must not grow from here on.
    std::vector<const Token*> active;
    // Applies the open tags from outermost to innermost, so an inner colour or size overrides an
    // outer one, and the outer one returns once the inner tag is popped.
    auto style = [&] {
        TextRun r;
        r.color = baseColor;
        r.size = baseSize;
        for (const Token* t : active) {
            switch (t->tag) {
                case Tag::Bold:
                    r.bold = true;
                    break;
                case Tag::Italic:
                    r.italic = true;
                    break;
                case Tag::Color:
                    r.color = t->color;
                    break;
                case Tag::Size:
                    r.size = t->size;
                    break;
            }
        }
        return r;
    };
    // Comparing with the last run joins text split by tags that changed nothing: "a<b></b>c" gives
    // the single run "ac". Tags shown as written merge into their neighbours the same way.
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        TextRun r = style();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.bold == r.bold && last.italic == r.italic && last.color == r.color &&
                last.size == r.size) {
                last.text += s;
                return;
            }
        }
        r.text = std::string(s);
        runs.push_back(std::move(r));
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Text || !t.paired) {
            append(t.raw);
        } else if (t.kind == Token::Open) {
            active.push_back(&t);
        } else {
            // Paired closes always match the innermost open tag.
            active.pop_back();
        }
    }
    return runs;
}

}  // namespace engine
