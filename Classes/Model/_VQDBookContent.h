/*
 * Declares typed access to a stored book entry: what item it refers to, its sync details and the
 * book it belongs to. Most attributes are optionals that tell "not set" from a real value; the
 * variants ending in "Value" fold that case into 0 or false. Use the optional form wherever the
 * difference matters.
 */
#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQDBook;
class VQDBookContent;

// Generated properties of the entity "BookContentEntity".
class _VQDBookContent : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "BookContentEntity";
    static std::string entityName() { return kEntityName; }
    static std::shared_ptr<VQDBookContent> insertInManagedObjectContext(platform::ManagedObjectContext& context);
    static std::shared_ptr<const platform::EntityDescription>
    entityInManagedObjectContext(const platform::ManagedObjectContext& context);

    std::optional<platform::Date> bookcontentCreatedDate();
    void setBookcontentCreatedDate(std::optional<platform::Date> value);
    std::optional<std::string> itemID();
    void setItemID(const std::optional<std::string>& value);
    std::optional<std::int32_t> itemType();
    // The only virtual setter here; writes that go around it with setValueForKey() also go around
    // an override.
    virtual void setItemType(std::optional<std::int32_t> value);
    // An unset type and a stored 0 both give 0.
    std::int32_t itemTypeValue() { return itemType().value_or(0); }
    // Goes through the virtual setter, so an override sees this write too. A plain integer cannot
    // clear the attribute; pass an empty optional to setItemType() for that.
    void setItemTypeValue(std::int32_t value) { setItemType(value); }
    std::optional<std::int32_t> itemTypeDisplayOrder();
    void setItemTypeDisplayOrder(std::optional<std::int32_t> value);
    std::int32_t itemTypeDisplayOrderValue() { return itemTypeDisplayOrder().value_or(0); }
    std::optional<std::string> syncAppNumber();
    void setSyncAppNumber(const std::optional<std::string>& value);
    std::optional<std::string> syncAppVersion();
    void setSyncAppVersion(const std::optional<std::string>& value);
    std::optional<std::int32_t> syncCreatedTimeZone();
    void setSyncCreatedTimeZone(std::optional<std::int32_t> value);
    std::int32_t syncCreatedTimeZoneValue() { return syncCreatedTimeZone().value_or(0); }
    std::optional<std::string> syncDeviceName();
    void setSyncDeviceName(const std::optional<std::string>& value);
    std::optional<std::string> syncID();
    void setSyncID(const std::optional<std::string>& value);
    std::optional<std::string> syncOSVersion();
    void setSyncOSVersion(const std::optional<std::string>& value);
    std::optional<bool> syncOnServer();
    void setSyncOnServer(std::optional<bool> value);
    // False means either stored as false or never set.
    bool syncOnServerValue() { return syncOnServer().value_or(false); }
    void setSyncOnServerValue(bool value) { setSyncOnServer(value); }

    // Returns a shared pointer, so holding the result keeps the book object alive.
    std::shared_ptr<VQDBook> bookcontentBook();
    void setBookcontentBook(const std::shared_ptr<VQDBook>& book);
};
