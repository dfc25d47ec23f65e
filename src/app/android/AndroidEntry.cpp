// The game as the library a phone's Java side loads with System.loadLibrary("gobblerun"). JNI_OnLoad
// keeps the Java VM and finds the game's Java class com.gobblerun.GobblePlayer while the loading thread
// can still see the app's classes (a thread the game starts later sees only the system's), binds its
// natives, and has every world the app makes from then on run as on Android, over the JNI host that
// calls the activity in GobblePlayer.currentActivity.
#include <jni.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/PlatformHost.h"
#include "app/headless/RunHeadless.h"
#include "platform/core/Log.h"
#include "platform/services/NativeHostJni.h"

namespace {

constexpr const char* kPlayerClass = "com/gobblerun/GobblePlayer";

JavaVM* gVm = nullptr;
jclass gPlayer = nullptr;  // a global reference, kept for the life of the process

std::string FromJava(JNIEnv* env, jstring s) {
    if (s == nullptr) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// GobblePlayer.runGame(String[] args): the game with the headless program's options, on a thread of its
// own as on a phone (the Java side reaches it only through the inbox); returns the exit status.
jint JNICALL RunGame(JNIEnv* env, jclass, jobjectArray args) {
    std::vector<std::string> words{"gobblerun"};
    const jsize n = args != nullptr ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto word = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        words.push_back(FromJava(env, word));
        if (word != nullptr) env->DeleteLocalRef(word);
    }
    int status = 1;
    std::thread game([&] {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        status = app::RunHeadless(static_cast<int>(words.size()), argv.data());
        // The world, and with it the host that attached this thread, is gone by now.
        gVm->DetachCurrentThread();
    });
    game.join();
    return static_cast<jint>(status);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass player = env->FindClass(kPlayerClass);
    if (player == nullptr) {
        env->ExceptionClear();
        engine::Log::Error(std::string("gobblerun: the game's Java class ") + kPlayerClass +
                           " is not there: no native SDK will be reached");
        return JNI_VERSION_1_6;
    }
    gVm = vm;
    gPlayer = static_cast<jclass>(env->NewGlobalRef(player));
    env->DeleteLocalRef(player);

    if (std::optional<std::string> failed = engine::JniNativeHost::RegisterSender(env, gPlayer))
        engine::Log::Error("gobblerun: " + *failed);
    const JNINativeMethod run{const_cast<char*>("runGame"), const_cast<char*>("([Ljava/lang/String;)I"),
                              reinterpret_cast<void*>(&RunGame)};
    if (env->RegisterNatives(gPlayer, &run, 1) != JNI_OK) {
        env->ExceptionClear();
        engine::Log::Error("gobblerun: GobblePlayer.runGame cannot be bound");
    }

    app::SetPlatformHost({engine::DevicePlatform::Android, [] {
                              return std::make_unique<engine::JniNativeHost>(gVm, gPlayer, "currentActivity",
                                                                             "Ljava/lang/Object;");
                          }});
    return JNI_VERSION_1_6;
}
