/*
 * Binds one button to each of the remaining SDK calls, using fixed sample arguments. Where an
 * answer is logged, the press first assigns the handler on OrbiSDKInterface and then sends the
 * request through SDKManager, so even an immediate answer finds its handler.
 */
#include "sdktest/OtherPanel.h"

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdktest/SdkTestButtons.h"

GOBBLE_REGISTER(OtherPanel) {
    GOBBLE_FIELD(getQueryGameDateURL);
    GOBBLE_FIELD(setGameArchive);
    GOBBLE_FIELD(getGameArchive);
    GOBBLE_FIELD(clearGameArchive);
    GOBBLE_FIELD(UmCustomEvent);
    GOBBLE_FIELD(UmCustomEvents);
    GOBBLE_FIELD(getBlockedWords);
    GOBBLE_FIELD(requestChannelValue);
}

void OtherPanel::Start() {
    engine::World& w = world();
    // Looks the interface up at each press instead of keeping a reference that a replacement would
    // leave dangling. The button actions copy this lambda, since the local one ends with Start.
    auto sdk = [&w]() -> OrbiSDKInterface& { return OrbiSDKInterface::Instance(w); };
    sdktest::Bind(getQueryGameDateURL, [&w, sdk] {
        sdk().OnResourceResult = [](std::string msg) {
            engine::Log::Info("url地址：" + msg);
            engine::Log::Info("URL address:：" + msg);
        };
        SDKManager::Instance(w).QueryGameDate("1.0.1");
    });
    sdktest::Bind(setGameArchive, [&w, sdk] {
        // Save, load and clear share this one slot and the same handler, so the log does not tell
        // which of them an answer belongs to.
        sdk().OnGameArchiveResult = sdktest::LogArchive;
        SDKManager::Instance(w).setGameArchive("1", "存档的游戏数据/Game data to be archived");
    });
    sdktest::Bind(getGameArchive, [&w, sdk] {
        sdk().OnGameArchiveResult = sdktest::LogArchive;
        SDKManager::Instance(w).getGameArchive("1");
    });
    sdktest::Bind(clearGameArchive, [&w, sdk] {
        sdk().OnGameArchiveResult = sdktest::LogArchive;
        SDKManager::Instance(w).ClearGameArchive("1");
    });
    sdktest::Bind(UmCustomEvent, [&w] { SDKManager::Instance(w).UmCustomEvent("CustomEvent"); });
    sdktest::Bind(UmCustomEvents, [&w] { SDKManager::Instance(w).UmCustomEvents("Coin", "100"); });
    sdktest::Bind(getBlockedWords, [&w, sdk] {
        sdk().OnBlockedWordsResult = sdktest::LogBlockedWords;
        SDKManager::Instance(w).getBlockedWords("sb");
    });
    // The channel number is asked for and not shown.
    sdktest::Bind(requestChannelValue, [sdk] { (void)sdk().requestChannelValue(); });
}
