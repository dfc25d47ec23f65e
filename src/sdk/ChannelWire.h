// The channel SDK's Android wire: the host activity's request method and query names, the receiver the
// native side sends its results to, and the codes of both directions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Game to native request codes.
struct SendAndroid {
    // These numbers travel between two programs, so both sides must agree on them; gaps such as 2
    // must not be closed by renumbering.
    static constexpr int32_t InitSDK = 0;
    static constexpr int32_t Login = 1;
    static constexpr int32_t ShowInterVideo = 3;
    static constexpr int32_t BannerAD = 4;
    // The loopback answers this and showHiddenVideo with the same onResult code, so the result
    // alone does not tell which video it belongs to.
    static constexpr int32_t ShowRewardedVideo = 5;
    static constexpr int32_t Exit = 8;
    static constexpr int32_t ShowSplash = 11;
    static constexpr int32_t queryGameData = 12;
    static constexpr int32_t OpenMoment = 13;
    static constexpr int32_t HideBanner = 14;
    // The kBigNativeFlag query below has the same name but is asked by text, not by this number.
    static constexpr int32_t getBigNativeFlag = 15;
    static constexpr int32_t hideBigNative = 16;
    static constexpr int32_t checkBigNative = 17;
    static constexpr int32_t OpenMoreGame = 18;
    static constexpr int32_t showBigNative = 19;
    static constexpr int32_t UmCustomEvent = 20;
    static constexpr int32_t UmCustomEvents = 21;
    static constexpr int32_t switchAccount = 22;
    static constexpr int32_t onLogout = 23;
    static constexpr int32_t UmRegisterEvent = 24;
    // The loopback reads the message as version, "_", text: "3_abc" stores "abc" for version "3".
    static constexpr int32_t setGameArchive = 25;
    static constexpr int32_t getGameArchive = 26;
    static constexpr int32_t showNativeInters = 27;
    static constexpr int32_t setVibrator = 28;
    static constexpr int32_t requestChannelValue = 29;
    static constexpr int32_t getBlockedWords = 30;
    static constexpr int32_t ClearGameArchive = 31;
    static constexpr int32_t showHiddenVideo = 32;
};

// Native to game result codes.
struct FromAndroid {
    // Numbered apart from SendAndroid: 1 is Login there and InitSDKFail here, so a code means
    // nothing without its direction.
    static constexpr int32_t InitSDKSuccessful = 0;
    static constexpr int32_t InitSDKFail = 1;
    // msg carries the user id, which OrbiSDKCallback stores in SDKManager.
    static constexpr int32_t LoginSuccess = 2;
    static constexpr int32_t LoginFail = 3;
    static constexpr int32_t Exit = 4;
    // A msg of "1" earns the reward; other values do not.
    static constexpr int32_t onResult = 7;
    static constexpr int32_t onResourceResult = 8;
    static constexpr int32_t LogOut = 9;
    static constexpr int32_t onSwitchAccount = 10;
    // In the loopback this one code answers storing, reading and clearing alike.
    static constexpr int32_t GameArchive = 12;
    static constexpr int32_t OnSelectResult = 13;
};

namespace channelwire {
inline constexpr std::string_view kRequestMethod = "ReciveMessageFromVessa";
// OrbiSDKCallback finds or creates its object under this name.
inline constexpr std::string_view kReceiverObject = "TovReceive";
// Must equal the operation name that OrbiSDKCallback registers, or results do not reach it.
inline constexpr std::string_view kReceiverOperation = "recieveMessageFromAndroid";
inline constexpr std::string_view kIntersFlag = "getIntersFlag";
inline constexpr std::string_view kVideoFlag = "getVideoFlag";
inline constexpr std::string_view kBigNativeFlag = "getBigNativeFlag";
inline constexpr std::string_view kHiddenVideoFlag = "getHiddenVideoFlag";
inline constexpr std::string_view kSupportExit = "isSupportExit";
// Answered with a number, whereas the loopback answers the flags above with booleans.
inline constexpr std::string_view kChannelValue = "requestChannelValue";

// The result message text: {"type": <code>, "msg": "<msg>"}.
std::string ResultMessage(int32_t type, std::string_view msg);
}  // namespace channelwire
