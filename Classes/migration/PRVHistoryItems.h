#pragma once

#include "Classes/migration/PRVHistoryItem.h"
#include "Classes/migration/VQDDeletedItemsList.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kPRVHistoryItemAddedNotification = "kPRVHistoryItemAddedNotification";
inline constexpr const char* kPRVHistoryItemUpdatedNotification = "kPRVHistoryItemUpdatedNotification";
inline constexpr const char* kPRVHistoryItemDeletedNotification = "kPRVHistoryItemDeletedNotification";

// A format-2 collection of searches or bookmarks: named sections of items, with the
// identifiers of deleted items so that merged copies do not bring them back. Not thread-safe:
// one migration step uses it at a time.
class PRVHistoryItems : public platform::Archivable {
public:
    static constexpr const char* kClassName = "PRVHistoryItems";
    static constexpr std::uint64_t kNotFound = 9223372036854775807ull;
    // Insert rules: 0 keeps a section in ascending creation-date order, 1 puts new items first;
    // any other value inserts nothing.
    static constexpr std::uint64_t kInsertByDate = 0;
    static constexpr std::uint64_t kInsertFirst = 1;

    using Section = std::vector<std::shared_ptr<PRVHistoryItem>>;

    PRVHistoryItems();

    // The classes a package of a collection may hold, and nothing else.
    static platform::KeyedUnarchiver::ClassSet archivableClasses();

    std::size_t itemCount() const;
    std::size_t sectionCount() const { return sections_.size(); }
    std::vector<std::shared_ptr<PRVHistoryItem>> allItems() const;
    std::vector<std::string> allSectionKeys() const;
    std::size_t numberOfItemsInSection(const std::string& key) const;
    std::shared_ptr<PRVHistoryItem> itemAtIndex(std::size_t index, const std::string& key) const;
    // kNotFound when the item's section or UUID is not there, or the item has no section key.
    std::uint64_t indexOfItem(const PRVHistoryItem& item) const;
    std::shared_ptr<PRVHistoryItem> itemWithUUID(const std::string& uuid) const;
    bool containsItemWithSearchDate(platform::Date date, const std::string& key) const;
    bool containsItemWithItemId(const std::string& itemId, const std::string& key) const;

    void addItem(const std::shared_ptr<PRVHistoryItem>& item);
    void updateItem(const std::shared_ptr<PRVHistoryItem>& item);
    void deleteItem(const std::shared_ptr<PRVHistoryItem>& item);
    void deleteAllItemsInSectionWithKey(const std::string& key);
    bool mergeItems(const PRVHistoryItems& other);
    bool applyDeletedItemListToItems();
    void mergeDeletedItemsList(const VQDDeletedItemsList* list) { deletedItemsList_->mergeDeletedItemsList(list); }

    std::shared_ptr<PRVHistoryItems> copy() const;

    platform::Date createdDate() const { return createdDate_; }
    platform::Date updatedDate() const { return updatedDate_; }
    std::optional<platform::Date> lastMergeDate() const { return lastMergeDate_; }
    std::uint32_t formatRevision() const { return formatRevision_; }
    std::uint64_t insertRule() const { return insertRule_; }
    void setInsertRule(std::uint64_t rule) { insertRule_ = rule; }
    const VQDDeletedItemsList& deletedItemsList() const { return *deletedItemsList_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    void post(const char* name, const std::shared_ptr<PRVHistoryItem>& item);

    std::map<std::string, Section> sections_;
    platform::Date createdDate_;
    platform::Date updatedDate_;
    std::optional<platform::Date> lastMergeDate_;
    std::uint32_t formatRevision_ = 0;
    std::shared_ptr<VQDDeletedItemsList> deletedItemsList_;
    std::uint64_t insertRule_ = kNotFound;
};
