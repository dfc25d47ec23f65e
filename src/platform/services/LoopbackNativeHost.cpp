/*
 * Plays the native side from a table of rules: a request's method and code pick a rule, whose
 * function turns the message text into a reply. The reply is only queued during Call, through the
 * base class's PostToGame, so the game sees it at a later delivery and not inside its own request.
 */
#include "platform/services/LoopbackNativeHost.h"

namespace engine {

void LoopbackNativeHost::AnswerRequest(std::string method, int32_t type, std::string object,
                                       std::string operation, Answer answer) {
    rules_[{std::move(method), type}] = Rule{std::move(object), std::move(operation), std::move(answer)};
}

Status LoopbackNativeHost::Call(std::string_view method, int32_t type, std::string_view msg) {
    ++requests_;
    auto it = rules_.find(std::pair<std::string, int32_t>(std::string(method), type));
    // A request without a rule still counts and succeeds; it simply gets no reply.
    if (it == rules_.end()) return std::nullopt;
    if (std::optional<std::string> reply = it->second.answer(msg)) {
        PostToGame(it->second.object, it->second.operation, std::move(*reply));
    }
    return std::nullopt;
}

NativeReply<bool> LoopbackNativeHost::QueryBool(std::string_view method) {
    auto it = bools_.find(method);
    return {it != bools_.end() && it->second, std::nullopt};
}

NativeReply<int32_t> LoopbackNativeHost::QueryInt(std::string_view method) {
    auto it = ints_.find(method);
    return {it != ints_.end() ? it->second : 0, std::nullopt};
}

}  // namespace engine
