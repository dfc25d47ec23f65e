// A native side played on a desktop: answers requests with result messages through the game's real
// receiver, so every advert and login path can be played without a phone. A game configures its answers
// as rules, one per request method and code, and its query values.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Status.h"
#include "platform/services/NativeHost.h"

namespace engine {

class LoopbackNativeHost : public NativeHost {
public:
    // Given the request's message text, the result message to send back (nothing: no answer).
    using Answer = std::function<std::optional<std::string>(std::string_view msg)>;

    // Requests of `type` to `method` are answered with a message to `object`.`operation`.
    void AnswerRequest(std::string method, int32_t type, std::string object, std::string operation,
                       Answer answer);
    void AnswerQuery(std::string method, bool value) { bools_[std::move(method)] = value; }
    void AnswerQuery(std::string method, int32_t value) { ints_[std::move(method)] = value; }

    Status Call(std::string_view method, int32_t type, std::string_view msg) override;
    NativeReply<bool> QueryBool(std::string_view method) override;
    NativeReply<int32_t> QueryInt(std::string_view method) override;

    int requestCount() const { return requests_; }

private:
    struct Rule {
        std::string object;
        std::string operation;
        Answer answer;
    };
    std::map<std::pair<std::string, int32_t>, Rule, std::less<>> rules_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int32_t, std::less<>> ints_;
    int requests_ = 0;
};

}  // namespace engine
