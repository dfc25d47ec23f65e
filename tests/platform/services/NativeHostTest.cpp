// The native seam: requests and queries reach the host, failures come back as text, messages from the
// native side (from any thread) reach a named object's operation on the main thread at the next frame,
// and the desktop loopback answers like the phone's channel SDK.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/services/EventBus.h"
#include "platform/services/LoopbackNativeHost.h"
#include "platform/services/RecordingNativeHost.h"

using namespace engine;

namespace {

// Stands in for the game's receiver component.
class NativeTestReceiver : public Component {
public:
    std::vector<std::string> received;
    // Noted per message, so a test can tell which thread the operation ran on and not just that it
    // ran.
    std::vector<std::thread::id> threads;
    int unlocked = 0;
    // Registered as an operation but not allowed for the native side, so a message naming it must
    // leave the counter at 0.
    void Unlock() { ++unlocked; }
    void Receive(std::string text) {
        received.push_back(text);
        threads.push_back(std::this_thread::get_id());
        // The game's receiver goes on to other services (the bus here), which may be made on first use
        // in the middle of the frame's delivery.
        EventBus::Of(world()).Dispatch(int32_t{4});
    }
};

GOBBLE_REGISTER(NativeTestReceiver) {
    // Allows one exact combination of component type, operation and object name. Registering an
    // operation below does not open it to native messages by itself.
    AllowNativeReceiver("NativeTestReceiver", "recieveMessageFromAndroid", "TovReceive");
    // Messages find the operation by this string, not by the C++ method name, so its spelling must
    // match the one in the allowance above and in the messages.
    type.Op("recieveMessageFromAndroid", &NativeTestReceiver::Receive);
    type.Op("Unlock", &NativeTestReceiver::Unlock);
}

// A game component with operations of its own, which the native side must not reach: the same names as
// the receiver's, on the receiver's object or on its own.
class NativeTestBank : public Component {
public:
    std::vector<std::string> calls;
    void Pay(std::string text) { calls.push_back("Pay " + text); }
    // The note carries the operation's registered name, so a failing check shows which of the two
    // was reached.
    void Receive(std::string text) { calls.push_back("recieveMessageFromAndroid " + text); }
};

GOBBLE_REGISTER(NativeTestBank) {
    type.Op("Pay", &NativeTestBank::Pay);
    type.Op("recieveMessageFromAndroid", &NativeTestBank::Receive);
}
GOBBLE_REGISTER_AT_LOAD(NativeTestReceiver, NativeTestBank);

// Each test gets a world with one allowed receiver on an object named "TovReceive". The bridge
// starts with its default host, and tests that need another one replace it through SetHost.
class NativeHostTest : public ::testing::Test {
protected:
    // The body runs after the member initializers, so the world is ready and the nullptr given to
    // receiver below is overwritten here.
    NativeHostTest() { receiver = world.CreateObject("TovReceive").AddComponent<NativeTestReceiver>(); }
    World world;
    // Refers to the bridge that belongs to this world, so it must be declared after the world.
    NativeBridge& bridge = NativeBridge::Of(world);
    NativeTestReceiver* receiver = nullptr;
};

TEST_F(NativeHostTest, WithoutANativeSideRequestsGoNowhereAndQueriesReadFalseAndZero) {
    // An empty optional means no error. With no native side attached the request is simply lost,
    // and the caller is not told through the return value.
    EXPECT_EQ(bridge.host().Call("ReciveMessageFromVessa", 5, ""), std::nullopt);
    EXPECT_FALSE(bridge.host().QueryBool("getVideoFlag").value);
    EXPECT_EQ(bridge.host().QueryInt("requestChannelValue").value, 0);
}

TEST_F(NativeHostTest, TheRecordingHostRecordsAndAnswersAsTold) {
    // The bridge takes ownership, and SetHost returns a reference to the concrete type, so the
    // test can go on setting answers. The reference is good for as long as this host stays
    // installed.
    auto& host = bridge.SetHost(std::make_unique<RecordingNativeHost>());
    host.SetBool("getVideoFlag", true);
    host.SetInt("requestChannelValue", 17);

    EXPECT_EQ(host.Call("ReciveMessageFromVessa", 20, "Coin 100"), std::nullopt);
    EXPECT_TRUE(bridge.host().QueryBool("getVideoFlag").value);
    // This flag was never given a value, so it reads false, but the query is still recorded and
    // shows up in the list below.
    EXPECT_FALSE(bridge.host().QueryBool("getIntersFlag").value);
    EXPECT_EQ(bridge.host().QueryInt("requestChannelValue").value, 17);

    EXPECT_EQ(host.requests(),
              (std::vector<RecordingNativeHost::Request>{{"ReciveMessageFromVessa", 20, "Coin 100"}}));
    EXPECT_EQ(host.queries(),
              (std::vector<std::string>{"getVideoFlag", "getIntersFlag", "requestChannelValue"}));
}

TEST_F(NativeHostTest, ANativeFailureComesBackAsTextWithFalseAndZero) {
    auto& host = bridge.SetHost(std::make_unique<RecordingNativeHost>());
    host.SetBool("getVideoFlag", true);
    // Takes precedence over the true set just above: the reply carries the error text and its
    // value falls back to false.
    host.FailWith("getVideoFlag", "java.lang.NoSuchMethodError: getVideoFlag");
    host.FailWith("ReciveMessageFromVessa", "java.lang.NullPointerException");

    NativeReply<bool> flag = bridge.host().QueryBool("getVideoFlag");
    EXPECT_FALSE(flag.value);
    EXPECT_EQ(flag.error, "java.lang.NoSuchMethodError: getVideoFlag");
    EXPECT_EQ(bridge.host().Call("ReciveMessageFromVessa", 5, ""), "java.lang.NullPointerException");
    host.SetConnectError("no host activity");
    EXPECT_EQ(bridge.host().Connect(), "no host activity");
}

TEST_F(NativeHostTest, MessagesArriveAtTheNextFrameOnTheMainThread) {
    auto& host = bridge.SetHost(std::make_unique<RecordingNativeHost>());
    host.Send("TovReceive", "recieveMessageFromAndroid", R"({"type": 7, "msg": "1"})");
    std::thread native([&] { host.Send("TovReceive", "recieveMessageFromAndroid", "from another thread"); });
    // Joining before the checks makes sure the second message is queued and fixes the order: the
    // one from the main thread first, then the other.
    native.join();
    EXPECT_TRUE(receiver->received.empty());
    // Both messages are only queued at this point, whichever thread sent them.
    EXPECT_EQ(bridge.pending(), 2u);

    world.Frame();
    EXPECT_EQ(receiver->received,
              (std::vector<std::string>{R"({"type": 7, "msg": "1"})", "from another thread"}));
    for (auto id : receiver->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(NativeHostTest, OnlyTheReceiverIsReachedAndEverythingElseIsDroppedWithALineNamingBoth) {
    // Puts a second component with the same operation name on the receiver's own object, so an
    // object name and operation name are not enough to decide who is called.
    NativeTestBank* bankOnReceiver = receiver->gameObject().AddComponent<NativeTestBank>();
    NativeTestBank* bank = world.CreateObject("Bank").AddComponent<NativeTestBank>();
    struct Case {
        const char* object;
        const char* operation;
        bool reaches;
    };
    for (const Case& c : std::vector<Case>{
             {"TovReceive", "recieveMessageFromAndroid", true},
             {"TovReceive", "Unlock", false},           // the receiver's other operation
             {"TovReceive", "Pay", false},              // another component's, on the receiver's object
             {"TovReceive", "NoSuchOperation", false},  // nobody's
             {"Bank", "Pay", false},                    // any other object's
             {"Bank", "recieveMessageFromAndroid", false},
             {"NoSuchObject", "Pay", false}}) {
        SCOPED_TRACE(std::string(c.object) + "." + c.operation);
        // Made anew for each case, so the error count below covers one message only.
        CaptureLogSink log;
        // The receiver's list grows over the cases, so each one is compared with the length before
        // it.
        const size_t before = receiver->received.size();
        bridge.Post(c.object, c.operation, "x");
        world.Frame();
        EXPECT_EQ(receiver->received.size(), before + (c.reaches ? 1 : 0));
        EXPECT_EQ(receiver->unlocked, 0);
        EXPECT_TRUE(bankOnReceiver->calls.empty());
        EXPECT_TRUE(bank->calls.empty());
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        if (c.reaches) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            // "NoSuchObject" gets this same text and not the missing-object warning, so the
            // allowance is checked before any object is looked up.
            EXPECT_EQ(errors[0], std::string("Native message for '") + c.object + "' operation '" + c.operation +
                                     "' dropped: not a receiver of the native side");
        }
    }
    EXPECT_EQ(bridge.pending(), 0u);
}

TEST_F(NativeHostTest, AMessageForAReceiverThatIsNotThereIsDroppedWithAWarning) {
    // The fixture's receiver pointer is not used again after this, since its object is on the way
    // out.
    world.Destroy(&receiver->gameObject());
    world.Frame();
    CaptureLogSink log;
    bridge.Post("TovReceive", "recieveMessageFromAndroid", "x");
    world.Frame();
    // Here the target is an allowed one and merely absent, so this is a warning. A target that is
    // not allowed gives an error instead.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Native message for missing object 'TovReceive' dropped"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(NativeHostTest, WithoutANativeSideConnectingFailsAndItIsSaidOnce) {
    CaptureLogSink log;
    EXPECT_EQ(bridge.host().Connect(), "no native SDK is attached");
    // A request to nowhere fails nothing of its own: the line below says why it goes nowhere.
    EXPECT_EQ(bridge.host().Call("ReciveMessageFromVessa", 5, ""), std::nullopt);
    bridge.host().QueryBool("getVideoFlag");
    // Connect, Call and QueryBool all ran without a native side, yet one line is logged for the
    // three of them.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "No native SDK is attached: no request reaches a native side, every query reads false or 0"}));
}

TEST_F(NativeHostTest, AMessagePostedWhileDeliveringWaitsForTheNextFrame) {
    auto& host = bridge.SetHost(std::make_unique<RecordingNativeHost>());
    // The receiver's handler makes a request that the native side answers at once.
    host.onRequest = [&](const RecordingNativeHost::Request& r) {
        // Sending only puts the answer into the bridge's queue, so it is fine to do this from
        // inside the request that is being answered.
        host.Send("TovReceive", "recieveMessageFromAndroid", "answer to " + r.msg);
    };
    bridge.Post("TovReceive", "recieveMessageFromAndroid", "first");
    world.Frame();
    EXPECT_EQ(host.Call("ReciveMessageFromVessa", 1, "login"), std::nullopt);
    // The answer was sent before Call returned, but the receiver still has just "first". It takes
    // another frame to deliver "answer to login".
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"first"}));
    world.Frame();
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"first", "answer to login"}));
}

