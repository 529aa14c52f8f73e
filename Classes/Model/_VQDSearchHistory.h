/*
 * Gives typed access to one stored search history and to the many queries that belong to it.
 */
#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDQuery;
class VQDSearchHistory;

// Generated properties of the entity "SearchHistoryEntity".
class _VQDSearchHistory : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "SearchHistoryEntity";
    static std::string entityName() { return kEntityName; }
    // Returns the derived type, so callers get the subclass's own methods without casting.
    static std::shared_ptr<VQDSearchHistory> insertInManagedObjectContext(platform::ManagedObjectContext& context);
    static std::shared_ptr<const platform::EntityDescription>
    entityInManagedObjectContext(const platform::ManagedObjectContext& context);

    std::optional<std::string> searchhistoryUUID();
    void setSearchhistoryUUID(const std::optional<std::string>& value);

    // Returned by value: the vector is a snapshot, and queries added later don't appear in one
    // already taken. It is empty when there are no queries.
    std::vector<std::shared_ptr<VQDQuery>> searchhistoryQueries();
    void addSearchhistoryQueriesObject(const std::shared_ptr<VQDQuery>& query);
    void removeSearchhistoryQueriesObject(const std::shared_ptr<VQDQuery>& query);
};
