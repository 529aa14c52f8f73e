#pragma once

#include "platform/foundation/Archivable.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

// The identifiers of items deleted from a format-2 collection, so that merged copies do not
// bring them back.
class VQDDeletedItemsList : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQDDeletedItemsList";
    // The name older files give the class; read as this one.
    static constexpr const char* kPersistentClassName = "VQDPersistentDeletedItemsList";

    bool containsID(const std::string& uuid) const { return deletedItems_.count(uuid) > 0; }
    void addID(const std::string& uuid);
    const std::set<std::string>& setOfIDs() const { return deletedItems_; }
    void mergeDeletedItemsList(const VQDDeletedItemsList* other);
    std::size_t count() const { return deletedItems_.size(); }
    bool changed() const { return changed_; }
    bool operator==(const VQDDeletedItemsList& other) const { return deletedItems_ == other.deletedItems_; }

    // Archived under the root key "data"; a failed write is not reported.
    void writeToURL(const std::filesystem::path& url) const;
    // None for a missing or unreadable file, or one holding anything but a list.
    static std::shared_ptr<VQDDeletedItemsList> deletedItemsListFromURL(const std::filesystem::path& url);

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::set<std::string> deletedItems_;
    bool changed_ = false;
};
