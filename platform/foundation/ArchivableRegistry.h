#pragma once

#include "platform/foundation/Archivable.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The process-wide table from archived class name to a factory for a fresh instance.
class ArchivableRegistry {
public:
    using Factory = std::function<std::shared_ptr<Archivable>()>;

    // Adds or replaces the factory for a class name. Returns true so that a class can register
    // itself from a namespace-scope initialiser.
    static bool registerClass(const std::string& className, Factory factory);

    template <typename T>
    static bool registerClass(const std::string& className) {
        return registerClass(className, [] { return std::shared_ptr<Archivable>(std::make_shared<T>()); });
    }

    static bool isRegistered(const std::string& className);

    // A fresh instance, or nullptr when the name is unknown.
    static std::shared_ptr<Archivable> create(const std::string& className);
};

} // namespace platform
