// The native side over JNI, as an Android build reaches it: requests and queries are method calls on the
// host activity, which is read once from a static field of the engine's Java player class; Java code
// sends its messages to the game through that class's static native SendMessageToGame.
#pragma once

#include <jni.h>

#include <string>

#include "platform/core/Status.h"
#include "platform/services/NativeHost.h"

namespace engine {

class JniNativeHost : public NativeHost {
public:
    // `playerClass` ("com/example/Player") holds the activity in the static field `activityField` of type
    // `activitySignature`, and a static long field "gameInbox" that its SendMessageToGame calls pass back.
    JniNativeHost(JavaVM* vm, std::string playerClass, std::string activityField,
                  std::string activitySignature);
    // The same with the player class already found, as a global reference the caller keeps: on a phone
    // the game runs on a native thread, where lookups see only the system's classes, so the library
    // finds the app's class while it is being loaded and hands it on.
    JniNativeHost(JavaVM* vm, jclass playerClass, std::string activityField, std::string activitySignature);
    ~JniNativeHost() override;

    void Attach(std::shared_ptr<NativeInbox> inbox) override;
    Status Connect() override;
    Status Call(std::string_view method, int32_t type, std::string_view msg) override;
    NativeReply<bool> QueryBool(std::string_view method) override;
    NativeReply<int32_t> QueryInt(std::string_view method) override;

    // Binds the player class's static native SendMessageToGame(long inbox, String object, String
    // operation, String text) to the game. Returns the failure text, the pending exception cleared.
    static Status RegisterSender(JNIEnv* env, jclass playerClass);

private:
    JNIEnv* Env();
    // The pending Java exception's text, cleared; nothing when none is pending.
    Status TakeException(JNIEnv* env);
    jmethodID Method(JNIEnv* env, std::string_view name, const char* signature, std::string& error);

    JavaVM* vm_;
    std::string playerClass_, activityField_, activitySignature_;
    bool looked_ = false;
    std::optional<std::string> connectError_;
    jobject activity_ = nullptr;  // a global reference
    jclass player_ = nullptr;     // a global reference
};

}  // namespace engine
