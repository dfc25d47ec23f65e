/*
 * Holds JSON as a tree of JsonValue nodes, reads it from text and writes it back compactly.
 * ParseJson feeds the nlohmann event parser into TreeBuilder, which keeps a stack of open
 * containers and hangs each finished value on the innermost one. Numbers stay as text throughout,
 * so Dump writes back the stored digits, and ParseInt32 and ParseBoolWord convert such text only
 * when a caller wants a typed value. Failures come back as an empty optional or an error string.
 */
#include "platform/services/Json.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace engine {

JsonValue JsonValue::Bool(bool b) {
    JsonValue v;
    v.kind_ = JsonKind::Bool;
    v.bool_ = b;
    return v;
}

// The literal is not checked here and Dump writes it without quotes, so the caller must pass text
// that is already a valid JSON number.
JsonValue JsonValue::Number(std::string literal) {
    JsonValue v;
    v.kind_ = JsonKind::Number;
    v.text_ = std::move(literal);
    return v;
}

JsonValue JsonValue::String(std::string s) {
    JsonValue v;
    v.kind_ = JsonKind::String;
    v.text_ = std::move(s);
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.kind_ = JsonKind::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.kind_ = JsonKind::Object;
    return v;
}

const JsonValue* JsonValue::Member(std::string_view key) const {
    if (kind_ != JsonKind::Object) return nullptr;
    // Searches from the back so that the last duplicate wins: {"a":1,"a":2} gives 2 for "a". Both
    // entries still count in size() and appear in Dump.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

const JsonValue* JsonValue::At(size_t index) const {
    if (kind_ != JsonKind::Array || index >= items_.size()) return nullptr;
    return &items_[index];
}

size_t JsonValue::size() const {
    if (kind_ == JsonKind::Object) return members_.size();
    if (kind_ == JsonKind::Array) return items_.size();
    return 0;
}

// Numbers come back as written and strings without quotes or escapes, so true and "true" give the
// same text. Null, arrays and objects have no text.
std::optional<std::string> JsonValue::Text() const {
    switch (kind_) {
        case JsonKind::Bool:
            return std::string(bool_ ? "true" : "false");
        case JsonKind::Number:
        case JsonKind::String:
            return text_;
        default:
            return std::nullopt;
    }
}

namespace {
void AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the
        // control-character test below; as unsigned values they are copied through unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void DumpInto(const JsonValue& v, std::string& out) {
    switch (v.kind()) {
        case JsonKind::Null:
            out += "null";
            break;
        case JsonKind::Bool:
        case JsonKind::Number:
            // Text() has a value for each kind that reaches this line or the string case, so the
            // dereference holds. A new kind sharing these cases must have text too.
            out += *v.Text();
            break;
        case JsonKind::String:
            AppendEscaped(out, *v.Text());
            break;
        case JsonKind::Array: {
            out += '[';
            bool first = true;
            for (const auto& item : v.items()) {
                if (!first) out += ',';
                first = false;
                DumpInto(item, out);
            }
            out += ']';
            break;
        }
        case JsonKind::Object: {
            out += '{';
            bool first = true;
            // Members are written in the order they were added, with no sorting or merging of
            // keys.
            for (const auto& [key, item] : v.members()) {
                if (!first) out += ',';
                first = false;
                AppendEscaped(out, key);
                out += ':';
                DumpInto(item, out);
            }
            out += '}';
            break;
        }
    }
}

// Builds our own tree from the library's event parser, which hands over the literal text of every
// fractional number (the library's own tree would turn "7.0" into a double and lose how it was written).
class TreeBuilder {
public:
    using Json = nlohmann::json;

    bool null() { return Add(JsonValue::Null()); }
    bool boolean(bool b) { return Add(JsonValue::Bool(b)); }
    // Integers arrive already converted, so their text is rebuilt from the value. One too large
    // for 64 bits comes through number_float instead and keeps its literal digits.
    bool number_integer(Json::number_integer_t v) { return Add(JsonValue::Number(std::to_string(v))); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(JsonValue::Number(std::to_string(v))); }
    bool number_float(Json::number_float_t, const std::string& literal) {
        return Add(JsonValue::Number(literal));
    }
    bool string(std::string& s) { return Add(JsonValue::String(std::move(s))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(JsonValue::Object()); }
    // The parser reports a key before its value, so it waits in key_ until Add or Open takes it.
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::Array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (error_.empty()) error_ = ex.what();
        return false;
    }

    std::optional<JsonValue> root;
    std::string error_;

private:
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    // Puts a finished value where it belongs: with nothing open it is the whole document, in an
    // array it is appended, and in an object it goes under the waiting key.
    bool Add(JsonValue v) {
        if (open_.empty()) {
            root = std::move(v);
            return true;
        }
        JsonValue& top = open_.back().value;
        if (top.isArray()) {
            top.Push(std::move(v));
        } else {
            top.Add(std::move(key_), std::move(v));
            key_.clear();
        }
        return true;
    }
    // Checks the depth before pushing, so exactly kMaxJsonDepth containers may be open at once and
    // the next one stops the parse. The container's own key is saved beside it, because keys read
    // inside it will overwrite key_.
    bool Open(JsonValue container) {
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
            return Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        open_.push_back({std::move(container), std::move(key_)});
        key_.clear();
        return true;
    }
    bool Close() {
        if (open_.empty()) return Fail("unbalanced brackets");
        // The container leaves the stack before Add runs, so that Add sees its parent on top. For
        // {"a":{"b":1}}, closing the inner object restores "a" to key_ and files the object under
        // it.
        Open_ done = std::move(open_.back());
        open_.pop_back();
        key_ = std::move(done.key);
        return Add(std::move(done.value));
    }

    struct Open_ {
        JsonValue value;
        std::string key;  // the key it goes under in its parent object
    };
    std::vector<Open_> open_;
    std::string key_;
};
}  // namespace

