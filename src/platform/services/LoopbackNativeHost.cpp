#include "platform/services/LoopbackNativeHost.h"

#include "platform/services/Json.h"

namespace engine {

namespace channelwire {
std::string ResultMessage(int32_t type, std::string_view msg) {
    JsonValue j = JsonValue::Object();
    j.Add("type", JsonValue::Number(std::to_string(type)));
    j.Add("msg", JsonValue::String(std::string(msg)));
    return j.Dump();
}
}  // namespace channelwire

void LoopbackNativeHost::AnswerRequest(std::string method, int32_t type, std::string object,
                                       std::string operation, Answer answer) {
    rules_[{std::move(method), type}] = Rule{std::move(object), std::move(operation), std::move(answer)};
}

std::optional<std::string> LoopbackNativeHost::Call(std::string_view method, int32_t type,
                                                    std::string_view msg) {
    ++requests_;
    auto it = rules_.find(std::pair<std::string, int32_t>(std::string(method), type));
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

std::unique_ptr<LoopbackNativeHost> LoopbackNativeHost::ChannelSdk(std::string uid) {
    // Request and result codes of the channel SDK's Android wire.
    enum : int32_t {
        kLogin = 1,
        kShowRewardedVideo = 5,
        kSwitchAccount = 22,
        kLogout = 23,
        kSetArchive = 25,
        kGetArchive = 26,
        kClearArchive = 31,
        kShowHiddenVideo = 32
    };
    enum : int32_t {
        kLoginSuccess = 2,
        kRewardResult = 7,
        kLoggedOut = 9,
        kAccountSwitched = 10,
        kArchive = 12
    };

    auto host = std::make_unique<LoopbackNativeHost>();
    for (const char* flag :
         {"getIntersFlag", "getVideoFlag", "getBigNativeFlag", "getHiddenVideoFlag", "isSupportExit"}) {
        host->AnswerQuery(flag, true);
    }
    host->AnswerQuery("requestChannelValue", int32_t{0});

    const std::string method(channelwire::kRequestMethod);
    auto answer = [&](int32_t request, Answer a) {
        host->AnswerRequest(method, request, std::string(channelwire::kReceiverObject),
                            std::string(channelwire::kReceiverOperation), std::move(a));
    };
    auto reply = [](int32_t type, std::string msg) {
        return [type, msg](std::string_view) -> std::optional<std::string> {
            return channelwire::ResultMessage(type, msg);
        };
    };
    answer(kLogin, reply(kLoginSuccess, uid));
    answer(kShowRewardedVideo, reply(kRewardResult, "1"));
    answer(kShowHiddenVideo, reply(kRewardResult, "1"));
    answer(kLogout, reply(kLoggedOut, ""));
    answer(kSwitchAccount, reply(kAccountSwitched, ""));

    // The archive answers carry {"gameArchive": text}; a request names its version before the first "_".
    auto archives = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    auto archiveAnswer = [](const std::string& text) {
        JsonValue body = JsonValue::Object();
        body.Add("gameArchive", JsonValue::String(text));
        return channelwire::ResultMessage(kArchive, body.Dump());
    };
    answer(kSetArchive, [archives, archiveAnswer](std::string_view msg) -> std::optional<std::string> {
        size_t cut = msg.find('_');
        std::string version(msg.substr(0, cut));
        std::string text(cut == std::string_view::npos ? std::string_view() : msg.substr(cut + 1));
        (*archives)[version] = text;
        return archiveAnswer(text);
    });
    answer(kGetArchive, [archives, archiveAnswer](std::string_view msg) -> std::optional<std::string> {
        auto it = archives->find(msg);
        return archiveAnswer(it == archives->end() ? std::string() : it->second);
    });
    answer(kClearArchive, [archives, archiveAnswer](std::string_view msg) -> std::optional<std::string> {
        if (auto it = archives->find(msg); it != archives->end()) archives->erase(it);
        return archiveAnswer("");
    });
    return host;
}

}  // namespace engine
