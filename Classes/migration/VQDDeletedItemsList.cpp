/*
 * Keeps a set of identifiers in memory and moves it to and from a keyed archive on disk. Adding
 * and merging grow the set and may mark it changed, while writing archives a copy through
 * encodeWithCoder and reading rebuilds a list through initWithCoder. Neither reading nor writing
 * sets or clears the changed mark of the list involved.
 */
#include "Classes/migration/VQDDeletedItemsList.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// Runs during static initialization and registers one factory under both names, so an archive that
// uses either name can produce this type.
const bool kVQDDeletedItemsListRegistered = [] {
    auto make = [] { return std::shared_ptr<platform::Archivable>(std::make_shared<VQDDeletedItemsList>()); };
    platform::ArchivableRegistry::registerClass(VQDDeletedItemsList::kClassName, make);
    platform::ArchivableRegistry::registerClass(VQDDeletedItemsList::kPersistentClassName, make);
    return true;
}();
}

void VQDDeletedItemsList::addID(const std::string& uuid) {
    // The second member is false for a duplicate, so adding "A" twice marks the list changed only
    // the first time.
    if (deletedItems_.insert(uuid).second) changed_ = true;
}

void VQDDeletedItemsList::mergeDeletedItemsList(const VQDDeletedItemsList* other) {
    if (!other) return;
    // If either list is already changed, the result is marked changed even when nothing new
    // arrives. Otherwise addID decides: {A} merged with {A, B} becomes changed, {A} merged with
    // {A} does not.
    if (changed_ || other->changed_) {
        deletedItems_.insert(other->deletedItems_.begin(), other->deletedItems_.end());
        changed_ = true;
        return;
    }
    for (const auto& uuid : other->deletedItems_) addID(uuid);
}

void VQDDeletedItemsList::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(0, "formatRevision");
    // A std::set iterates in sorted order, so equal sets are encoded in the same order.
    coder.encodeSet(platform::Array(deletedItems_.begin(), deletedItems_.end()), "deletedItems");
}

void VQDDeletedItemsList::initWithCoder(platform::KeyedUnarchiver& coder) {
    const platform::Value members = coder.decodeValue("deletedItems");
    if (!members.isArray()) return; // absent: an empty set
    // Inserts directly instead of through addID, so loading leaves changed_ false. Members that
    // are not strings are skipped.
    for (std::size_t i = 0; i < members.count(); ++i)
        if (members[i].isString()) deletedItems_.insert(members[i].string());
}

void VQDDeletedItemsList::writeToURL(const std::filesystem::path& url) const {
    (void)kVQDDeletedItemsListRegistered;
    platform::KeyedArchiver archiver;
    // The archive node takes a shared_ptr, and this object may not be owned by one, so a copy is
    // archived.
    auto copy = std::make_shared<VQDDeletedItemsList>(*this);
    archiver.encodeObject(platform::ArchiveNode(copy), "data");
    (void)platform::FileManager::writeAtomically(url, archiver.encodedData());
}

std::shared_ptr<VQDDeletedItemsList> VQDDeletedItemsList::deletedItemsListFromURL(const std::filesystem::path& url) {
    (void)kVQDDeletedItemsListRegistered;
    auto bytes = platform::FileManager::contentsOfFile(url);
    if (!bytes) return nullptr;
    platform::KeyedUnarchiver unarchiver(*bytes, {kClassName, kPersistentClassName});
    auto list = unarchiver.decodeObject("data").objectAs<VQDDeletedItemsList>();
    // A list that was decoded while the unarchiver recorded a failure is discarded.
    if (!unarchiver.hasFailed() && list) return list;
    return nullptr;
}
