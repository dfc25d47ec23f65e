/*
 * Carries text messages from any thread to scene objects on the main thread. Post appends to a
 * locked queue; DeliverPending empties it and calls the named operation on each target. Bridge and
 * host share one inbox, which stays the same when the host is replaced.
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
    // Takes the whole queue in one step and releases the lock before anything is delivered, so an
    // operation may itself post without deadlock; its message waits for the next drain.
    out.swap(queue_);
    return out;
}

size_t NativeInbox::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void NativeHost::PostToGame(std::string object, std::string operation, std::string text) {
    if (inbox_) inbox_->Post({std::move(object), std::move(operation), std::move(text)});
}

NativeBridge::NativeBridge(World& world) : world_(world), inbox_(std::make_shared<NativeInbox>()) {
    Install(std::make_unique<NullNativeHost>());
}

NativeBridge& NativeBridge::Of(World& world) {
    if (auto* b = world.GetSystem<NativeBridge>()) return *b;
    return world.AddSystem(std::make_unique<NativeBridge>(world));
}

void NativeBridge::Install(std::unique_ptr<NativeHost> host) {
    // A null host becomes the do-nothing one, so host() always has an object to return.
    host_ = host ? std::move(host) : std::make_unique<NullNativeHost>();
    host_->Attach(inbox_);
}

void NativeBridge::Post(std::string object, std::string operation, std::string text) {
    inbox_->Post({std::move(object), std::move(operation), std::move(text)});
}

void NativeBridge::DeliverPending() {
    for (NativeMessage& m : inbox_->Drain()) {
        GameObject* target = world_.Find(m.object);
        // A message for an object that is not there is dropped with a line; an unknown operation on a
        // live object is reported once by the call itself.
        if (!target) {
            Log::Warning("Native message for missing object '" + m.object + "' dropped");
            continue;
        }
        CallOperationOnObject(*target, m.operation, OpArg(std::move(m.text)));
    }
}

}  // namespace engine
