/*
 * Implements the search history record by reading and writing named keys on the managed object.
 * Text passes through the optional conversion helpers, and the related queries through the
 * relationship calls of the base class. The key strings must match the data model, as the compiler
 * can't check them.
 */
#include "Classes/Model/_VQDSearchHistory.h"

#include "Classes/Model/VQDObjectValues.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"

std::shared_ptr<VQDSearchHistory> _VQDSearchHistory::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    // The cast gives null when the inserted object isn't a VQDSearchHistory, so callers need to
    // check the result.
    return std::dynamic_pointer_cast<VQDSearchHistory>(context.insertNewObjectForEntityForName(kEntityName));
}

std::shared_ptr<const platform::EntityDescription>
_VQDSearchHistory::entityInManagedObjectContext(const platform::ManagedObjectContext& context) {
    const auto& coordinator = context.persistentStoreCoordinator();
    // A context without a coordinator has no model to ask, so the answer is null rather than a
    // dereference of nothing.
    return coordinator ? coordinator->managedObjectModel()->entityNamed(kEntityName) : nullptr;
}

std::optional<std::string> _VQDSearchHistory::searchhistoryUUID() { return optionalString(valueForKey("searchhistoryUUID")); }
void _VQDSearchHistory::setSearchhistoryUUID(const std::optional<std::string>& value) {
    setValueForKey(storedValue(value), "searchhistoryUUID");
}

std::vector<std::shared_ptr<VQDQuery>> _VQDSearchHistory::searchhistoryQueries() {
    // Builds a fresh vector on each call; adding to or erasing from it leaves the stored
    // relationship alone. Use the add and remove methods for that. Objects that aren't VQDQuery
    // are left out.
    std::vector<std::shared_ptr<VQDQuery>> out;
    for (const auto& object : objectsForKey("searchhistoryQueries"))
        if (auto query = std::dynamic_pointer_cast<VQDQuery>(object)) out.push_back(std::move(query));
    return out;
}

void _VQDSearchHistory::addSearchhistoryQueriesObject(const std::shared_ptr<VQDQuery>& query) {
    addObjectForKey(query, "searchhistoryQueries");
}

void _VQDSearchHistory::removeSearchhistoryQueriesObject(const std::shared_ptr<VQDQuery>& query) {
    removeObjectForKey(query, "searchhistoryQueries");
}
