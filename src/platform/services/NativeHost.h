// The seam to the phone's native side (a vendor SDK on Android and iOS). Game to native: call a method
// by name with (int, string), or query a bool or int method by name. Native to game: a text message for a
// named scene object's operation, queued from any thread and delivered on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"
#include "platform/core/World.h"

namespace engine {

// The answer to a query. `error` holds the native side's failure text (on Android, a thrown exception's
// description); the value is then false or 0.
template <class T>
struct NativeReply {
    T value{};
    std::optional<std::string> error;
    bool ok() const { return !error.has_value(); }
};

struct NativeMessage {
    std::string object;     // the receiving scene object's name
    std::string operation;  // a registered operation with one string argument
    std::string text;
};

// Messages on their way to the main thread. Safe to post from any thread; it outlives the world for a
// native thread that still holds it.
class NativeInbox {
public:
    void Post(NativeMessage message);
    std::vector<NativeMessage> Drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<NativeMessage> queue_;
};

class NativeHost {
public:
    virtual ~NativeHost() = default;
    // Called when the host is installed: where it posts its messages to the game.
    virtual void Attach(std::shared_ptr<NativeInbox> inbox) { inbox_ = std::move(inbox); }
    // Whether the native side can be reached (on Android: the host activity was found); the failure text
    // when it cannot.
    virtual Status Connect() { return std::nullopt; }
    // One request, synchronous. Returns the failure text when the native side raised one.
    virtual Status Call(std::string_view method, int32_t type, std::string_view msg) = 0;
    virtual NativeReply<bool> QueryBool(std::string_view method) = 0;
    virtual NativeReply<int32_t> QueryInt(std::string_view method) = 0;

protected:
    // Posts a message to the game, as the native side does (from any thread).
    void PostToGame(std::string object, std::string operation, std::string text);
    std::shared_ptr<NativeInbox> inbox_;
};

// No native side: requests go nowhere, queries read false and 0, and connecting fails. The first time
// anything asks it, it says so in one error line, so a phone build that never installed its real host
// does not pass for one whose adverts are simply not ready.
class NullNativeHost : public NativeHost {
public:
    Status Connect() override;
    Status Call(std::string_view, int32_t, std::string_view) override;
    NativeReply<bool> QueryBool(std::string_view) override;
    NativeReply<int32_t> QueryInt(std::string_view) override;

private:
    void SayOnce();
    bool said_ = false;
};

// The receivers the native side may reach: the operation `operation` of components of the registered
// type `component`, on the object named `object` (empty: whatever object carries one). Registered once
// per process, next to the receiving type's own registration. A message for anything else is dropped.
void AllowNativeReceiver(std::string component, std::string operation, std::string object = {});
// Whether some receiver takes `operation` on an object of that name.
bool IsNativeReceiver(std::string_view object, std::string_view operation);

// Owns the host in use and delivers its messages at the start of each frame's input step.
class NativeBridge : public WorldService<NativeBridge> {
public:
    explicit NativeBridge(World& world);

    NativeHost& host() { return *host_; }
    template <class H>
    H& SetHost(std::unique_ptr<H> host) {
        H& ref = *host;
        Install(std::move(host));
        return ref;
    }

    // Queues a message for the main thread; any thread may call it.
    void Post(std::string object, std::string operation, std::string text);
    // Delivers every message queued so far: to the first active object of that name, calling the
    // operation on each of its components that is a receiver of it (AllowNativeReceiver). A message for
    // any other object or operation is dropped with an error line naming both; one for a receiver whose
    // object is not there, with a warning. Messages posted meanwhile wait for the next delivery.
    void DeliverPending();
    size_t pending() const { return inbox_->pending(); }

    SystemPhase phase() const override { return SystemPhase::Native; }
    void BeforeUpdate() override { DeliverPending(); }

private:
    void Install(std::unique_ptr<NativeHost> host);
    World& world_;
    std::shared_ptr<NativeInbox> inbox_;
    std::unique_ptr<NativeHost> host_;
};

}  // namespace engine
