/*
 * Keeps one process-wide set of class names that registration fills and decoding passes to the
 * unarchiver, so the classes have to be registered before a stored list is decoded.
 */
#include "Classes/Model/PeravoQueryResultList.h"

#include <mutex>

namespace {

std::mutex classesMutex;
platform::KeyedUnarchiver::ClassSet& classes()
{
    // Built on first use, so a registration from another static initializer finds it ready.
    static platform::KeyedUnarchiver::ClassSet names;
    return names;
}

} // namespace

void PeravoQueryResultList::registerArchiveClasses(const std::set<std::string>& classNames)
{
    std::lock_guard lock(classesMutex);
    classes().insert(classNames.begin(), classNames.end());
}

platform::KeyedUnarchiver::ClassSet PeravoQueryResultList::archiveClasses()
{
    // Returns a copy, so decoding runs without the lock.
    std::lock_guard lock(classesMutex);
    return classes();
}

std::shared_ptr<PeravoQueryResultList> PeravoQueryResultList::decode(const platform::Data& archive)
{
    auto object = platform::KeyedUnarchiver::unarchiveObject(archive, archiveClasses());
    if (!object) return nullptr;
    return std::dynamic_pointer_cast<PeravoQueryResultList>(*object);
}
