#include "platform/foundation/ArchivableRegistry.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, ArchivableRegistry::Factory, std::less<>> factories;
};

// Built on first use, so registrations from other translation units' initialisers find it.
Table& table() {
    static Table* t = new Table; // never destroyed: registrations may outlive static destruction order
    return *t;
}

} // namespace

bool ArchivableRegistry::registerClass(const std::string& className, Factory factory) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.factories[className] = std::move(factory);
    return true;
}

bool ArchivableRegistry::isRegistered(const std::string& className) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.factories.count(className) != 0;
}

std::shared_ptr<Archivable> ArchivableRegistry::create(const std::string& className) {
    Factory factory;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.factories.find(className);
        if (it == t.factories.end()) return nullptr;
        factory = it->second;
    }
    return factory();
}

} // namespace platform