std::string JsonValue::Dump() const {
    std::string out;
    DumpInto(*this, out);
    return out;
}

// Appends without looking for an existing key; adding a key again hides the earlier value from
// Member but does not remove it.
void JsonValue::Add(std::string key, JsonValue value) {
    members_.emplace_back(std::move(key), std::move(value));
}

void JsonValue::Push(JsonValue value) {
    items_.push_back(std::move(value));
}

JsonParseResult ParseJson(std::string_view text) {
    if (auto nul = NulByteError(text)) return {std::nullopt, *nul};
    TreeBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The event parser reports through parse_error; this only guards against the library changing that.
        builder.error_ = e.what();
        ok = false;
    }
    JsonParseResult result;
    // A root alone does not prove success: for "1 2" the root is set to 1 before the parser
    // reports the second value. Both tests must pass, so a failed parse never returns a partial
    // tree.
    if (ok && builder.root) {
        result.value = std::move(builder.root);
    } else {
        result.error = builder.error_.empty() ? "not a JSON document" : builder.error_;
    }
    return result;
}

// Accepts an optional sign followed by decimal digits and nothing else, so "+5" gives 5, while "",
// "-", " 5" and "5.0" give no value.
std::optional<int32_t> ParseInt32(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    if (begin == end) return std::nullopt;
    // from_chars accepts a minus sign of its own, so without this check "--5" would be read as 5.
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
    }
    // Read the magnitude wide, so that -2147483648 fits before the sign is applied.
    int64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(begin, end, magnitude);
    // A number too long even for 64 bits fails here through ec; one that fits 64 bits but not 32,
    // such as 2147483648, is refused by the range test below.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<bool> ParseBoolWord(std::string_view text) {
    // Lowers only A to Z in the input, independent of locale, so the word passed in must already
    // be lower case. Surrounding spaces make the lengths differ and the match fail.
    auto equalsIgnoreCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoreCase("true")) return true;
    if (equalsIgnoreCase("false")) return false;
    return std::nullopt;
}

// An absent key, a null, an array or object member, and a json that is not an object all give no
// value; a caller that must tell them apart should use Member.
std::optional<std::string> MemberText(const JsonValue& json, std::string_view key) {
    const JsonValue* m = json.Member(key);
    return m ? m->Text() : std::nullopt;
}

}  // namespace engine
