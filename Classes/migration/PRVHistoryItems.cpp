/*
 * Keeps items in sections by key, in memory and in a keyed archive, and merges two such
 * collections. Items are found again by section key and UUID, not by pointer, so an edited copy
 * can stand in for the stored one. Adding, updating and deleting move updatedDate_ forward and
 * post a notification. Deleting also records the UUID in deletedItemsList_, which mergeItems
 * consults so that an item deleted on one side does not return from the other. An insert rule must
 * be set before items are added to a new collection, since the initial one inserts nothing;
 * decoding sets the date rule.
 */
#include "Classes/migration/PRVHistoryItems.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"

#include <set>

namespace {
const bool kPRVHistoryItemsRegistered = platform::ArchivableRegistry::registerClass<PRVHistoryItems>(PRVHistoryItems::kClassName);
}

// updatedDate_ can copy createdDate_ because the header declares createdDate_ first, and members
// are initialised in that order. The list of deleted items is created here so that the methods can
// use it without a null check.
PRVHistoryItems::PRVHistoryItems()
    : createdDate_(platform::Date::now()), updatedDate_(createdDate_),
      deletedItemsList_(std::make_shared<VQDDeletedItemsList>()) {}

platform::KeyedUnarchiver::ClassSet PRVHistoryItems::archivableClasses() {
    (void)kPRVHistoryItemsRegistered;
    // A class newly archived inside a collection must be listed here, or packages holding it no
    // longer decode. A blob is plain data to this archive, so the classes archived inside the blob
    // do not belong here.
    return {kClassName, PRVHistoryItem::kClassName, PRVHistoryItemMetadata::kClassName, PRVBookmarkItemMetadata::kClassName,
            VQDDeletedItemsList::kClassName};
}

std::size_t PRVHistoryItems::itemCount() const {
    std::size_t count = 0;
    for (const auto& [key, section] : sections_) count += section.size();
    return count;
}

std::vector<std::shared_ptr<PRVHistoryItem>> PRVHistoryItems::allItems() const {
    std::vector<std::shared_ptr<PRVHistoryItem>> items;
    for (const auto& [key, section] : sections_) items.insert(items.end(), section.begin(), section.end());
    return items;
}

std::vector<std::string> PRVHistoryItems::allSectionKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, section] : sections_) keys.push_back(key);
    return keys;
}

std::size_t PRVHistoryItems::numberOfItemsInSection(const std::string& key) const {
    auto found = sections_.find(key);
    return found == sections_.end() ? 0 : found->second.size();
}

std::shared_ptr<PRVHistoryItem> PRVHistoryItems::itemAtIndex(std::size_t index, const std::string& key) const {
    auto found = sections_.find(key);
    if (found == sections_.end() || index >= found->second.size()) return nullptr;
    return found->second[index];
}

// Matches on the UUID within the item's own section. A result other than kNotFound proves that the
// item has both a section key and a UUID, which updateItem and deleteItem rely on when they
// dereference them.
std::uint64_t PRVHistoryItems::indexOfItem(const PRVHistoryItem& item) const {
    const auto key = item.sectionKey();
    const auto uuid = item.UUID();
    if (!key || !uuid) return kNotFound;
    auto found = sections_.find(*key);
    if (found == sections_.end()) return kNotFound;
    for (std::size_t i = 0; i < found->second.size(); ++i)
        if (found->second[i]->UUID() == uuid) return i;
    return kNotFound;
}

std::shared_ptr<PRVHistoryItem> PRVHistoryItems::itemWithUUID(const std::string& uuid) const {
    for (const auto& [key, section] : sections_)
        for (const auto& item : section)
            if (item->UUID() == uuid) return item;
    return nullptr;
}

bool PRVHistoryItems::containsItemWithSearchDate(platform::Date date, const std::string& key) const {
    auto found = sections_.find(key);
    if (found == sections_.end()) return false;
    for (const auto& item : found->second) {
        auto search = item->searchMetadata();
        // A section is taken to hold one kind of record, so the first item that is not a search
        // settles the answer.
        if (!search) return false;
        if (search->searchDate == date) return true;
    }
    return false;
}

