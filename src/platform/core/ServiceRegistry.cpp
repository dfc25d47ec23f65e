/*
 * Stores the world's systems by creation order and by phase, and hands out the numbers that index
 * the look-up cache.
 */
#include "platform/core/ServiceRegistry.h"

namespace engine {

ServiceRegistry::~ServiceRegistry() {
    Clear();
}

size_t ServiceRegistry::NextSlot() {
    static size_t next = 0;
    return next++;
}

void ServiceRegistry::Insert(std::unique_ptr<WorldSystem> system) {
    // The cache also remembers misses, and one could be for the type being added.
    cache_.clear();
    auto phase = static_cast<size_t>(system->phase());
    if (phase >= static_cast<size_t>(SystemPhase::Count)) phase = static_cast<size_t>(SystemPhase::Service);
    phases_[phase].push_back(system.get());
    systems_.push_back(std::move(system));
}

void ServiceRegistry::Clear() {
    // These lists hold bare pointers to what systems_ owns.
    for (auto& phase : phases_) phase.clear();
    for (auto& s : systems_) {
        s.reset();
        cache_.clear();
    }
    systems_.clear();
    statics_.clear();
}

}  // namespace engine
