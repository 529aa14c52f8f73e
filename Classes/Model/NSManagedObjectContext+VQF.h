#pragma once

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The common queries of a context, one call each. Entities and attributes go by name. Except
// for singletonObjectForEntityName, they run on the caller's thread: call them where the
// context may be used. Deletions and insertions are not saved. Fetch failures come back as
// errors; nothing raises.

// A filter: none, a ready predicate (further arguments are not used), or a format in the
// predicate language with its arguments ("itemID == %@", "%K == %@").
class VQFPredicateArgument {
public:
    VQFPredicateArgument() = default;
    VQFPredicateArgument(platform::Predicate predicate) : predicate_(std::move(predicate)) {}
    VQFPredicateArgument(std::string format, platform::Array arguments = {})
        : format_(std::move(format)), arguments_(std::move(arguments)) {}
    VQFPredicateArgument(const char* format, platform::Array arguments = {})
        : format_(std::string(format)), arguments_(std::move(arguments)) {}

    platform::Result<std::optional<platform::Predicate>> resolve() const;

private:
    std::optional<platform::Predicate> predicate_;
    std::optional<std::string> format_;
    platform::Array arguments_;
};

using VQFObjects = std::vector<std::shared_ptr<platform::ManagedObject>>;
// Each distinct value with the number of objects holding it.
using VQFCountedSet = std::vector<std::pair<platform::Value, std::size_t>>;

platform::Result<VQFObjects> fetchObjectsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                                       const VQFPredicateArgument& predicate = {});
platform::Result<VQFObjects>
fetchObjectsForEntityNameAndSortDescriptor(platform::ManagedObjectContext& context, const std::string& entity,
                                           const std::vector<platform::SortDescriptor>& sortDescriptors,
                                           const VQFPredicateArgument& predicate = {});
platform::Result<VQFCountedSet> fetchAttribute(platform::ManagedObjectContext& context, const std::string& attribute,
                                               const std::string& entity, const VQFPredicateArgument& predicate = {});
platform::Result<bool> objectExistsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                                 const VQFPredicateArgument& predicate = {});
// 0 when the count fails.
std::size_t countOfObjectsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                        const VQFPredicateArgument& predicate = {});
platform::Result<std::size_t> deleteObjectsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                                         const VQFPredicateArgument& predicate = {});
// The entity's first object, inserted (unsaved) when there is none. Runs on the context's queue;
// callable from any thread.
platform::Result<std::shared_ptr<platform::ManagedObject>> singletonObjectForEntityName(platform::ManagedObjectContext& context,
                                                                                        const std::string& entity);
// An aggregate ("min:", "max:" ...) of an attribute, typed as the attribute; none when the
// entity lacks the attribute, when nothing matches, or on an error.
std::optional<platform::Value> fetchValueForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                                       const std::string& attribute, const std::string& function,
                                                       const VQFPredicateArgument& predicate = {});

std::string URIStringWithManagedObject(const platform::ManagedObject& object);
// None (and no error) for no text or a text that names no object of this context's stores.
platform::Result<std::shared_ptr<platform::ManagedObject>> existingObjectWithURIString(platform::ManagedObjectContext& context,
                                                                                       const std::optional<std::string>& uri);
