/*
 * Builds the text with the JSON library, so quotes and backslashes in msg are escaped.
 */
#include "sdk/ChannelWire.h"

#include <nlohmann/json.hpp>

namespace channelwire {
std::string ResultMessage(int32_t type, std::string_view msg) {
    nlohmann::json j = {{"type", type}, {"msg", std::string(msg)}};
    return j.dump();
}
}  // namespace channelwire
