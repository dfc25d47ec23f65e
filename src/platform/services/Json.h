// Reading JSON that comes from outside the game (the native side's messages, cloud-archive answers):
// any text at all may arrive, so parsing never throws and every read checks the value's kind first.
// Numbers keep their literal text, so a member's text form is exactly what the sender wrote.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

enum class JsonKind { Null, Bool, Number, String, Array, Object };

class JsonValue {
public:
    JsonValue() = default;
    static JsonValue Null() { return {}; }
    static JsonValue Bool(bool b);
    static JsonValue Number(std::string literal);
    static JsonValue String(std::string s);
    static JsonValue Array();
    static JsonValue Object();

    JsonKind kind() const { return kind_; }
    bool isNull() const { return kind_ == JsonKind::Null; }
    bool isBool() const { return kind_ == JsonKind::Bool; }
    bool isNumber() const { return kind_ == JsonKind::Number; }
    bool isString() const { return kind_ == JsonKind::String; }
    bool isArray() const { return kind_ == JsonKind::Array; }
    bool isObject() const { return kind_ == JsonKind::Object; }

    // A member of an object, or nullptr when this is not an object or has no such member. With a key
    // written twice, the last one counts.
    const JsonValue* Member(std::string_view key) const;
    // An element of an array, or nullptr.
    const JsonValue* At(size_t index) const;
    // Members of an object or elements of an array; 0 for anything else.
    size_t size() const;
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    const std::vector<JsonValue>& items() const { return items_; }

    // The text form of a plain value: a string's own characters, a number's literal as written ("7",
    // "-3", "7.0", "1e2"), "true" or "false". Null, arrays and objects have none.
    std::optional<std::string> Text() const;
    // Compact JSON text of any value (numbers as written).
    std::string Dump() const;

    // Building (the parser and tests).
    void Add(std::string key, JsonValue value);
    void Push(JsonValue value);

private:
    JsonKind kind_ = JsonKind::Null;
    bool bool_ = false;
    std::string text_;  // string value or number literal
    std::vector<std::pair<std::string, JsonValue>> members_;
    std::vector<JsonValue> items_;
};

struct JsonParseResult {
    std::optional<JsonValue> value;
    std::string error;  // set when value is empty
    explicit operator bool() const { return value.has_value(); }
};

// Parses one JSON document (RFC 8259, UTF-8). Malformed text, text after the document and nesting
// deeper than kMaxJsonDepth give an error, never an exception.
inline constexpr int kMaxJsonDepth = 64;
JsonParseResult ParseJson(std::string_view text);

// The JSON library's reader stops at a NUL byte as at the end of the text, so a NUL after a document and
// whatever follows it would pass unseen; JSON text never holds one. Every reader of JSON checks with this
// first: nothing when the text has no NUL, else one line saying where the first one is. (Defined here so
// that a reader built on its own, such as a fuzz target, needs nothing else.)
inline Status NulByteError(std::string_view text) {
    const size_t at = text.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return "a NUL byte at line " + std::to_string(line) + ", byte " + std::to_string(at) +
           ": JSON text holds none, and nothing may follow the document";
}

// A 32-bit integer written as an optional sign and decimal digits only: "7", "-12", "+3". Fractions
// ("7.0"), exponents, blanks and values outside the 32-bit range give nothing.
std::optional<int32_t> ParseInt32(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBoolWord(std::string_view text);
// A member's text form read through an object: nothing when `json` is not an object, has no such member,
// or the member is null, an array or an object.
std::optional<std::string> MemberText(const JsonValue& json, std::string_view key);

}  // namespace engine
