// A stand-in for the native side in tests: it records every request and query, answers queries from
// values the test sets, can fail like a native exception, and sends messages to the game.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Status.h"
#include "platform/services/NativeHost.h"

namespace engine {

class RecordingNativeHost : public NativeHost {
public:
    struct Request {
        std::string method;
        int32_t type;
        std::string msg;
        bool operator==(const Request&) const = default;
    };

    Status Connect() override { return connectError_; }
    Status Call(std::string_view method, int32_t type, std::string_view msg) override;
    NativeReply<bool> QueryBool(std::string_view method) override;
    NativeReply<int32_t> QueryInt(std::string_view method) override;

    // Query answers; a method never set answers false or 0.
    void SetBool(const std::string& method, bool value) { bools_[method] = value; }
    void SetInt(const std::string& method, int32_t value) { ints_[method] = value; }
    // Every later request or query of `method` fails with `text`, as a thrown native exception would.
    void FailWith(const std::string& method, std::string text) { failures_[method] = std::move(text); }
    void ClearFailures() { failures_.clear(); }
    void SetConnectError(std::optional<std::string> text) { connectError_ = std::move(text); }

    // Sends a message to the game (delivered on the main thread at the next frame).
    void Send(std::string object, std::string operation, std::string text) {
        PostToGame(std::move(object), std::move(operation), std::move(text));
    }
    // Runs after each recorded request, so a test can answer it.
    std::function<void(const Request&)> onRequest;

    const std::vector<Request>& requests() const { return requests_; }
    const std::vector<std::string>& queries() const { return queries_; }
    void Clear() {
        requests_.clear();
        queries_.clear();
    }

private:
    std::vector<Request> requests_;
    std::vector<std::string> queries_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> failures_;
    std::optional<std::string> connectError_;
};

}  // namespace engine
