#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the in-app messaging and analytics service the application reports to. It keeps
// the latest calls, in order, for tests and the command line; nothing leaves the process.
class InAppAnalyticsService {
public:
    // Most logged UI events reach the service: a long run keeps only this many calls.
    static constexpr std::size_t kKeptCalls = 1000;

    struct Call {
        std::string operation;
        std::vector<Value> arguments;
        bool operator==(const Call&) const = default;
    };

    // Attributes a caller keeps unchanged: `make` builds their dictionary from `source` only when
    // the call is read, so a tag costs no copy of them.
    struct DeferredAttributes {
        std::shared_ptr<const void> source;
        Dictionary (*make)(const void* source) = nullptr;
    };

    static std::shared_ptr<InAppAnalyticsService> shared();
    static void resetForTesting();

    void integrate(const std::string& appKey);
    void setCustomerId(const std::string& customerId);
    void setCustomerEmail(const std::optional<std::string>& email);
    void setInAppMessageDismissButtonImageName(const std::string& imageName);
    void openSession();
    void closeSession();
    void upload();
    void dismissCurrentInAppMessage();
    void triggerInAppMessage(const std::string& triggerName);
    void setPushToken(const Data& deviceToken);
    void handlePushNotificationOpened(const Dictionary& userInfo);
    void handleTestModeURL(const std::string& url);
    void tagEvent(const std::string& name, std::optional<Dictionary> attributes = std::nullopt,
                  std::optional<std::int64_t> customerValueIncrease = std::nullopt);
    void tagEvent(const std::string& name, DeferredAttributes attributes,
                  std::optional<std::int64_t> customerValueIncrease = std::nullopt);
    void tagScreen(const std::string& name);
    void setValueForProfileAttribute(const Value& value, const std::string& attribute);
    void incrementValueBy(std::int64_t amount, const std::string& attribute);
    void decrementValueBy(std::int64_t amount, const std::string& attribute);
    void deleteProfileAttribute(const std::string& attribute);
    void setValueForCustomDimension(const std::string& value, int dimension);

    std::vector<Call> calls() const;
    // The calls of one operation, in order.
    std::vector<Call> calls(const std::string& operation) const;
    std::optional<std::string> appKey() const;

private:
    // A call as kept: a deferred tag keeps its name and attributes apart, its arguments made when
    // it is read.
    struct Kept {
        Call call;
        std::string tagName;
        DeferredAttributes attributes;
        std::optional<std::int64_t> customerValueIncrease;
    };
    void record(std::string operation, std::vector<Value> arguments = {});
    void keep(Kept kept);
    static Call made(const Kept& kept);

    mutable std::mutex mutex_;
    std::deque<Kept> calls_;
    std::optional<std::string> appKey_;
};

} // namespace platform
