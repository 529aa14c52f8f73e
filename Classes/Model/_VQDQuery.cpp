/*
 * Gives typed access to one stored search: where and when it was made, its type and token, its
 * sync details and the history it belongs to. Getters read a value by key and convert it to an
 * optional; setters convert back and write under the same key. The query type has a second,
 * primitive path beside the ordinary one. No accessor updates another attribute, so values that
 * belong together must be set together by the caller.
 */
#include "Classes/Model/_VQDQuery.h"

#include "Classes/Model/VQDObjectValues.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"

using platform::Value;

std::shared_ptr<VQDQuery> _VQDQuery::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    // Null if the object the context creates for the entity is not a VQDQuery.
    return std::dynamic_pointer_cast<VQDQuery>(context.insertNewObjectForEntityForName(kEntityName));
}

std::shared_ptr<const platform::EntityDescription>
_VQDQuery::entityInManagedObjectContext(const platform::ManagedObjectContext& context) {
    const auto& coordinator = context.persistentStoreCoordinator();
    // Without a store coordinator there is no model to ask, and the result is null.
    return coordinator ? coordinator->managedObjectModel()->entityNamed(kEntityName) : nullptr;
}

std::optional<std::string> _VQDQuery::listSearchID() { return optionalString(valueForKey("listSearchID")); }
void _VQDQuery::setListSearchID(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "listSearchID"); }
// Latitude and longitude are separate attributes, each of which may be unset. Check both before
// using them as a position, and do not replace a missing one with 0, which is a valid coordinate.
std::optional<double> _VQDQuery::queryLocationLat() { return optionalNumber<double>(valueForKey("queryLocationLat")); }
void _VQDQuery::setQueryLocationLat(std::optional<double> v) { setValueForKey(storedValue(v), "queryLocationLat"); }
std::optional<double> _VQDQuery::queryLocationLong() { return optionalNumber<double>(valueForKey("queryLocationLong")); }
void _VQDQuery::setQueryLocationLong(std::optional<double> v) { setValueForKey(storedValue(v), "queryLocationLong"); }
std::optional<std::string> _VQDQuery::queryLocationString() { return optionalString(valueForKey("queryLocationString")); }
// Stored text of its own; it is not derived from the coordinates and does not follow when they
// change.
void _VQDQuery::setQueryLocationString(const std::optional<std::string>& v) {
    setValueForKey(storedValue(v), "queryLocationString");
}
std::optional<platform::Date> _VQDQuery::queryPerformedDate() { return optionalDate(valueForKey("queryPerformedDate")); }
void _VQDQuery::setQueryPerformedDate(std::optional<platform::Date> v) { setValueForKey(storedValue(v), "queryPerformedDate"); }
std::optional<platform::Date> _VQDQuery::queryPerformedDateDisplayGroup() {
    return optionalDate(valueForKey("queryPerformedDateDisplayGroup"));
}
// Not computed from queryPerformedDate. Code that moves a query to another date must set this one
// as well if the two are to agree.
void _VQDQuery::setQueryPerformedDateDisplayGroup(std::optional<platform::Date> v) {
    setValueForKey(storedValue(v), "queryPerformedDateDisplayGroup");
}
// Single precision, unlike the coordinates: about seven significant digits survive, so compare
// with a tolerance and not with a double literal.
std::optional<float> _VQDQuery::queryPrebufferDuration() { return optionalNumber<float>(valueForKey("queryPrebufferDuration")); }
void _VQDQuery::setQueryPrebufferDuration(std::optional<float> v) { setValueForKey(storedValue(v), "queryPrebufferDuration"); }
std::optional<std::string> _VQDQuery::querySearchToken() { return optionalString(valueForKey("querySearchToken")); }
void _VQDQuery::setQuerySearchToken(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "querySearchToken"); }
std::optional<std::int32_t> _VQDQuery::queryType() { return optionalNumber<std::int32_t>(valueForKey("queryType")); }
void _VQDQuery::setQueryType(std::optional<std::int32_t> v) { setValueForKey(storedValue(v), "queryType"); }
// Reads the same key as queryType() but through the primitive accessor, and folds a missing value
// into 0. A result of 0 therefore does not prove that a type was stored; queryType() keeps the two
// cases apart.
std::int32_t _VQDQuery::primitiveQueryTypeValue() {
    return optionalNumber<std::int32_t>(primitiveValueForKey("queryType")).value_or(0);
}
// Always stores a number, so it cannot clear the type. It also bypasses setQueryType(), and code
// placed there would not run for this write.
void _VQDQuery::setPrimitiveQueryTypeValue(std::int32_t v) { setPrimitiveValueForKey(Value(v), "queryType"); }
std::optional<std::string> _VQDQuery::syncAppNumber() { return optionalString(valueForKey("syncAppNumber")); }
void _VQDQuery::setSyncAppNumber(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncAppNumber"); }
std::optional<std::string> _VQDQuery::syncAppVersion() { return optionalString(valueForKey("syncAppVersion")); }
void _VQDQuery::setSyncAppVersion(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncAppVersion"); }
std::optional<std::int32_t> _VQDQuery::syncCreatedTimeZone() {
    return optionalNumber<std::int32_t>(valueForKey("syncCreatedTimeZone"));
}
void _VQDQuery::setSyncCreatedTimeZone(std::optional<std::int32_t> v) { setValueForKey(storedValue(v), "syncCreatedTimeZone"); }
std::optional<std::string> _VQDQuery::syncDeviceName() { return optionalString(valueForKey("syncDeviceName")); }
void _VQDQuery::setSyncDeviceName(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncDeviceName"); }
std::optional<std::string> _VQDQuery::syncID() { return optionalString(valueForKey("syncID")); }
void _VQDQuery::setSyncID(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncID"); }
std::optional<std::string> _VQDQuery::syncOSVersion() { return optionalString(valueForKey("syncOSVersion")); }
void _VQDQuery::setSyncOSVersion(const std::optional<std::string>& v) { setValueForKey(storedValue(v), "syncOSVersion"); }
std::optional<bool> _VQDQuery::syncOnServer() {
    const Value v = valueForKey("syncOnServer");
    // None when the stored value is not a number, so a query whose flag was never set differs from
    // one stored as false. Callers must choose how to treat that third state.
    return v.isNumber() ? std::optional<bool>(v.boolValue()) : std::nullopt;
}
void _VQDQuery::setSyncOnServer(std::optional<bool> v) { setValueForKey(storedValue(v), "syncOnServer"); }

std::shared_ptr<VQDSearchHistory> _VQDQuery::querySearchHistory() {
    // The cast gives null for a query without a history as well as for an object of another class,
    // so check the result before use.
    return std::dynamic_pointer_cast<VQDSearchHistory>(objectForKey("querySearchHistory"));
}
void _VQDQuery::setQuerySearchHistory(const std::shared_ptr<VQDSearchHistory>& history) {
    // A relationship, not an attribute: the object itself is passed on, without storedValue().
    setObjectForKey(history, "querySearchHistory");
}
