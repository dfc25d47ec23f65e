/*
 * Turns the text of a channel message into a numeric type and a text payload, or into an error
 * saying why it was refused. Size and NUL bytes are checked before any parsing; a streaming reader
 * then keeps just the two wanted members and stops at excess depth, so no JSON tree is built. The
 * integer parser serves the type field, and the blocked-words parser takes apart a payload of
 * words joined by underscores.
 */
#include "sdk/ChannelMessage.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/services/Json.h"

using nlohmann::json;

namespace {

// What a member of the message holds: its kind and its text form (a string's value, a number's literal as
// written, a boolean's word).
struct Member {
    enum Kind { Absent, String, Integer, Float, Bool, Other } kind = Absent;
    std::string text;
};

// Reads the top-level object's "type" and "msg" as the text arrives, so numbers keep their literal, and
// refuses anything nested deeper than kMaxMessageDepth before building it.
class MessageReader : public json::json_sax_t {
public:
    Member type, msg;
    bool topIsObject = false;
    bool tooDeep = false;
    std::string syntaxError;

    // An explicit null counts as present but of the wrong kind, so a null "msg" is reported as not
    // text and not as missing.
    bool null() override { return Value(Member::Other, {}); }
    bool boolean(bool v) override { return Value(Member::Bool, v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Value(Member::Integer, std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Member::Integer, std::to_string(v)); }
    bool number_float(number_float_t, const string_t& literal) override {
        // Keeping the literal lets a "msg" of 1.50 come out as "1.50"; as a "type", a float is
        // refused even when it is whole, such as 1.0.
        return Value(Member::Float, literal);
    }
    bool string(string_t& v) override { return Value(Member::String, v); }
    bool binary(binary_t&) override { return Value(Member::Other, {}); }
    bool key(string_t& k) override {
        // Keys inside nested values are passed over, so an inner "type" cannot replace the outer
        // one.
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        syntaxError = e.what();
        return false;
    }

private:
    bool Open(bool object) {
        if (depth_ == 0) topIsObject = object;
        // A nested object or array is itself the value of the current key, so it is noted before
        // the depth goes up.
        if (depth_ == 1) Value(Member::Other, {});
        if (++depth_ > kMaxMessageDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    bool Value(Member::Kind kind, std::string text) {
        if (depth_ != 1) return true;
        // A repeated key overwrites the earlier value: of two "type" members the last one counts.
        if (key_ == "type") type = {kind, std::move(text)};
        if (key_ == "msg") msg = {kind, std::move(text)};
        return true;
    }
    int depth_ = 0;
    std::string key_;
};

std::optional<bool> ParseBoolWord(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

}  // namespace

// Takes an optional sign and then decimal digits alone: "007" gives 7, while empty text, a lone
// sign, a space or a decimal point gives nothing.
std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // The check after each digit holds the value to 2147483648 at most before the next
        // multiplication, so 64 bits cannot overflow.
        value = value * 10 + (c - '0');
        // One past the largest magnitude is enough to know it is out of range.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // 2147483648 gets through the loop because its negative is a valid minimum; without the minus
    // sign it is refused here.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

ChannelMessageResult ParseChannelMessage(std::string_view text) {
    ChannelMessageResult result;
    if (text.size() > kMaxMessageBytes) {
        result.error = "message longer than " + std::to_string(kMaxMessageBytes) + " bytes";
        return result;
    }
    if (auto nul = engine::NulByteError(text)) {
        result.error = *nul;
        return result;
    }
    MessageReader reader;
    const bool parsed = json::sax_parse(text.begin(), text.end(), &reader);
    // Asked before the parse result, since stopping for depth also makes the parse fail and would
    // be reported as "not JSON".
    if (reader.tooDeep) {
        result.error = "nested deeper than " + std::to_string(kMaxMessageDepth);
        return result;
    }
    if (!parsed) {
        result.error = "not JSON";
        return result;
    }
    if (!reader.topIsObject) {
        result.error = "not a JSON object";
        return result;
    }
    if (reader.type.kind == Member::Absent) {
        result.error = "field \"type\" missing";
        return result;
    }
    if (reader.msg.kind == Member::Absent) {
        result.error = "field \"msg\" missing";
        return result;
    }
    std::optional<int32_t> code;
    // The type may be written as 7 or as "7"; both reach the same integer parser.
    if (reader.type.kind == Member::Integer || reader.type.kind == Member::String) {
        code = ParseInt32(reader.type.text);
    }
    if (!code) {
        result.error = "field \"type\" is not a 32-bit integer";
        return result;
    }
    if (reader.msg.kind == Member::Other) {
        result.error = "field \"msg\" is not text";
        return result;
    }
    // Numbers and booleans are passed on as their text, so a "msg" of true becomes "true".
    result.message = ChannelMessage{*code, std::move(reader.msg.text)};
    return result;
}

std::optional<BlockedWordsAnswer> ParseBlockedWords(std::string_view msg) {
    // "True_false_x" gives true and false: case is ignored, and so is whatever follows a second
    // underscore. Text without an underscore, or with another word in either place, gives no
    // answer.
    const size_t cut = msg.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    const std::string_view rest = msg.substr(cut + 1);
    std::optional<bool> first = ParseBoolWord(msg.substr(0, cut));
    std::optional<bool> second = ParseBoolWord(rest.substr(0, rest.find('_')));
    if (!first || !second) return std::nullopt;
    return BlockedWordsAnswer{*first, *second};
}
