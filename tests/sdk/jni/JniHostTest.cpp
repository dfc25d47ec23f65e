// The Android implementation against a real JVM: the host activity read once from the player class, every
// request as a call of its request method, the six queries by name, Java exceptions as error lines with
// false or 0, and a rewarded video answered from Java through the game's receiver.
#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/NativeHostJni.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKManager.h"

namespace {

// One JVM serves the whole test program: a process can start only one.
JavaVM* Vm() {
    // The static is set on the first call and kept. If the start fails, the null is kept too, so
    // later tests fail on their own check and the start is not tried again.
    static JavaVM* vm = [] {
        // The option below points into this string's buffer, so the string has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + GOBBLE_JNI_CLASS_PATH;
        // The option fields are plain char pointers, hence the casts. -Xrs makes the JVM use fewer
        // operating system signals, leaving them to the test program.
        JavaVMOption options[2] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                   {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The creating thread is attached to the JVM by this call. The typed null gives both
        // returns of the lambda the same type.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

class JniHostTest : public ::testing::Test {
protected:
    // This is SetUp and not a constructor because ASSERT macros return from the function, which a
    // constructor does not allow.
    void SetUp() override {
        ASSERT_NE(Vm(), nullptr);
        // A JNIEnv belongs to one thread. The tests run on the thread that started the JVM, so it
        // can be fetched without attaching.
        Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        activity = env->FindClass("TestPlayer$Activity");
        ASSERT_NE(activity, nullptr);
        // These are static Java fields in a JVM that all tests share, so whatever an earlier test
        // left there is reset: nothing throws, videos are rewarded and the call list is empty.
        SetString("throwIn", "");
        SetString("rewardCode", "1");
        env->SetStaticObjectField(activity, Field("calls", "Ljava/lang/StringBuilder;"),
                                  NewObject("java/lang/StringBuilder"));
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        // The host is told where to find the activity: a class, the name of its static field and
        // that field's type signature.
        engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::JniNativeHost>(
            Vm(), "TestPlayer", "currentActivity", "LTestPlayer$Activity;"));
    }
    jfieldID Field(const char* name, const char* sig) { return env->GetStaticFieldID(activity, name, sig); }
    jobject NewObject(const char* cls) {
        jclass c = env->FindClass(cls);
        return env->NewObject(c, env->GetMethodID(c, "<init>", "()V"));
    }
    void SetString(const char* name, const char* value) {
        env->SetStaticObjectField(activity, Field(name, "Ljava/lang/String;"), env->NewStringUTF(value));
    }
    std::string Calls() {
        jobject sb = env->GetStaticObjectField(activity, Field("calls", "Ljava/lang/StringBuilder;"));
        // The characters are copied into a std::string before they are released, since the pointer
        // is not valid afterwards.
        auto s = static_cast<jstring>(env->CallObjectMethod(
            sb, env->GetMethodID(env->GetObjectClass(sb), "toString", "()Ljava/lang/String;")));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        std::string out(chars);
        env->ReleaseStringUTFChars(s, chars);
        return out;
    }

    engine::CaptureLogSink log;
    engine::World world;
    JNIEnv* env = nullptr;
    jclass activity = nullptr;
};

// Java notes each request as its type, a colon, the text and a line break. Two arguments are
// joined on the C++ side: an event and its value with a space, an archive's number and data with
// an underscore, giving "1_abc".
TEST_F(JniHostTest, RequestsReachTheActivityWithTheirCodeAndText) {
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world);
    sdk.UmCustomEvents("Coin", "100");
    sdk.setGameArchive("1", "abc");
    sdk.ShowBanner("0");
    sdk.getBlockedWords("中文");
    EXPECT_EQ(Calls(), "20:Coin 100\n25:1_abc\n4:0\n30:中文\n");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(JniHostTest, TheSixQueriesAreAnsweredByName) {
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world);
    EXPECT_TRUE(sdk.getIntersFlag());
    EXPECT_TRUE(sdk.getVideoFlag());
    EXPECT_FALSE(sdk.getBigNativeFlag());
    EXPECT_TRUE(sdk.getHiddenVideoFlag());
    EXPECT_TRUE(sdk.isSupportExit());
    EXPECT_EQ(sdk.requestChannelValue(), 7);
}

// One Java method throws in each case while the other two work normally. All three are called
// every time, so exactly one error line also shows that a failure does not spill over into the
// next call.
TEST_F(JniHostTest, AJavaExceptionIsAnErrorLineAndReadsFalseOrZero) {
    struct Case {
        const char* throwIn;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"getVideoFlag", "java.lang.UnsupportedOperationException: getVideoFlag unavailable"},
             {"requestChannelValue", "java.lang.ArithmeticException: no channel"},
             {"ReciveMessageFromVessa", "java.lang.IllegalStateException: bridge down"}}) {
        SCOPED_TRACE(c.throwIn);
        SetString("throwIn", c.throwIn);
        engine::CaptureLogSink caseLog;
        OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world);
        EXPECT_EQ(sdk.getVideoFlag(), std::string(c.throwIn) != "getVideoFlag");
        EXPECT_EQ(sdk.requestChannelValue(), std::string(c.throwIn) == "requestChannelValue" ? 0 : 7);
        sdk.Login();
        EXPECT_EQ(caseLog.Texts(engine::LogLevel::Error), (std::vector<std::string>{c.error}));
        // The exception must be cleared and not just logged: most JNI calls are not allowed while
        // one is pending.
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniHostTest, ARewardedVideoIsAnsweredFromJavaThroughTheReceiver) {
    SDKManager::Instance(world);
    int rewards = 0;
    MineSDKManager::Instance(world).ShowReward([&] { ++rewards; });
    // The request has reached Java already, but the reward waits for the next frame.
    EXPECT_EQ(Calls(), "5:\n");
    EXPECT_EQ(rewards, 0);
    world.Frame();
    EXPECT_EQ(rewards, 1);

    SetString("rewardCode", "0");
    // Adds 10 so that a wrong run can be told apart: 11 would mean this action ran, 2 that the
    // earlier one ran again.
    MineSDKManager::Instance(world).ShowReward([&] { rewards += 10; });
    world.Frame();
    EXPECT_EQ(rewards, 1);
}

TEST(JniHostMissingTest, WithoutThePlayerClassEveryRequestIsDroppedWithAnError) {
    ASSERT_NE(Vm(), nullptr);
    engine::CaptureLogSink log;
    engine::World world;
    engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
    engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::JniNativeHost>(
        Vm(), "NoSuchPlayer", "currentActivity", "Ljava/lang/Object;"));
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world);
    EXPECT_FALSE(sdk.getVideoFlag());
    EXPECT_EQ(sdk.requestChannelValue(), 0);
    const auto errors = log.Texts(engine::LogLevel::Error);
    // Two queries fail but only one line is written, so the missing activity is reported once and
    // not for each call.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the Java message may vary.
    EXPECT_EQ(errors[0].rfind("SDKInterfaceAndroid: no host activity: java.lang.NoClassDefFoundError", 0), 0u)
        << errors[0];
}

}  // namespace
