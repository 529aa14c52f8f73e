/*
 * Turns the attribute and relationship of a stored book into typed accessors over string keys.
 * Nothing is cached in the object: each getter asks the managed object again and each setter
 * writes straight through. The key strings must match the names in the managed object model.
 */
#include "Classes/Model/_VQDBook.h"

#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDObjectValues.h"

std::shared_ptr<VQDBook> _VQDBook::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    // Null when the context creates an object of a class other than VQDBook.
    return std::dynamic_pointer_cast<VQDBook>(context.insertNewObjectForEntityForName(kEntityName));
}

std::shared_ptr<const platform::EntityDescription>
_VQDBook::entityInManagedObjectContext(const platform::ManagedObjectContext& context) {
    const auto& coordinator = context.persistentStoreCoordinator();
    // Null too for a context that has no store coordinator.
    return coordinator ? coordinator->managedObjectModel()->entityNamed(kEntityName) : nullptr;
}

std::optional<std::string> _VQDBook::bookUUID() { return optionalString(valueForKey("bookUUID")); }
void _VQDBook::setBookUUID(const std::optional<std::string>& value) { setValueForKey(storedValue(value), "bookUUID"); }

std::vector<std::shared_ptr<VQDBookContent>> _VQDBook::bookBookContents() {
    std::vector<std::shared_ptr<VQDBookContent>> out;
    for (const auto& object : objectsForKey("bookBookContents"))
        if (auto content = std::dynamic_pointer_cast<VQDBookContent>(object)) out.push_back(std::move(content));
    return out;
}

void _VQDBook::addBookBookContentsObject(const std::shared_ptr<VQDBookContent>& content) {
    addObjectForKey(content, "bookBookContents");
}

void _VQDBook::removeBookBookContentsObject(const std::shared_ptr<VQDBookContent>& content) {
    removeObjectForKey(content, "bookBookContents");
}