TEST_F(NativeHostTest, TheLoopbackAnswersByItsRules) {
    auto& host = bridge.SetHost(std::make_unique<LoopbackNativeHost>());
    host.AnswerQuery("ready", true);
    host.AnswerQuery("count", int32_t{3});
    // A rule is chosen by the request's name and number together. The function's text becomes a
    // message to the given object and operation: "a" sent with number 5 arrives as "got a".
    host.AnswerRequest(
        "Ask", 5, "TovReceive", "recieveMessageFromAndroid",
        [](std::string_view msg) -> std::optional<std::string> { return "got " + std::string(msg); });
    // Returning no text means the request is accepted but no message is sent back, which differs
    // from answering with an empty string.
    host.AnswerRequest("Ask", 6, "TovReceive", "recieveMessageFromAndroid",
                       [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
    EXPECT_TRUE(host.QueryBool("ready").value);
    EXPECT_FALSE(host.QueryBool("other").value);
    EXPECT_EQ(host.QueryInt("count").value, 3);

    // The loopback never fails a request, answered or not.
    EXPECT_EQ(host.Call("Ask", 5, "a"), std::nullopt);
    EXPECT_EQ(host.Call("Ask", 6, "b"), std::nullopt);  // answered with nothing
    EXPECT_EQ(host.Call("Ask", 7, "c"), std::nullopt);  // no rule
    EXPECT_EQ(host.Call("Other", 5, "d"), std::nullopt);
    world.Frame();
    // Four requests went out and one message came back, since only number 5 of "Ask" has a rule
    // that yields text.
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"got a"}));
    // Counts requests without a rule as well: "Ask" with 5, 6 and 7, and "Other" with 5.
    EXPECT_EQ(host.requestCount(), 4);
}

}  // namespace
