/*
 * Records what happened to an ad and turns it into the parameters of a log request. An event
 * method sets the action and notifies the delegate, which can then call logParameters. Latencies
 * and rotations are worked out at that moment, so parameters read later can differ.
 */
#include "Classes/ads/VQLAdLogItem.h"

#include "platform/foundation/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Seconds since the date, cut down to tenths.
std::string adLogLatency(platform::Date since) {
    const double seconds = platform::Clock::current()->now().timeIntervalSince(since);
    char text[64];
    // Floored first because "%.1f" alone would round: 1.27 seconds becomes 12 tenths and prints as
    // 1.2, not 1.3.
    std::snprintf(text, sizeof text, "%.1f", std::floor(seconds * 10) / 10);
    return text;
}

} // namespace

VQLAdLogItem::VQLAdLogItem()
    : cumulativeReferenceDate_(platform::Clock::current()->now()), iterativeReferenceDate_(cumulativeReferenceDate_) {}

std::shared_ptr<VQLAdLogItem> VQLAdLogItem::logItem() { return std::make_shared<VQLAdLogItem>(); }

void VQLAdLogItem::logGet() {
    action_ = Get;
    log();
    // Raised after the log, so a delegate that reads the parameters during the call sees 0 for the
    // first ad.
    ++rotations_;
}

void VQLAdLogItem::logError() {
    action_ = Error;
    log();
}

void VQLAdLogItem::logClick() {
    action_ = Click;
    log();
}

void VQLAdLogItem::log() {
    // Does nothing once the delegate is gone. Otherwise the item must be owned by a shared_ptr, or
    // shared_from_this throws.
    if (auto delegate = delegate_.lock()) delegate->logItemDidLog(shared_from_this());
}

void VQLAdLogItem::setSource(std::size_t source) {
    source_ = source;
    // The numeric source and the source text exclude each other: setting one clears the other.
    sourceString_.reset();
}

void VQLAdLogItem::setSourceString(std::optional<std::string> source) {
    sourceString_ = std::move(source);
    source_ = VQLAdSpec::NotFound;
}

std::string VQLAdLogItem::stringForAction(std::size_t action) {
    switch (action) {
    case Error: return "error_get";
    case Get: return "get";
    case Click: return "click";
    default: return "";
    }
}

VQLAdLogItem::Parameters VQLAdLogItem::logParameters() const {
    Parameters p;
    p["action"] = stringForAction(action_);
    // A house ad without a source text still logs, with an empty source.
    p["source"] = source_ != VQLAdSpec::NotFound ? VQLAdSpec::stringForSource(source_) : sourceString_.value_or("");
    p["ad_id"] = identifier_.value_or("");
    p["type"] = VQLAdSpec::stringForType(type_);
    p["latency"] = adLogLatency(iterativeReferenceDate_);
    p["cumulative_latency"] = adLogLatency(cumulativeReferenceDate_);
    p["log_only"] = "1";
    // A click belongs to the ad already counted by its get, so one is taken off: after the first
    // get rotations_ is 1 and the click logs 0, as that get did.
    const unsigned long rotations = action_ == Click && rotations_ > 0 ? rotations_ - 1 : rotations_;
    p["rotations"] = std::to_string(rotations);
    if (zone_ && !zone_->empty()) p["zone"] = *zone_;
    if (URL_) p["url"] = *URL_;
    char r[96];
    std::snprintf(r, sizeof r, "%f%d", platform::Clock::current()->now().timeIntervalSince1970(), std::rand());
    p["r"] = r;
    return p;
}
