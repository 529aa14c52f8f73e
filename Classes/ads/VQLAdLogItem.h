/*
 * Declares the log record of an ad and the delegate told of its events. The agent sets the source,
 * type, identifier and dates, then calls an event method, and the delegate gets the item itself
 * and reads the parameters from it.
 */
#pragma once

#include "Classes/ads/VQLAdSpec.h"
#include "platform/foundation/Date.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class VQLAdLogItem;

// Called synchronously from within the event method, with the item's action already set.
class VQLAdLogItemDelegate {
public:
    virtual ~VQLAdLogItemDelegate() = default;
    virtual void logItemDidLog(const std::shared_ptr<VQLAdLogItem>& item) = 0;
};

// One attempt to show an ad: its agent tells it when the ad arrived, failed or was tapped, and
// its delegate sends one ad log for each. Main thread.
class VQLAdLogItem : public std::enable_shared_from_this<VQLAdLogItem> {
public:
    // Kept in a std::size_t, so that NotFound can stand for no event yet; stringForAction gives an
    // empty text for that.
    enum Action : std::size_t { Error = 0, Get = 1, Click = 2 };
    using Parameters = std::map<std::string, std::string>;

    VQLAdLogItem();
    // Makes the item under a shared_ptr, which log() needs in order to pass it on.
    static std::shared_ptr<VQLAdLogItem> logItem();

    void logGet();
    void logError();
    void logClick();
    // Notifies with whatever action was set last; the three event methods above set it and then
    // call this.
    void log();
    Parameters logParameters() const;
    static std::string stringForAction(std::size_t action);

    void setDelegate(std::weak_ptr<VQLAdLogItemDelegate> delegate) { delegate_ = std::move(delegate); }
    platform::Date cumulativeReferenceDate() const { return cumulativeReferenceDate_; }
    // Start of the "cumulative_latency" value. Both dates begin at the item's creation and move
    // only through their setters.
    void setCumulativeReferenceDate(platform::Date date) { cumulativeReferenceDate_ = date; }
    platform::Date iterativeReferenceDate() const { return iterativeReferenceDate_; }
    void setIterativeReferenceDate(platform::Date date) { iterativeReferenceDate_ = date; }
    std::size_t action() const { return action_; }
    std::size_t source() const { return source_; }
    void setSource(std::size_t source);
    const std::optional<std::string>& sourceString() const { return sourceString_; }
    // Also resets the numeric source to NotFound, without which logParameters would ignore the
    // text.
    void setSourceString(std::optional<std::string> source);
    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    std::size_t type() const { return type_; }
    void setType(std::size_t type) { type_ = type; }
    unsigned long rotations() const { return rotations_; }
    const std::optional<std::string>& URL() const { return URL_; }
    void setURL(std::optional<std::string> url) { URL_ = std::move(url); }
    const std::optional<std::string>& zone() const { return zone_; }
    void setZone(std::optional<std::string> zone) { zone_ = std::move(zone); }

private:
    // Weak, so an item does not keep its delegate alive.
    std::weak_ptr<VQLAdLogItemDelegate> delegate_;
    // Must stay declared before iterativeReferenceDate_: members are initialised in declaration
    // order, and the constructor copies this one into the next.
    platform::Date cumulativeReferenceDate_;
    platform::Date iterativeReferenceDate_;
    std::size_t action_ = VQLAdSpec::NotFound;
    std::size_t source_ = VQLAdSpec::NotFound;
    std::optional<std::string> sourceString_;
    std::optional<std::string> identifier_;
    std::size_t type_ = VQLAdSpec::NotFound;
    // Raised only by logGet; errors and clicks leave it as it is.
    unsigned long rotations_ = 0;
    std::optional<std::string> URL_;
    std::optional<std::string> zone_;
};
