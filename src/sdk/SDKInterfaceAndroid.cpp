/*
 * Turns SDK operations into calls on the host activity through two private helpers: Send carries a
 * numeric code with one text, and Flag asks a yes/no question by method name. The constructor's
 * connection result gates both helpers and the channel query. Requests give the caller no return
 * value, so an outcome can only come back separately, as a message to the callback receiver.
 */
#include "sdk/SDKInterfaceAndroid.h"

#include "platform/core/Log.h"
#include "platform/services/NativeHost.h"
#include "sdk/ChannelWire.h"

// Connect reports failure by returning a text, so an empty optional means success. connected_ is
// set only past the early return and no method here connects again, so one failure lasts for the
// object's lifetime.
SDKInterfaceAndroid::SDKInterfaceAndroid(engine::World& world) : world_(world) {
    if (std::optional<std::string> error = engine::NativeBridge::Of(world_).host().Connect()) {
        engine::Log::Error("SDKInterfaceAndroid: no host activity: " + *error);
        return;
    }
    connected_ = true;
}

// Returns nothing, so a caller cannot tell a dropped request from a delivered one. Without a
// connection it stays silent, because the constructor has already logged the cause once.
void SDKInterfaceAndroid::Send(int32_t type, std::string_view msg) {
    if (!connected_) return;
    engine::NativeHost& host = engine::NativeBridge::Of(world_).host();
    if (std::optional<std::string> error = host.Call(channelwire::kRequestMethod, type, msg)) {
        engine::Log::Error(*error);
    }
}

// False stands for a real "no" as well as for a failed query, so callers that test a flag first
// simply skip the advert in both cases.
bool SDKInterfaceAndroid::Flag(std::string_view method) {
    if (!connected_) return false;
    engine::NativeReply<bool> reply = engine::NativeBridge::Of(world_).host().QueryBool(method);
    // The value is used only when ok() holds; the error text is dereferenced only on the failing
    // path.
    if (!reply.ok()) {
        engine::Log::Error(*reply.error);
        return false;
    }
    return reply.value;
}

void SDKInterfaceAndroid::Login() {
    Send(SendAndroid::Login, "");
}
void SDKInterfaceAndroid::SwitchAccount() {
    Send(SendAndroid::switchAccount, "");
}
void SDKInterfaceAndroid::Logout() {
    Send(SendAndroid::onLogout, "");
}
void SDKInterfaceAndroid::ShowBanner(std::string msg) {
    Send(SendAndroid::BannerAD, msg);
}
void SDKInterfaceAndroid::HideBanner() {
    Send(SendAndroid::HideBanner, "");
}
void SDKInterfaceAndroid::ShowSplash() {
    Send(SendAndroid::ShowSplash, "");
}
// Asks the host anew on each call and caches nothing, so the answer may differ between two calls.
bool SDKInterfaceAndroid::getIntersFlag() {
    return Flag(channelwire::kIntersFlag);
}
void SDKInterfaceAndroid::ShowInters() {
    Send(SendAndroid::ShowInterVideo, "");
}
bool SDKInterfaceAndroid::getVideoFlag() {
    return Flag(channelwire::kVideoFlag);
}
bool SDKInterfaceAndroid::getHiddenVideoFlag() {
    return Flag(channelwire::kHiddenVideoFlag);
}
void SDKInterfaceAndroid::ShowReward() {
    Send(SendAndroid::ShowRewardedVideo, "");
}
bool SDKInterfaceAndroid::getBigNativeFlag() {
    return Flag(channelwire::kBigNativeFlag);
}
void SDKInterfaceAndroid::showBigNative() {
    Send(SendAndroid::showBigNative, "");
}
void SDKInterfaceAndroid::hideBigNative() {
    Send(SendAndroid::hideBigNative, "");
}
void SDKInterfaceAndroid::checkBigNative() {
    Send(SendAndroid::checkBigNative, "");
}
bool SDKInterfaceAndroid::isSupportExit() {
    return Flag(channelwire::kSupportExit);
}
void SDKInterfaceAndroid::Exit() {
    Send(SendAndroid::Exit, "");
}
void SDKInterfaceAndroid::queryGameData(std::string Url) {
    Send(SendAndroid::queryGameData, Url);
}

// The request carries a single text, so both parts are joined by an underscore: version "3" with
// archive "abc" is sent as "3_abc".
void SDKInterfaceAndroid::setGameArchive(std::string gameArchiveVersion, std::string gameArchive) {
    Send(SendAndroid::setGameArchive, gameArchiveVersion + "_" + gameArchive);
}

void SDKInterfaceAndroid::getGameArchive(std::string gameArchiveVersion) {
    Send(SendAndroid::getGameArchive, gameArchiveVersion);
}

void SDKInterfaceAndroid::ClearGameArchive(std::string gameArchiveVersion) {
    Send(SendAndroid::ClearGameArchive, gameArchiveVersion);
}

void SDKInterfaceAndroid::Openforum() {
    Send(SendAndroid::OpenMoment, "");
}
void SDKInterfaceAndroid::OpenMoreGame() {
    Send(SendAndroid::OpenMoreGame, "");
}
void SDKInterfaceAndroid::UmCustomEvent(std::string Event) {
    Send(SendAndroid::UmCustomEvent, Event);
}

// The native side reads two-value events under the one-value code, key and value joined by a space.
void SDKInterfaceAndroid::UmCustomEvents(std::string key, std::string value) {
    // For example, key "level" and value "3" go out as "level 3", under the same code that
    // UmCustomEvent uses.
    Send(SendAndroid::UmCustomEvent, key + " " + value);
}

void SDKInterfaceAndroid::UmRegisterEvent(std::string Event) {
    Send(SendAndroid::UmRegisterEvent, Event);
}
void SDKInterfaceAndroid::getBlockedWords(std::string words) {
    Send(SendAndroid::getBlockedWords, words);
}

// Bypasses Flag because the reply is an integer. A result of 0 may mean no connection, a failed
// query or a channel whose value really is 0.
int32_t SDKInterfaceAndroid::requestChannelValue() {
    if (!connected_) return 0;
    engine::NativeReply<int32_t> reply =
        engine::NativeBridge::Of(world_).host().QueryInt(channelwire::kChannelValue);
    if (!reply.ok()) {
        engine::Log::Error(*reply.error);
        return 0;
    }
    return reply.value;
}

void SDKInterfaceAndroid::ShowHiddenVideo() {
    Send(SendAndroid::showHiddenVideo, "");
}
