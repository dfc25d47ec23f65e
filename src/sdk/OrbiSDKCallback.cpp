/*
 * Turns the native side's text messages into calls of the handlers held by OrbiSDKInterface. A
 * message enters at recieveMessageFromAndroid, is parsed, and Dowork picks the On... method by its
 * type; that method runs the matching handler field if one is assigned. The iOS callbacks call
 * some of the On... methods directly, without passing through Dowork. The receiver reference and
 * the watcher live in the world's Shared statics, and Dowork tells the watcher after a result has
 * been dispatched.
 */
#include "sdk/OrbiSDKCallback.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "platform/services/NativeHost.h"
#include "sdk/ChannelMessage.h"
#include "sdk/ChannelWire.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"

GOBBLE_REGISTER(OrbiSDKCallback) {
    // The one door of the Android native side into the game.
    engine::AllowNativeReceiver("OrbiSDKCallback", std::string(channelwire::kReceiverOperation),
                                std::string(channelwire::kReceiverObject));
    GOBBLE_FIELD(IsLogin);
    GOBBLE_OP(recieveMessageFromAndroid);
}

// Looks in three places before making anything: the stored reference, an object of the receiver's
// name, and the component on that object. An authored object is thereby reused instead of doubled.
OrbiSDKCallback& OrbiSDKCallback::InitCallback(engine::World& world) {
    Shared& shared = world.Statics<Shared>();
    // Held through lookup and creation, so two callers cannot each make a receiver. The mutex is
    // not recursive: nothing that runs while the component is being added may call InitCallback
    // again.
    std::lock_guard<std::mutex> hold(shared._lock);
    if (OrbiSDKCallback* live = shared._instance.get()) return *live;
    const std::string name(channelwire::kReceiverObject);
    engine::GameObject* object = world.Find(name);
    if (object == nullptr) object = &world.CreateObject(name);
    OrbiSDKCallback* receiver = object->GetComponent<OrbiSDKCallback>();
    if (receiver == nullptr) receiver = object->AddComponent<OrbiSDKCallback>();
    // Applies to a found object as well as a new one, since the native side addresses the receiver
    // by this name after scene changes too.
    world.DontDestroyOnLoad(*object);
    shared._instance = engine::Ref(receiver);
    return *receiver;
}

// A refused text leaves `message` empty and ends here with the parser's reason in the log, so
// Dowork only receives a type and text that were read successfully.
void OrbiSDKCallback::recieveMessageFromAndroid(std::string data) {
    ChannelMessageResult read = ParseChannelMessage(data);
    if (!read.message) {
        engine::Log::Error("TovReceive: message dropped: " + read.error);
        return;
    }
    Dowork(read.message->type, read.message->msg);
}

