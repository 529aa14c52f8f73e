#pragma once

#include "platform/data/EntityDescription.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A set of entities. Compiled models are registered by name, as a bundle would ship them.
class ManagedObjectModel {
public:
    using Builder = std::function<std::shared_ptr<ManagedObjectModel>()>;

    explicit ManagedObjectModel(std::vector<std::shared_ptr<const EntityDescription>> entities);

    const std::vector<std::shared_ptr<const EntityDescription>>& entities() const { return entities_; }
    std::shared_ptr<const EntityDescription> entityNamed(std::string_view name) const;
    // Stores remember it: a store written with another shape does not open with this model.
    const std::string& versionHash() const { return versionHash_; }

    static void registerModel(const std::string& name, Builder builder);
    // A fresh model of a registered name, or nullptr when none is registered.
    static std::shared_ptr<ManagedObjectModel> modelNamed(const std::string& name);

private:
    std::vector<std::shared_ptr<const EntityDescription>> entities_;
    std::string versionHash_;
};

} // namespace platform
