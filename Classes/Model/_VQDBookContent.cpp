/*
 * Maps typed properties of one book entry to values held under string keys by the managed object.
 * Attributes pass through conversion helpers in both directions, so an absent value comes out as
 * an empty optional; the link to the book goes through the object accessors instead. Each getter
 * and its setter must use the same key, which must also exist in the model.
 */
#include "Classes/Model/_VQDBookContent.h"

#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDObjectValues.h"

std::shared_ptr<VQDBookContent> _VQDBookContent::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    // The context makes the object from the entity name; the cast gives null if its class is not
    // VQDBookContent.
    return std::dynamic_pointer_cast<VQDBookContent>(context.insertNewObjectForEntityForName(kEntityName));
}

std::shared_ptr<const platform::EntityDescription>
_VQDBookContent::entityInManagedObjectContext(const platform::ManagedObjectContext& context) {
    // The model is reached through the store coordinator, so a context without one gives null
    // instead of an entity.
    const auto& coordinator = context.persistentStoreCoordinator();
    return coordinator ? coordinator->managedObjectModel()->entityNamed(kEntityName) : nullptr;
}

std::optional<platform::Date> _VQDBookContent::bookcontentCreatedDate() {
    return optionalDate(valueForKey("bookcontentCreatedDate"));
}
void _VQDBookContent::setBookcontentCreatedDate(std::optional<platform::Date> v) {
    setValueForKey(storedValue(v), "bookcontentCreatedDate");
}
std::optional<std::string> _VQDBookContent::itemID() { return optionalString(valueForKey("itemID")); }
void _VQDBookContent::setItemID(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "itemID"); }
std::optional<std::int32_t> _VQDBookContent::itemType() { return optionalNumber<std::int32_t>(valueForKey("itemType")); }
// Declared virtual in the header: a subclass can add work to a type change, and setItemTypeValue()
// then runs it as well.
void _VQDBookContent::setItemType(std::optional<std::int32_t> v) { setValueForKey(storedValue(v), "itemType"); }
std::optional<std::int32_t> _VQDBookContent::itemTypeDisplayOrder() {
    return optionalNumber<std::int32_t>(valueForKey("itemTypeDisplayOrder"));
}
// Independent of the item type: setting one of the two here does not update the other.
void _VQDBookContent::setItemTypeDisplayOrder(std::optional<std::int32_t> v) {
    setValueForKey(storedValue(v), "itemTypeDisplayOrder");
}
std::optional<std::string> _VQDBookContent::syncAppNumber() { return optionalString(valueForKey("syncAppNumber")); }
void _VQDBookContent::setSyncAppNumber(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncAppNumber"); }
std::optional<std::string> _VQDBookContent::syncAppVersion() { return optionalString(valueForKey("syncAppVersion")); }
void _VQDBookContent::setSyncAppVersion(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncAppVersion"); }
std::optional<std::int32_t> _VQDBookContent::syncCreatedTimeZone() {
    return optionalNumber<std::int32_t>(valueForKey("syncCreatedTimeZone"));
}
void _VQDBookContent::setSyncCreatedTimeZone(std::optional<std::int32_t> v) {
    setValueForKey(storedValue(v), "syncCreatedTimeZone");
}
std::optional<std::string> _VQDBookContent::syncDeviceName() { return optionalString(valueForKey("syncDeviceName")); }
void _VQDBookContent::setSyncDeviceName(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncDeviceName"); }
std::optional<std::string> _VQDBookContent::syncID() { return optionalString(valueForKey("syncID")); }
void _VQDBookContent::setSyncID(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncID"); }
std::optional<std::string> _VQDBookContent::syncOSVersion() { return optionalString(valueForKey("syncOSVersion")); }
void _VQDBookContent::setSyncOSVersion(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncOSVersion"); }
std::optional<bool> _VQDBookContent::syncOnServer() {
    const platform::Value v = valueForKey("syncOnServer");
    // Tested by hand so that three states stay apart: a stored true, a stored false, and none for
    // anything that is not a number. Calling boolValue() without the test would lose the third
    // state.
    return v.isNumber() ? std::optional<bool>(v.boolValue()) : std::nullopt;
}
void _VQDBookContent::setSyncOnServer(std::optional<bool> v) { setValueForKey(storedValue(v), "syncOnServer"); }

std::shared_ptr<VQDBook> _VQDBookContent::bookcontentBook() {
    // Null when no book is linked, and also when the linked object is not a VQDBook.
    return std::dynamic_pointer_cast<VQDBook>(objectForKey("bookcontentBook"));
}
// Takes a pointer to a managed object, so it uses setObjectForKey() and skips the value conversion
// of the attributes.
void _VQDBookContent::setBookcontentBook(const std::shared_ptr<VQDBook>& book) { setObjectForKey(book, "bookcontentBook"); }
