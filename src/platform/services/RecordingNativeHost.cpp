/*
 * Logs each request or query before deciding its outcome, so one that fails is still on record,
 * and a failure set for a method wins over an answer set for it.
 */
#include "platform/services/RecordingNativeHost.h"

namespace engine {

Status RecordingNativeHost::Call(std::string_view method, int32_t type, std::string_view msg) {
    requests_.push_back({std::string(method), type, std::string(msg)});
    if (onRequest) {
        // A copy: the handler may make further requests.
        Request copy = requests_.back();
        onRequest(copy);
    }
    // Looked up only after the handler has run, so a FailWith or ClearFailures made inside it
    // already decides the result of this request.
    if (auto it = failures_.find(method); it != failures_.end()) return it->second;
    return std::nullopt;
}

NativeReply<bool> RecordingNativeHost::QueryBool(std::string_view method) {
    queries_.emplace_back(method);
    if (auto it = failures_.find(method); it != failures_.end()) return {false, it->second};
    auto it = bools_.find(method);
    return {it != bools_.end() && it->second, std::nullopt};
}

NativeReply<int32_t> RecordingNativeHost::QueryInt(std::string_view method) {
    queries_.emplace_back(method);
    if (auto it = failures_.find(method); it != failures_.end()) return {0, it->second};
    auto it = ints_.find(method);
    return {it != ints_.end() ? it->second : 0, std::nullopt};
}

}  // namespace engine
