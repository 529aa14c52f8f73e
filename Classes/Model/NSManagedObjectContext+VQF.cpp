/*
 * Wraps common fetches, counts, inserts and deletes on a managed object context. Queries that take
 * a filter build their FetchRequest through the local request helper, which resolves the
 * VQFPredicateArgument, then adjust it and hand it to the context. A format that does not parse
 * therefore fails before any fetch runs. Functions returning a Result pass the error on, while the
 * count and the aggregate fold it into 0 or an empty value.
 */
#include "Classes/Model/NSManagedObjectContext+VQF.h"

using platform::FetchRequest;
using platform::Result;

platform::Result<std::optional<platform::Predicate>> VQFPredicateArgument::resolve() const {
    // A ready predicate wins over a format. With neither, the result is a success holding no
    // predicate, which is different from a parse error.
    if (predicate_) return predicate_;
    if (!format_) return std::optional<platform::Predicate>();
    auto parsed = platform::Predicate::predicateWithFormat(*format_, arguments_);
    if (!parsed) return parsed.error();
    return std::optional<platform::Predicate>(*parsed);
}

namespace {

Result<FetchRequest> request(const std::string& entity, const VQFPredicateArgument& predicate) {
    FetchRequest fetch(entity);
    auto resolved = predicate.resolve();
    if (!resolved) return resolved.error();
    fetch.predicate = *resolved;
    return fetch;
}

} // namespace

Result<VQFObjects> fetchObjectsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                             const VQFPredicateArgument& predicate) {
    return fetchObjectsForEntityNameAndSortDescriptor(context, entity, {}, predicate);
}

Result<VQFObjects> fetchObjectsForEntityNameAndSortDescriptor(platform::ManagedObjectContext& context, const std::string& entity,
                                                              const std::vector<platform::SortDescriptor>& sortDescriptors,
                                                              const VQFPredicateArgument& predicate) {
    auto fetch = request(entity, predicate);
    if (!fetch) return fetch.error();
    fetch->sortDescriptors = sortDescriptors;
    return context.executeFetchRequest(*fetch);
}

Result<VQFCountedSet> fetchAttribute(platform::ManagedObjectContext& context, const std::string& attribute,
                                     const std::string& entity, const VQFPredicateArgument& predicate) {
    auto fetch = request(entity, predicate);
    if (!fetch) return fetch.error();
    fetch->resultType = FetchRequest::ResultType::Dictionary;
    fetch->propertiesToFetch = {attribute};
    auto rows = context.executeDictionaryFetchRequest(*fetch);
    if (!rows) return rows.error();
    // The linear search needs only equality between values and keeps them in order of first
    // appearance: rows A, B, A give (A, 2), (B, 1). The cost grows with rows times distinct
    // values.
    VQFCountedSet counted;
    for (const auto& row : *rows) {
        auto found = row.find(attribute);
        // Rows without the attribute are not counted, so the counts can add up to less than the
        // number of rows.
        if (found == row.end()) continue;
        auto same = std::find_if(counted.begin(), counted.end(), [&](const auto& entry) { return entry.first == found->second; });
        if (same != counted.end())
            ++same->second;
        else
            counted.emplace_back(found->second, 1);
    }
    return counted;
}

Result<bool> objectExistsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                       const VQFPredicateArgument& predicate) {
    auto fetch = request(entity, predicate);
    if (!fetch) return fetch.error();
    // One hit settles the question, so no further objects are fetched.
    fetch->fetchLimit = 1;
    auto objects = context.executeFetchRequest(*fetch);
    if (!objects) return objects.error();
    return !objects->empty();
}

std::size_t countOfObjectsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                        const VQFPredicateArgument& predicate) {
    auto fetch = request(entity, predicate);
    // A format that does not parse also gives 0, so 0 does not prove that nothing matches.
    if (!fetch) return 0;
    auto count = context.countForFetchRequest(*fetch);
    return count ? *count : 0;
}

Result<std::size_t> deleteObjectsForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                               const VQFPredicateArgument& predicate) {
    auto fetch = request(entity, predicate);
    if (!fetch) return fetch.error();
    // The objects are only passed to deleteObject, so their property values are not needed.
    fetch->includesPropertyValues = false;
    auto objects = context.executeFetchRequest(*fetch);
    if (!objects) return objects.error();
    for (const auto& object : *objects) context.deleteObject(object);
    return objects->size();
}

Result<std::shared_ptr<platform::ManagedObject>> singletonObjectForEntityName(platform::ManagedObjectContext& context,
                                                                              const std::string& entity) {
    FetchRequest fetch(entity);
    // No sort order is given, so with several objects of the entity it is not defined which one is
    // returned.
    fetch.fetchLimit = 1;
    // Filled inside the block; performAndWait returns only after the block has run, so the
    // captured reference stays valid and found holds a value afterwards.
    std::optional<Result<VQFObjects>> found;
    context.performAndWait([&] { found = context.executeFetchRequest(fetch); });
    // The optional is known to be set; this tests the Result inside it.
    if (!*found) return found->error();
    if (!(*found)->empty()) return (*found)->front();
    std::shared_ptr<platform::ManagedObject> inserted;
    context.performAndWait([&] { inserted = context.insertNewObjectForEntityForName(entity); });
    if (!inserted) return platform::Error(platform::NSCocoaErrorDomain, platform::NSCoreDataError, "No entity named " + entity);
    return inserted;
}

std::optional<platform::Value> fetchValueForEntityName(platform::ManagedObjectContext& context, const std::string& entity,
                                                       const std::string& attribute, const std::string& function,
                                                       const VQFPredicateArgument& predicate) {
    // The model supplies the attribute's type, which the aggregate's description needs; an unknown
    // entity or attribute ends here without a fetch.
    const auto& coordinator = context.persistentStoreCoordinator();
    auto description = coordinator ? coordinator->managedObjectModel()->entityNamed(entity) : nullptr;
    const platform::AttributeDescription* attributeDescription = description ? description->attributeNamed(attribute) : nullptr;
    if (!attributeDescription) return std::nullopt;
    auto fetch = request(entity, predicate);
    if (!fetch) return std::nullopt;
    fetch->resultType = FetchRequest::ResultType::Dictionary;
    // The result carries the attribute's own name, which is the key looked up in the row below.
    fetch->propertiesToFetch = {platform::ExpressionDescription{attribute, function, attribute, attributeDescription->type}};
    auto rows = context.executeDictionaryFetchRequest(*fetch);
    if (!rows || rows->empty()) return std::nullopt;
    auto value = rows->back().find(attribute);
    if (value == rows->back().end()) return std::nullopt;
    return value->second;
}

std::string URIStringWithManagedObject(const platform::ManagedObject& object) { return object.objectID().URIRepresentation(); }

// Reverses URIStringWithManagedObject. A null pointer covers text that leads to no ID, while an
// error can only come from the final lookup by ID.
Result<std::shared_ptr<platform::ManagedObject>> existingObjectWithURIString(platform::ManagedObjectContext& context,
                                                                             const std::optional<std::string>& uri) {
    const auto& coordinator = context.persistentStoreCoordinator();
    if (!uri || !coordinator) return std::shared_ptr<platform::ManagedObject>();
    auto id = coordinator->managedObjectIDForURIRepresentation(*uri);
    if (!id) return std::shared_ptr<platform::ManagedObject>();
    return context.existingObjectWithID(*id);
}