bool PRVHistoryItems::containsItemWithItemId(const std::string& itemId, const std::string& key) const {
    auto found = sections_.find(key);
    if (found == sections_.end()) return false;
    for (const auto& item : found->second) {
        auto bookmark = item->bookmarkMetadata();
        if (!bookmark) return false;
        if (bookmark->itemId == itemId) return true;
    }
    return false;
}

// Observers are given the collection, not the item that changed.
void PRVHistoryItems::post(const char* name, const std::shared_ptr<PRVHistoryItem>& item) {
    platform::NotificationCenter::defaultCenter().post(name, this);
    (void)item;
}

void PRVHistoryItems::addItem(const std::shared_ptr<PRVHistoryItem>& item) {
    if (!item) return;
    const auto key = item->sectionKey().value_or("");
    // A bookmark whose itemId is already in the section is passed over without a new date or a
    // notification. Searches are not compared here.
    if (auto bookmark = item->bookmarkMetadata(); bookmark && bookmark->itemId && containsItemWithItemId(*bookmark->itemId, key))
        return;
    Section& section = sections_[key];
    updatedDate_ = platform::Date::now();
    // The collection and the item get the same instant, so their update dates agree.
    item->setUpdatedDate(updatedDate_);
    if (insertRule_ == kInsertFirst) {
        section.insert(section.begin(), item);
    } else if (insertRule_ == kInsertByDate) {
        auto created = [](const PRVHistoryItem& i) -> std::optional<platform::Date> {
            if (auto s = i.searchMetadata()) return s->createdDate;
            if (auto b = i.bookmarkMetadata()) return b->createdDate;
            return std::nullopt;
        };
        const auto date = created(*item).value_or(platform::Date::distantPast());
        std::size_t position = 0;
        // Walks back from the end to the last item older than the new one and inserts right after
        // it; if none is older, position stays 0. With dates 10, 20, 30 and a new 20, the walk
        // passes 30 and 20, stops at 10 and inserts at index 1, ahead of the equal date. An item
        // without a creation date counts as the distant past.
        for (std::size_t i = section.size(); i > 0; --i) {
            if (created(*section[i - 1]).value_or(platform::Date::distantPast()) < date) {
                position = i;
                break;
            }
        }
        section.insert(section.begin() + static_cast<std::ptrdiff_t>(position), item);
    }
    post(kPRVHistoryItemAddedNotification, item);
}

void PRVHistoryItems::updateItem(const std::shared_ptr<PRVHistoryItem>& item) {
    if (!item) return;
    const auto index = indexOfItem(*item);
    if (index == kNotFound) {
        addItem(item);
        return;
    }
    updatedDate_ = platform::Date::now();
    item->setUpdatedDate(updatedDate_);
    // The new object takes the old one's place in the section; it is not sorted again, even if its
    // creation date differs.
    sections_[*item->sectionKey()][index] = item;
    post(kPRVHistoryItemUpdatedNotification, item);
}

void PRVHistoryItems::deleteItem(const std::shared_ptr<PRVHistoryItem>& item) {
    if (!item) return;
    const auto index = indexOfItem(*item);
    if (index != kNotFound) {
        // The UUID is recorded before the erase, because the section may hold the last reference
        // to the item besides the caller's.
        deletedItemsList_->addID(*item->UUID());
        auto found = sections_.find(*item->sectionKey());
        found->second.erase(found->second.begin() + static_cast<std::ptrdiff_t>(index));
        // An emptied section goes too, so sectionCount and allSectionKeys do not report it.
        if (found->second.empty()) sections_.erase(found);
        updatedDate_ = platform::Date::now();
    }
    post(kPRVHistoryItemDeletedNotification, item);
}

void PRVHistoryItems::deleteAllItemsInSectionWithKey(const std::string& key) {
    auto found = sections_.find(key);
    if (found == sections_.end()) return;
    // Works on a copy: deleteItem erases from the stored vector and, with the last item, removes
    // the map entry that found points to.
    const Section items = found->second;
    for (auto it = items.rbegin(); it != items.rend(); ++it) deleteItem(*it);
}

