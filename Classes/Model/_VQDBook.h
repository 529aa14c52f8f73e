/*
 * Declares typed access to a stored book, its identifier and its contents, on top of the generic
 * managed object. Create books through the insert method, so that they belong to a context from
 * the start.
 */
#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations suffice for the pointers below; the casts in the implementation need the
// full classes.
class VQDBook;
class VQDBookContent;

// Generated properties of the entity "BookEntity".
class _VQDBook : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "BookEntity";
    static std::string entityName() { return kEntityName; }
    static std::shared_ptr<VQDBook> insertInManagedObjectContext(platform::ManagedObjectContext& context);
    static std::shared_ptr<const platform::EntityDescription>
    entityInManagedObjectContext(const platform::ManagedObjectContext& context);

    // Not const, as are the other getters here, because reading goes through the managed object.
    std::optional<std::string> bookUUID();
    void setBookUUID(const std::optional<std::string>& value);

    std::vector<std::shared_ptr<VQDBookContent>> bookBookContents();
    void addBookBookContentsObject(const std::shared_ptr<VQDBookContent>& content);
    void removeBookBookContentsObject(const std::shared_ptr<VQDBookContent>& content);
};
