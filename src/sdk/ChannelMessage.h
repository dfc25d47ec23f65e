// Reading the native side's result messages. The text comes from another program, so every malformed
// message is refused with a reason instead of reaching a handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ChannelMessage {
    int32_t type = 0;
    std::string msg;
};

struct ChannelMessageResult {
    std::optional<ChannelMessage> message;
    std::string error;  // why the text was refused, when `message` is empty
};

// Deeper values than this are refused before they are built.
inline constexpr int kMaxMessageDepth = 16;
// A longer text is refused unread.
inline constexpr size_t kMaxMessageBytes = 1 << 20;

// A JSON object with "type" (a number or a numeric string, an integer in 32-bit range) and "msg" (a
// string, number or boolean, read as text). Other members are ignored.
ChannelMessageResult ParseChannelMessage(std::string_view text);

// Sign and digits only, in 32-bit range: "7", "-3", "+12"; not "7.0", " 7" or "".
std::optional<int32_t> ParseInt32(std::string_view text);

// The blocked-words answer: the first two "_"-separated parts as booleans ("true"/"false", any case).
struct BlockedWordsAnswer {
    bool reqSuccess = false;
    bool isContain = false;
};
std::optional<BlockedWordsAnswer> ParseBlockedWords(std::string_view msg);
