/*
 * Gives the SDK test panels null-tolerant button binding and handlers that turn SDK answers into
 * log lines. The handlers keep no state, and the archive handler checks its JSON before reading
 * it.
 */
#include "sdktest/SdkTestButtons.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Json.h"
#include "platform/ui/Button.h"

namespace sdktest {

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.get()) b->AddListener(std::move(action));
}

void LogRewardResult(const std::string& code) {
    engine::Log::Info(code == "1" ? "激励视频播放成功" : "激励视频播放失败");
}

void LogArchive(const std::string& msg) {
    engine::Log::Info("游戏数据" + msg);
    engine::Log::Info("Game data" + msg);
    // Parsing runs with exceptions off, so malformed text gives a discarded value. Text that
    // NulByteError reports gives a null value; neither is an object, so both end in the error
    // below.
    nlohmann::json j =
        engine::NulByteError(msg) ? nlohmann::json() : nlohmann::json::parse(msg, nullptr, false);
    // The order matters: the member is looked up only in an object, and its type is read only once
    // it exists. {"gameArchive":5} is logged as an error, while {"gameArchive":"abc"} goes on to
    // log abc.
    if (!j.is_object() || !j.contains("gameArchive") || !j["gameArchive"].is_string()) {
        engine::Log::Error("The archive answer is not an object with a text \"gameArchive\": " + msg);
        return;
    }
    std::string archived = j["gameArchive"].get<std::string>();
    engine::Log::Info("存档数据" + archived);
    engine::Log::Info("archived data" + archived);
}

void LogBlockedWords(bool reqSuccess, bool isContain) {
    engine::Log::Info(std::string("查询是否成功：") + TrueFalse(reqSuccess) + "      是否包括敏感词：" +
                      TrueFalse(isContain));
    engine::Log::Info(std::string("Query results：") + TrueFalse(reqSuccess) +
                      "      Include sensitive words：" + TrueFalse(isContain));
}

}  // namespace sdktest
