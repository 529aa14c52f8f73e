/*
 * Holds a set of entities with a hash of their shape, and keeps a process-wide table of model
 * builders that registerModel fills and modelNamed reads under one mutex.
 */
#include "platform/data/ManagedObjectModel.h"

#include "platform/foundation/Hashing.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

// Built on first use, as the table below is, so code that registers a model during static
// initialisation finds both ready.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, ManagedObjectModel::Builder>& registry() {
    static std::map<std::string, ManagedObjectModel::Builder> builders;
    return builders;
}

} // namespace

ManagedObjectModel::ManagedObjectModel(std::vector<std::shared_ptr<const EntityDescription>> entities)
    : entities_(std::move(entities)) {
    // The shapes are joined in entity order, so listing the same entities in another order can
    // change the hash.
    std::string shape;
    for (const auto& entity : entities_) shape += entity->shapeDescription();
    versionHash_ = Hashing::sha1Hex(shape);
}

std::shared_ptr<const EntityDescription> ManagedObjectModel::entityNamed(std::string_view name) const {
    for (const auto& entity : entities_)
        if (entity->name() == name) return entity;
    return nullptr;
}

void ManagedObjectModel::registerModel(const std::string& name, Builder builder) {
    std::lock_guard lock(registryMutex());
    registry()[name] = std::move(builder);
}

std::shared_ptr<ManagedObjectModel> ManagedObjectModel::modelNamed(const std::string& name) {
    Builder builder;
    {
        std::lock_guard lock(registryMutex());
        auto found = registry().find(name);
        if (found == registry().end()) return nullptr;
        // The builder is copied and run after the lock is released; one that looked up another
        // model under this mutex would deadlock.
        builder = found->second;
    }
    return builder();
}

} // namespace platform
