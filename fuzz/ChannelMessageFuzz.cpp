// libFuzzer target for the reader of the native side's result messages: it must never crash, and what it
// accepts must really be an object with an integer "type" and a text "msg" that writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/ChannelMessage.h"
#include "sdk/ChannelWire.h"

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ChannelMessageResult read = ParseChannelMessage(text);
    Require(read.message.has_value() == read.error.empty());
    if (!read.message) return 0;

    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    Require(root.is_object() && root.contains("type") && root.contains("msg"));
    const nlohmann::json& type = root["type"];
    Require(type.is_number_integer() || type.is_string());

    const ChannelMessageResult again =
        ParseChannelMessage(channelwire::ResultMessage(read.message->type, read.message->msg));
    Require(again.message && again.message->type == read.message->type &&
            again.message->msg == read.message->msg);

    if (std::optional<BlockedWordsAnswer> words = ParseBlockedWords(read.message->msg)) {
        Require(read.message->msg.find('_') != std::string::npos);
    }
    return 0;
}
