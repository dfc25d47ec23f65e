/*
 * Builds a loopback host that answers the channel's queries with fixed values and its requests
 * with result messages. Each request code is paired with a function that turns the request text
 * into a message, addressed to the game's receiver object and operation. The archive handlers
 * share one in-memory map, which lives as long as one of them does.
 */
#include "sdk/ChannelLoopback.h"

#include <map>

#include <nlohmann/json.hpp>

#include "sdk/ChannelWire.h"

using Answer = engine::LoopbackNativeHost::Answer;

std::unique_ptr<engine::LoopbackNativeHost> MakeChannelLoopback(std::string uid) {
    auto host = std::make_unique<engine::LoopbackNativeHost>();
    for (std::string_view flag :
         {channelwire::kIntersFlag, channelwire::kVideoFlag, channelwire::kBigNativeFlag,
          channelwire::kHiddenVideoFlag, channelwire::kSupportExit}) {
        host->AnswerQuery(std::string(flag), true);
    }
    host->AnswerQuery(std::string(channelwire::kChannelValue), int32_t{0});

    const std::string method(channelwire::kRequestMethod);
    // Capturing by reference is enough here because this lambda is called only while the factory
    // runs; the answers it stores must own what they use.
    auto answer = [&](int32_t request, Answer a) {
        host->AnswerRequest(method, request, std::string(channelwire::kReceiverObject),
                            std::string(channelwire::kReceiverOperation), std::move(a));
    };
    // Copies type and msg into the returned function, which is called after this factory has
    // returned.
    auto reply = [](int32_t type, std::string msg) {
        return [type, msg](std::string_view) -> std::optional<std::string> {
            return channelwire::ResultMessage(type, msg);
        };
    };
    answer(SendAndroid::Login, reply(FromAndroid::LoginSuccess, uid));
    answer(SendAndroid::ShowRewardedVideo, reply(FromAndroid::onResult, "1"));
    answer(SendAndroid::showHiddenVideo, reply(FromAndroid::onResult, "1"));
    answer(SendAndroid::onLogout, reply(FromAndroid::LogOut, ""));
    answer(SendAndroid::switchAccount, reply(FromAndroid::onSwitchAccount, ""));
    // The game-data address of a version, and a blocked-words check that always succeeds and finds none.
    answer(SendAndroid::queryGameData, [](std::string_view msg) -> std::optional<std::string> {
        return channelwire::ResultMessage(FromAndroid::onResourceResult,
                                          "http://127.0.0.1/game-data/" + std::string(msg));
    });
    answer(SendAndroid::getBlockedWords, reply(FromAndroid::OnSelectResult, "true_false"));

    // The archive answers carry {"gameArchive": text}; a request names its version before the first "_".
    auto archives = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    // The body is dumped to text and then carried as the msg string, so a reader has to parse
    // twice: the text "a" gives a msg of {"gameArchive":"a"}.
    auto archiveAnswer = [](const std::string& text) {
        nlohmann::json body = {{"gameArchive", text}};
        return channelwire::ResultMessage(FromAndroid::GameArchive, body.dump());
    };
    answer(SendAndroid::setGameArchive,
           [archives, archiveAnswer](std::string_view msg) -> std::optional<std::string> {
               // Only the first "_" splits, so "3_a_b" stores "a_b" under "3". Without a "_" the
               // whole message is the version and the stored text is empty.
               size_t cut = msg.find('_');
               std::string version(msg.substr(0, cut));
               std::string text(cut == std::string_view::npos ? std::string_view() : msg.substr(cut + 1));
               (*archives)[version] = text;
               return archiveAnswer(text);
           });
    answer(SendAndroid::getGameArchive,
           [archives, archiveAnswer](std::string_view msg) -> std::optional<std::string> {
               // The whole message is the key here, with no split at "_". A version that was not
               // stored answers with an empty text, not with silence.
               auto it = archives->find(msg);
               return archiveAnswer(it == archives->end() ? std::string() : it->second);
           });
    answer(SendAndroid::ClearGameArchive,
           [archives, archiveAnswer](std::string_view msg) -> std::optional<std::string> {
               // Clearing an unknown version changes nothing but still gets an answer.
               if (auto it = archives->find(msg); it != archives->end()) archives->erase(it);
               return archiveAnswer("");
           });
    return host;
}
