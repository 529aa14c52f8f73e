/*
 * Gives typed access to one stored query record of the entity named in kEntityName. Object
 * properties come as optionals, so an unset property can be told from a stored zero or empty text.
 * The scalar "Value" accessors sit on top of them: each getter folds unset into zero or false, and
 * each setter forwards to the optional setter. Records are created through a context, and a query
 * points to at most one search history, whose class holds the opposite, many-valued side.
 */
#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Forward declarations are enough here because both types appear only inside shared_ptr in
// declarations; including their headers could make the model headers include each other.
class VQDQuery;
class VQDSearchHistory;

// Generated properties of the entity "QueryEntity": object properties (absent when unset),
// scalar "Value" pairs and primitive pairs that bypass change announcements.
class _VQDQuery : public platform::ManagedObject {
public:
    // The entity name differs from the class name, so lookups by name must use this constant.
    static constexpr const char* kEntityName = "QueryEntity";
    static std::string entityName() { return kEntityName; }
    // Takes the context by non-const reference because inserting changes it, while the entity
    // lookup below only reads.
    static std::shared_ptr<VQDQuery> insertInManagedObjectContext(platform::ManagedObjectContext& context);
    static std::shared_ptr<const platform::EntityDescription>
    entityInManagedObjectContext(const platform::ManagedObjectContext& context);

    std::optional<std::string> listSearchID();
    void setListSearchID(const std::optional<std::string>& value);
    std::optional<double> queryLocationLat();
    void setQueryLocationLat(std::optional<double> value);
    // Unset and a stored 0 both come back as 0, which is also a real latitude; call
    // queryLocationLat() where the difference matters.
    double queryLocationLatValue() { return queryLocationLat().value_or(0); }
    // Can't clear the property: passing 0 stores 0. Only the optional setter, given an empty
    // optional, expresses "unset".
    void setQueryLocationLatValue(double value) { setQueryLocationLat(value); }
    std::optional<double> queryLocationLong();
    void setQueryLocationLong(std::optional<double> value);
    double queryLocationLongValue() { return queryLocationLong().value_or(0); }
    void setQueryLocationLongValue(double value) { setQueryLocationLong(value); }
    std::optional<std::string> queryLocationString();
    void setQueryLocationString(const std::optional<std::string>& value);
    std::optional<platform::Date> queryPerformedDate();
    // Virtual, so a subclass can attach work to a change of the date; callers holding a base
    // pointer then reach the override too.
    virtual void setQueryPerformedDate(std::optional<platform::Date> value);
    std::optional<platform::Date> queryPerformedDateDisplayGroup();
    void setQueryPerformedDateDisplayGroup(std::optional<platform::Date> value);
    std::optional<float> queryPrebufferDuration();
    void setQueryPrebufferDuration(std::optional<float> value);
    float queryPrebufferDurationValue() { return queryPrebufferDuration().value_or(0); }
    void setQueryPrebufferDurationValue(float value) { setQueryPrebufferDuration(value); }
    std::optional<std::string> querySearchToken();
    void setQuerySearchToken(const std::optional<std::string>& value);
    std::optional<std::int32_t> queryType();
    virtual void setQueryType(std::optional<std::int32_t> value);
    std::int32_t queryTypeValue() { return queryType().value_or(0); }
    // Goes through the virtual setQueryType, so a subclass override also runs for scalar writes.
    // With value 2, that override receives an optional holding 2.
    void setQueryTypeValue(std::int32_t value) { setQueryType(value); }
    std::int32_t primitiveQueryTypeValue();
    void setPrimitiveQueryTypeValue(std::int32_t value);
    std::optional<std::string> syncAppNumber();
    void setSyncAppNumber(const std::optional<std::string>& value);
    std::optional<std::string> syncAppVersion();
    void setSyncAppVersion(const std::optional<std::string>& value);
    std::optional<std::int32_t> syncCreatedTimeZone();
    void setSyncCreatedTimeZone(std::optional<std::int32_t> value);
    std::int32_t syncCreatedTimeZoneValue() { return syncCreatedTimeZone().value_or(0); }
    void setSyncCreatedTimeZoneValue(std::int32_t value) { setSyncCreatedTimeZone(value); }
    std::optional<std::string> syncDeviceName();
    void setSyncDeviceName(const std::optional<std::string>& value);
    std::optional<std::string> syncID();
    void setSyncID(const std::optional<std::string>& value);
    std::optional<std::string> syncOSVersion();
    void setSyncOSVersion(const std::optional<std::string>& value);
    std::optional<bool> syncOnServer();
    void setSyncOnServer(std::optional<bool> value);
    // An unset flag reads as false, the same as one stored as false.
    bool syncOnServerValue() { return syncOnServer().value_or(false); }
    void setSyncOnServerValue(bool value) { setSyncOnServer(value); }

    // A single pointer, as this is the to-one side; VQDSearchHistory returns its queries as a
    // vector.
    std::shared_ptr<VQDSearchHistory> querySearchHistory();
    void setQuerySearchHistory(const std::shared_ptr<VQDSearchHistory>& history);
};
