/*
 * Turns each reporting method into an operation name plus a list of values and appends it to one
 * bounded queue, where calls() and appKey() read it back. Most methods go through record(), which
 * wraps a finished call for keep(); a tag with deferred attributes goes to keep() directly and
 * gets its arguments from made() at read time. The queue and the app key share mutex_, so writers
 * and readers may be on different threads.
 */
#include "platform/system/InAppAnalyticsService.h"

#include "platform/foundation/SharedInstance.h"

namespace platform {

std::shared_ptr<InAppAnalyticsService> InAppAnalyticsService::shared() { return SharedInstance<InAppAnalyticsService>::get(); }

void InAppAnalyticsService::resetForTesting() { SharedInstance<InAppAnalyticsService>::reset(); }

void InAppAnalyticsService::record(std::string operation, std::vector<Value> arguments) {
    keep({{std::move(operation), std::move(arguments)}, {}, {}, std::nullopt});
}

// Appends one call and, once 1000 are held, removes the oldest first, so call 1001 pushes out call
// 1 and the size stays at 1000.
void InAppAnalyticsService::keep(Kept kept) {
    // Declared before the lock so that it is destroyed after the unlock. The oldest call may hold
    // the last reference to a deferred source, whose destructor then runs without mutex_ held.
    Kept dropped;
    std::lock_guard lock(mutex_);
    if (calls_.size() == kKeptCalls) {
        dropped = std::move(calls_.front()); // let go of after the lock
        calls_.pop_front();
    }
    calls_.push_back(std::move(kept));
}

// Gives the readable form of a kept call. A null make marks a call whose arguments are already
// complete; otherwise name, built dictionary and value increase are put together in the order the
// immediate tagEvent() uses, so a reader cannot tell the two apart.
InAppAnalyticsService::Call InAppAnalyticsService::made(const Kept& kept) {
    if (!kept.attributes.make) return kept.call;
    Call call{kept.call.operation, {}};
    call.arguments.reserve(3);
    call.arguments.emplace_back(kept.tagName);
    call.arguments.emplace_back(kept.attributes.make(kept.attributes.source.get()));
    call.arguments.emplace_back(kept.customerValueIncrease ? Value(*kept.customerValueIncrease) : Value());
    return call;
}

void InAppAnalyticsService::integrate(const std::string& appKey) {
    {
        // The lock has its own block because record() takes the same non-recursive mutex through
        // keep(); holding it across that call would deadlock.
        std::lock_guard lock(mutex_);
        appKey_ = appKey;
    }
    record("integrate", {appKey});
}

void InAppAnalyticsService::setCustomerId(const std::string& customerId) { record("setCustomerId", {customerId}); }

void InAppAnalyticsService::setCustomerEmail(const std::optional<std::string>& email) {
    // A missing email still gives one argument, a default Value, so clearing the address is
    // recorded too.
    record("setCustomerEmail", {email ? Value(*email) : Value()});
}

void InAppAnalyticsService::setInAppMessageDismissButtonImageName(const std::string& imageName) {
    // The recorded operation has no "Name" at its end, unlike the method; calls(operation) has to
    // be asked for this shorter text.
    record("setInAppMessageDismissButtonImage", {imageName});
}

void InAppAnalyticsService::openSession() { record("openSession"); }
void InAppAnalyticsService::closeSession() { record("closeSession"); }
void InAppAnalyticsService::upload() { record("upload"); }
void InAppAnalyticsService::dismissCurrentInAppMessage() { record("dismissCurrentInAppMessage"); }

void InAppAnalyticsService::triggerInAppMessage(const std::string& triggerName) { record("triggerInAppMessage", {triggerName}); }

void InAppAnalyticsService::setPushToken(const Data& deviceToken) { record("setPushToken", {deviceToken}); }

void InAppAnalyticsService::handlePushNotificationOpened(const Dictionary& userInfo) {
    record("handlePushNotificationOpened", {userInfo});
}

void InAppAnalyticsService::handleTestModeURL(const std::string& url) { record("handleTestModeURL", {url}); }

// Called for most events the application logs: the attributes move in rather than being copied.
void InAppAnalyticsService::tagEvent(const std::string& name, std::optional<Dictionary> attributes,
                                     std::optional<std::int64_t> customerValueIncrease) {
    // Filled step by step because a braced list would copy its elements. There are three arguments
    // whatever the caller left out: tagEvent("open", nullopt, 5) gives "open", a default Value and
    // 5.
    std::vector<Value> arguments;
    arguments.reserve(3);
    arguments.emplace_back(name);
    arguments.emplace_back(attributes ? Value(std::move(*attributes)) : Value());
    arguments.emplace_back(customerValueIncrease ? Value(*customerValueIncrease) : Value());
    record("tagEvent", std::move(arguments));
}

void InAppAnalyticsService::tagEvent(const std::string& name, DeferredAttributes attributes,
                                     std::optional<std::int64_t> customerValueIncrease) {
    // Without a builder there is nothing to defer. The call takes the immediate path, as made()
    // would otherwise return it with an empty argument list.
    if (!attributes.make) {
        tagEvent(name, std::nullopt, customerValueIncrease);
        return;
    }
    keep({{"tagEvent", {}}, name, std::move(attributes), customerValueIncrease});
}

void InAppAnalyticsService::tagScreen(const std::string& name) { record("tagScreen", {name}); }

void InAppAnalyticsService::setValueForProfileAttribute(const Value& value, const std::string& attribute) {
    record("setValueForProfileAttribute", {value, attribute});
}

void InAppAnalyticsService::incrementValueBy(std::int64_t amount, const std::string& attribute) {
    record("incrementValueBy", {amount, attribute});
}

void InAppAnalyticsService::decrementValueBy(std::int64_t amount, const std::string& attribute) {
    // The amount is kept with the sign it came with: decreasing by 5 records 5, and only the
    // operation name tells it from an increment.
    record("decrementValueBy", {amount, attribute});
}

void InAppAnalyticsService::deleteProfileAttribute(const std::string& attribute) {
    record("deleteProfileAttribute", {attribute});
}

void InAppAnalyticsService::setValueForCustomDimension(const std::string& value, int dimension) {
    record("setValueForCustomDimension", {value, dimension});
}

std::vector<InAppAnalyticsService::Call> InAppAnalyticsService::calls() const {
    std::lock_guard lock(mutex_);
    std::vector<Call> made;
    made.reserve(calls_.size());
    // A deferred make runs here with mutex_ held, so it must not call back into this service. It
    // runs again on each read, as the result is not stored.
    for (const auto& kept : calls_) made.push_back(InAppAnalyticsService::made(kept));
    return made;
}

std::vector<InAppAnalyticsService::Call> InAppAnalyticsService::calls(const std::string& operation) const {
    std::vector<Call> found;
    // Filters a snapshot, so moving out of it leaves the queue untouched. The snapshot covers all
    // operations, which means deferred attributes are built even for calls that are then left out.
    for (auto& call : calls())
        if (call.operation == operation) found.push_back(std::move(call));
    return found;
}

std::optional<std::string> InAppAnalyticsService::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

} // namespace platform