// Each known type runs its On... method and then sets `handled` to the call's text for the
// watcher. That text is set even when no handler was assigned, so it records the dispatch and does
// not prove that a handler ran.
void OrbiSDKCallback::Dowork(int32_t type, const std::string& msg) {
    std::string handled;
    switch (type) {
        case FromAndroid::InitSDKSuccessful:
            engine::Log::Info(
                "Vessa InitSDKSuccessful ================================= KVTSDK "
                "=============================== 调用成功");
            OnInitSDKSuccessful();
            handled = "OnInitSDKSuccessful()";
            break;
        case FromAndroid::InitSDKFail:
            engine::Log::Info(
                "Vessa InitSDKFail ================================= KVTSDK "
                "=============================== 调用失败");
            OnInitSDKFail();
            handled = "OnInitSDKFail()";
            break;
        case FromAndroid::LoginSuccess:
            engine::Log::Info(
                "Vessa LoginSuccess=================================KVTSDK==============================="
                "调用成功");
            OnLoginSuccess();
            handled = "OnLoginSuccess()";
            // Stored after the login handler has returned, so code running inside that handler
            // still reads the earlier uid. It is stored even when no login handler is assigned.
            SDKManager::Instance(world()).uid = msg;
            engine::Log::Info("uid为" + msg);
            break;
        case FromAndroid::LoginFail:
            engine::Log::Info(
                "Vessa LoginFail====================================KVTSDK==============================="
                "调用失败");
            OnLoginFail();
            handled = "OnLoginFail()";
            break;
        case FromAndroid::onResult:
            // The method takes its text by value, so `msg` is still whole for the line below.
            OnRewardVideo(msg);
            handled = "OnRewardVideo(" + msg + ")";
            break;
        case FromAndroid::onResourceResult:
            OnResourceResult(msg);
            handled = "OnResourceResult(" + msg + ")";
            break;
        case FromAndroid::LogOut:
            OnLoginOut();
            handled = "OnLoginOut()";
            break;
        case FromAndroid::onSwitchAccount:
            OnSwitchAccount();
            handled = "OnSwitchAccount()";
            break;
        case FromAndroid::GameArchive:
            OnGameArchiveResult(msg);
            handled = "OnGameArchiveResult(" + msg + ")";
            break;
        case FromAndroid::OnSelectResult: {
            // For example, "true_FALSE" gives reqSuccess true and isContain false, and the watcher
            // reads "OnBlockedWordsResult(true, false)". A text that does not parse returns at
            // once: neither handler nor watcher runs.
            std::optional<BlockedWordsAnswer> answer = ParseBlockedWords(msg);
            if (!answer) {
                engine::Log::Error(
                    "TovReceive: message dropped: field \"msg\" of type 13 is not two boolean words");
                return;
            }
            OnBlockedWordsResult(answer->reqSuccess, answer->isContain);
            handled = std::string("OnBlockedWordsResult(") + (answer->reqSuccess ? "true" : "false") + ", " +
                      (answer->isContain ? "true" : "false") + ")";
            break;
        }
        default:
            break;
    }
    // Still empty only for a type without a case, which is passed over without a log line or a
    // watcher call.
    if (handled.empty()) return;
    // The watcher is copied out of the shared state before the call, so it may install another one
    // through WatchHandlers while it runs.
    if (auto watcher = world().Statics<Shared>().onHandled) watcher(handled);
}

namespace {
// A copy runs: a handler may assign its own field anew while it runs.
template <class Fn, class... Args>
void Call(Fn handler, Args&&... args) {
    // Calling an empty std::function throws std::bad_function_call, so a result whose field was
    // never assigned is skipped.
    if (handler) handler(std::forward<Args>(args)...);
}
}  // namespace

void OrbiSDKCallback::OnInitSDKSuccessful() {
    Call(OrbiSDKInterface::Instance(world()).OnInitSDKSuccessful);
}
void OrbiSDKCallback::OnInitSDKFail() {
    Call(OrbiSDKInterface::Instance(world()).OnInitSDKFail);
}

void OrbiSDKCallback::OnLoginSuccess() {
    // Copied first: the handler may assign the field anew while it runs.
    LoginSuccess handler = OrbiSDKInterface::Instance(world()).OnLoginSuccess;
    if (!handler) return;
    handler();
    // Comes after the handler, which therefore still sees the flag's previous value.
    IsLogin = true;
}

void OrbiSDKCallback::OnLoginFail() {
    Call(OrbiSDKInterface::Instance(world()).OnLoginFail);
}
void OrbiSDKCallback::OnLoginOut() {
    Call(OrbiSDKInterface::Instance(world()).OnLoginOut);
}
void OrbiSDKCallback::OnSwitchAccount() {
    Call(OrbiSDKInterface::Instance(world()).OnSwitchAccount);
}

// Shared by both platforms: Dowork passes on the native text, while the iOS callbacks pass a fixed
// "1" or "0".
void OrbiSDKCallback::OnRewardVideo(std::string code) {
    Call(OrbiSDKInterface::Instance(world()).OnRewardVideo, std::move(code));
}

void OrbiSDKCallback::OnResourceResult(std::string msg) {
    Call(OrbiSDKInterface::Instance(world()).OnResourceResult, std::move(msg));
}

void OrbiSDKCallback::OnGameArchiveResult(std::string msg) {
    Call(OrbiSDKInterface::Instance(world()).OnGameArchiveResult, std::move(msg));
}

void OrbiSDKCallback::OnBlockedWordsResult(bool reqSuccess, bool isContain) {
    Call(OrbiSDKInterface::Instance(world()).OnBlockedWordsResult, reqSuccess, isContain);
}
