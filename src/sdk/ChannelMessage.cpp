#include "sdk/ChannelMessage.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// The text form of a member: a string's value, a number's literal, a boolean's word.
std::optional<std::string> TextForm(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

std::optional<bool> ParseBoolWord(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // One past the largest magnitude is enough to know it is out of range.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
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
    bool tooDeep = false;
    json::parser_callback_t cap = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > kMaxMessageDepth) tooDeep = true;
        return !tooDeep;
    };
    json root = json::parse(text.begin(), text.end(), cap, /*allow_exceptions=*/false);
    if (tooDeep) {
        result.error = "nested deeper than " + std::to_string(kMaxMessageDepth);
        return result;
    }
    if (root.is_discarded()) {
        result.error = "not JSON";
        return result;
    }
    if (!root.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    auto type = root.find("type");
    if (type == root.end()) {
        result.error = "field \"type\" missing";
        return result;
    }
    auto msg = root.find("msg");
    if (msg == root.end()) {
        result.error = "field \"msg\" missing";
        return result;
    }
    std::optional<std::string> typeText;
    if (type->is_number_integer() || type->is_string()) typeText = TextForm(*type);
    std::optional<int32_t> code = typeText ? ParseInt32(*typeText) : std::nullopt;
    if (!code) {
        result.error = "field \"type\" is not a 32-bit integer";
        return result;
    }
    std::optional<std::string> msgText = TextForm(*msg);
    if (!msgText) {
        result.error = "field \"msg\" is not text";
        return result;
    }
    result.message = ChannelMessage{*code, std::move(*msgText)};
    return result;
}

std::optional<BlockedWordsAnswer> ParseBlockedWords(std::string_view msg) {
    const size_t cut = msg.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    const std::string_view rest = msg.substr(cut + 1);
    std::optional<bool> first = ParseBoolWord(msg.substr(0, cut));
    std::optional<bool> second = ParseBoolWord(rest.substr(0, rest.find('_')));
    if (!first || !second) return std::nullopt;
    return BlockedWordsAnswer{*first, *second};
}
