/*
 * Carries text messages from a native side, on whatever thread they arise, to named objects of the
 * world. A host posts into a mutex-guarded inbox it shares with the bridge; the bridge drains it,
 * checks each message against a process-wide list of receivers, finds the object and calls the
 * operation on its matching components. A host that does nothing fills in whenever no real one is
 * installed, so requests and queries have somewhere to go.
 */
#include "platform/services/NativeHost.h"

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

namespace engine {

void NativeInbox::Post(NativeMessage message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
}

std::vector<NativeMessage> NativeInbox::Drain() {
    std::lock_guard lock(mutex_);
    std::vector<NativeMessage> out;
    // The swap takes the whole queue at once, so the lock is free again before delivery starts and
    // a receiver may post without deadlock.
    out.swap(queue_);
    return out;
}

size_t NativeInbox::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

Status NullNativeHost::Connect() {
    SayOnce();
    return std::string("no native SDK is attached");
}

Status NullNativeHost::Call(std::string_view, int32_t, std::string_view) {
    SayOnce();
    return std::nullopt;
}

NativeReply<bool> NullNativeHost::QueryBool(std::string_view) {
    SayOnce();
    return {};
}

NativeReply<int32_t> NullNativeHost::QueryInt(std::string_view) {
    SayOnce();
    return {};
}

void NullNativeHost::SayOnce() {
    if (said_) return;
    said_ = true;
    Log::Error("No native SDK is attached: no request reaches a native side, every query reads false or 0");
}

namespace {
struct NativeReceiver {
    std::string component, operation, object;
};

std::vector<NativeReceiver>& Receivers() {
    // Built on first use, so a registration made during static initialisation finds the list
    // ready.
    static std::vector<NativeReceiver> receivers;
    return receivers;
}

bool Matches(const NativeReceiver& r, std::string_view object, std::string_view operation) {
    return r.operation == operation && (r.object.empty() || r.object == object);
}
}  // namespace

void AllowNativeReceiver(std::string component, std::string operation, std::string object) {
    Receivers().push_back({std::move(component), std::move(operation), std::move(object)});
}

bool IsNativeReceiver(std::string_view object, std::string_view operation) {
    for (const NativeReceiver& r : Receivers()) {
        if (Matches(r, object, operation)) return true;
    }
    return false;
}

void NativeHost::PostToGame(std::string object, std::string operation, std::string text) {
    // Before Attach there is no inbox, and the message is dropped.
    if (inbox_) inbox_->Post({std::move(object), std::move(operation), std::move(text)});
}

NativeBridge::NativeBridge(World& world) : world_(world), inbox_(std::make_shared<NativeInbox>()) {
    Install(std::make_unique<NullNativeHost>());
}

void NativeBridge::Install(std::unique_ptr<NativeHost> host) {
    host_ = host ? std::move(host) : std::make_unique<NullNativeHost>();
    // Each installed host gets the same inbox, so messages queued by the previous one are still
    // delivered.
    host_->Attach(inbox_);
}

void NativeBridge::Post(std::string object, std::string operation, std::string text) {
    inbox_->Post({std::move(object), std::move(operation), std::move(text)});
}

namespace {
void DropNotAReceiver(const NativeMessage& m) {
    Log::Error("Native message for '" + m.object + "' operation '" + m.operation +
               "' dropped: not a receiver of the native side");
}

// Whether this component of the object named `object` is a receiver of `operation`.
bool Receives(const Component& c, std::string_view object, std::string_view operation) {
    const std::string_view type = c.typeName();
    for (const NativeReceiver& r : Receivers()) {
        // IsNativeReceiver leaves the component type out; this test adds it, so another component
        // that registers the same operation name is not called.
        if (r.component == type && Matches(r, object, operation)) return true;
    }
    return false;
}
}  // namespace

void NativeBridge::DeliverPending() {
    for (NativeMessage& m : inbox_->Drain()) {
        // The native side is outside the game: it reaches its receivers and nothing else, whatever
        // other operations the scene's objects register.
        if (!IsNativeReceiver(m.object, m.operation)) {
            DropNotAReceiver(m);
            continue;
        }
        GameObject* target = world_.Find(m.object);
        if (!target) {
            Log::Warning("Native message for missing object '" + m.object + "' dropped");
            continue;
        }
        // Only the text is moved out; the object and operation names are still needed for matching
        // and for the error line.
        const OpArg arg(std::move(m.text));
        // Stays false when the object has no component of a listed type, or is already being
        // destroyed.
        bool reached = false;
        // Index loop: a receiver may add components to its object.
        for (size_t i = 0; i < target->components().size() && !target->destroying(); ++i) {
            // Fetched by index on each pass, since the previous call may have grown the list.
            Component& c = *target->components()[i];
            if (!Receives(c, m.object, m.operation)) continue;
            reached = true;
            CallOperation(c, m.operation, arg);
        }
        if (!reached) DropNotAReceiver(m);
    }
}

}  // namespace engine
