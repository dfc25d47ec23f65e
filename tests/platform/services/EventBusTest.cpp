// The client-event bus: synchronous dispatch to the listeners registered for a type, one registration
// per listener and type, nothing for a type nobody listens to, and safe changes during a dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/EventBus.h"

using namespace engine;

namespace {

// These values are the int32_t type numbers a listener receives, and Recorder writes them into the
// journal, so the expected strings depend on them: ShowBanner shows up as the 1 in "a:1:0".
enum class TestEvent : int32_t { ReturnGame = 0, ShowBanner = 1, HideBanner = 2 };

struct Journal {
    std::vector<std::string> lines;
};

// Writes one line per call, as name:type:parameter count, into a journal shared by the recorders
// of a test, so a single vector shows who was called and in what order. The journal is held by
// reference and must outlive the recorder.
class Recorder : public ClientEventListener {
public:
    Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    void OnClientEventHandler(int32_t type, const EventParams& param) override {
        journal_.lines.push_back(name_ + ":" + std::to_string(type) + ":" + std::to_string(param.size()));
        // The hook runs after the line is written, so whatever it causes is recorded after this
        // call. Calling an empty std::function would throw, hence the test.
        if (onEvent) onEvent();
    }
    std::function<void()> onEvent;

private:
    std::string name_;
    Journal& journal_;
};

// A scene component that listens, as the advert placeholder display does.
class ListeningComponent : public Component, public ClientEventListener {
public:
    int calls = 0;
    void OnClientEventHandler(int32_t, const EventParams&) override { ++calls; }
};

class EventBusTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because members are initialised in declaration order and Of needs a
    // constructed World.
    EventBus& bus = EventBus::Of(world);
    Journal journal;
};

TEST_F(EventBusTest, DispatchCallsEveryListenerOfThatTypeBeforeItReturns) {
    Recorder a("a", journal), b("b", journal), other("other", journal);
    bus.Register(TestEvent::ShowBanner, a);
    bus.Register(TestEvent::ShowBanner, b);
    bus.Register(TestEvent::HideBanner, other);

    bus.Dispatch(TestEvent::ShowBanner, EventParams{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:1:0", "b:1:0"}));

    journal.lines.clear();
    // An int and a string travel together in one parameter list; the journal shows their count, 2.
    bus.Dispatch(TestEvent::ShowBanner, EventParams{42, std::string("x")});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:1:2", "b:1:2"}));
}

TEST_F(EventBusTest, RegisteringTwiceLeavesOneRegistration) {
    Recorder a("a", journal);
    bus.Register(TestEvent::ReturnGame, a);
    bus.Register(TestEvent::ReturnGame, a);
    EXPECT_EQ(bus.ListenerCount(TestEvent::ReturnGame), 1u);
    bus.Dispatch(TestEvent::ReturnGame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:0:0"}));
}

TEST_F(EventBusTest, UnregisteredAndUnheardTypesCallNobody) {
    Recorder a("a", journal);
    bus.Register(TestEvent::ShowBanner, a);
    bus.Register(TestEvent::HideBanner, a);
    bus.Unregister(TestEvent::ShowBanner, a);
    // Unregistering what was never registered is harmless.
    bus.Unregister(TestEvent::ReturnGame, a);

    bus.Dispatch(TestEvent::ShowBanner);
    bus.Dispatch(TestEvent::ReturnGame);
    // A plain integer is accepted as a type too, and 99 matches none of the enum values.
    bus.Dispatch(99);
    EXPECT_TRUE(journal.lines.empty());
    bus.Dispatch(TestEvent::HideBanner);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:2:0"}));
}

TEST_F(EventBusTest, ChangesDuringADispatchApplyToListenersNotYetCalled) {
    Recorder first("first", journal), second("second", journal), late("late", journal);
    bus.Register(TestEvent::ShowBanner, first);
    bus.Register(TestEvent::ShowBanner, second);
    // The first listener drops the second and adds a new one: the second is not called, and the new one
    // was not registered when the dispatch began.
    first.onEvent = [&] {
        // This runs inside the Dispatch below, while the bus is still working through the
        // listeners for ShowBanner.
        bus.Unregister(TestEvent::ShowBanner, second);
        bus.Register(TestEvent::ShowBanner, late);
    };
    bus.Dispatch(TestEvent::ShowBanner);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first:1:0"}));

    // Without clearing the hook, the second dispatch would unregister and register again. With it
    // gone, the journal shows the lasting result of the first round: second is out and late comes
    // after first.
    first.onEvent = nullptr;
    journal.lines.clear();
    bus.Dispatch(TestEvent::ShowBanner);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first:1:0", "late:1:0"}));
}

TEST_F(EventBusTest, ADispatchInsideADispatchRunsAtOnce) {
    Recorder outer("outer", journal), inner("inner", journal);
    bus.Register(TestEvent::ReturnGame, outer);
    bus.Register(TestEvent::ShowBanner, inner);
    // outer writes its line before this hook runs, so the nested call's line comes second, and
    // both are present once the outer Dispatch has returned.
    outer.onEvent = [&] { bus.Dispatch(TestEvent::ShowBanner); };
    bus.Dispatch(TestEvent::ReturnGame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"outer:0:0", "inner:1:0"}));
}

TEST_F(EventBusTest, AFreedComponentThatNeverUnregisteredIsSkipped) {
    GameObject& placeholder = world.CreateObject("ADManager");
    auto* listener = placeholder.AddComponent<ListeningComponent>();
    bus.Register(TestEvent::ShowBanner, *listener);
    bus.Dispatch(TestEvent::ShowBanner);
    EXPECT_EQ(listener->calls, 1);

    world.Destroy(&placeholder);
    // The object is destroyed and a frame is run before the count is read. From here on the
    // listener pointer is dangling, so the checks go through the bus alone.
    world.Frame();
    EXPECT_EQ(bus.ListenerCount(TestEvent::ShowBanner), 0u);
    bus.Dispatch(TestEvent::ShowBanner);  // must not touch the freed listener
}

}  // namespace