bool PRVHistoryItems::applyDeletedItemListToItems() {
    bool deleted = false;
    // allItems returns its own vector, so deleting during the loop does not disturb the iteration.
    for (const auto& item : allItems()) {
        const auto uuid = item->UUID();
        if (uuid && deletedItemsList_->containsID(*uuid)) {
            deleteItem(item);
            deleted = true;
        }
    }
    return deleted;
}

bool PRVHistoryItems::mergeItems(const PRVHistoryItems& other) {
    // Must come first: the checks below then see the deletions of both sides, whichever side made
    // them.
    mergeDeletedItemsList(other.deletedItemsList_.get());
    std::set<std::string> seen;
    for (const auto& item : allItems())
        if (auto uuid = item->UUID()) seen.insert(*uuid);
    std::vector<std::shared_ptr<PRVHistoryItem>> kept;
    for (const auto& item : other.allItems()) {
        const auto uuid = item->UUID();
        // Skips items without a UUID, those we already have, those repeated within the other
        // collection and those deleted on either side.
        if (!uuid || seen.count(*uuid) || deletedItemsList_->containsID(*uuid)) continue;
        seen.insert(*uuid);
        kept.push_back(item);
    }
    const bool deleted = applyDeletedItemListToItems();
    // The added items are shared with the other collection, not copied, so the update date set by
    // addItem shows there as well.
    for (const auto& item : kept) addItem(item);
    lastMergeDate_ = platform::Date::now();
    return deleted || !kept.empty();
}

std::shared_ptr<PRVHistoryItems> PRVHistoryItems::copy() const {
    auto copy = std::make_shared<PRVHistoryItems>();
    for (const auto& [key, section] : sections_)
        for (const auto& item : section) copy->sections_[key].push_back(item->copy());
    copy->createdDate_ = createdDate_;
    copy->updatedDate_ = updatedDate_;
    copy->lastMergeDate_ = lastMergeDate_;
    // A list of its own, so that later deletions in the copy leave this collection's list alone.
    copy->deletedItemsList_ = std::make_shared<VQDDeletedItemsList>(*deletedItemsList_);
    copy->insertRule_ = insertRule_;
    return copy;
}

void PRVHistoryItems::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(1, "formatRevision");
    platform::ArchiveNode::Map sections;
    for (const auto& [key, section] : sections_) sections.emplace(key, platform::ArchiveNode::fromObjects(section));
    coder.encodeObject(platform::ArchiveNode(std::move(sections)), "sections");
    coder.encodeDate(createdDate_, "createdDate");
    coder.encodeDate(updatedDate_, "updatedDate");
    coder.encodeObject(platform::ArchiveNode(deletedItemsList_), "deletedItemsList");
    if (lastMergeDate_) coder.encodeDate(lastMergeDate_, "lastMergeDate");
}

void PRVHistoryItems::initWithCoder(platform::KeyedUnarchiver& coder) {
    formatRevision_ = static_cast<std::uint32_t>(coder.decodeInt32("formatRevision"));
    // The insert rule is not archived; a decoded collection takes the date rule.
    insertRule_ = kInsertByDate;
    const auto sections = coder.decodeObject("sections");
    if (sections.isMap()) {
        for (const auto& [key, list] : sections.map()) {
            Section section;
            for (const auto& node : list.list()) {
                auto item = node.objectAs<PRVHistoryItem>();
                if (!item) {
                    coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "A history section holds no item."));
                    return;
                }
                section.push_back(std::move(item));
            }
            // Empty sections are dropped, as deleteItem does, so a decoded collection counts its
            // sections the same way.
            if (!section.empty()) sections_.emplace(key, std::move(section));
        }
    } else if (!sections.isNull() && !(sections.isValue() && sections.value().isDictionary())) {
        coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "History sections of the wrong kind."));
        return;
    }
    createdDate_ = coder.decodeDate("createdDate").value_or(platform::Date());
    updatedDate_ = coder.decodeDate("updatedDate").value_or(platform::Date());
    lastMergeDate_ = coder.decodeDate("lastMergeDate");
    // Without an archived list the empty one from the constructor stays, and the pointer is not
    // null.
    if (auto list = coder.decodeObjectOfClass<VQDDeletedItemsList>("deletedItemsList")) deletedItemsList_ = list;
}
