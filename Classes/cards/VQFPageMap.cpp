/*
 * Files page entries by name in one ordered map, which lookup, listing and the archive all read,
 * and keeps a version beside it. The constructor and decoding file an entry under its own name and
 * drop null or unnamed ones. The private_ methods change the map on behalf of the mutable
 * subclass.
 */
#include "Classes/cards/VQFPageMap.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {
// Initializing this constant performs the registration; the second class is registered only if the
// first call returns true.
const bool kVQFPageMapRegistered = platform::ArchivableRegistry::registerClass<VQFPageMap>(VQFPageMap::kClassName) &&
                                   platform::ArchivableRegistry::registerClass<VQFMutablePageMap>(VQFMutablePageMap::kClassName);
} // namespace

VQFPageMap::VQFPageMap(std::int64_t version, const std::vector<std::shared_ptr<VQFPageMapEntry>>& entries) : version_(version) {
    for (const auto& entry : entries)
        if (entry && entry->pageName()) entries_[*entry->pageName()] = entry;
}

std::shared_ptr<VQFPageMapEntry> VQFPageMap::entryWithPageName(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<VQFPageMapEntry>> VQFPageMap::allEntries() const {
    std::vector<std::shared_ptr<VQFPageMapEntry>> all;
    for (const auto& [name, entry] : entries_) all.push_back(entry);
    return all;
}

// The key is the given name, not the entry's own: an entry called "a" set under "b" returns from
// an archive under "a". A null entry erases the name.
void VQFPageMap::private_setPageMapEntry(std::shared_ptr<VQFPageMapEntry> entry, const std::string& name) {
    if (entry)
        entries_[name] = std::move(entry);
    else
        entries_.erase(name);
}

void VQFPageMap::private_removePageMapEntryForPageName(const std::optional<std::string>& name) {
    if (name) entries_.erase(*name);
}

platform::KeyedUnarchiver::ClassSet VQFPageMap::archivableClasses() {
    return {kClassName, VQFMutablePageMap::kClassName, VQFPageMapEntry::kClassName, VQFMutablePageMapEntry::kClassName};
}

void VQFPageMap::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInteger(version_, "pageMapVersion");
    coder.encodeObject(platform::ArchiveNode::fromObjects(allEntries()), "pageMapEntriesArray");
}

void VQFPageMap::initWithCoder(platform::KeyedUnarchiver& coder) {
    version_ = coder.decodeInteger("pageMapVersion");
    // Keeps earlier entries from mixing with the decoded ones.
    entries_.clear();
    if (auto entries = coder.decodeArrayOfObjectsOfClass<VQFPageMapEntry>("pageMapEntriesArray"))
        for (const auto& entry : *entries)
            if (entry && entry->pageName()) entries_[*entry->pageName()] = entry;
}
