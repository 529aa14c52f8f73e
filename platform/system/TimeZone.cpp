/*
 * Keeps a zone as its identifier alone and asks ICU for the offset on each call. The local zone is
 * one shared string, guarded by a mutex and detected from the host on first use.
 */
#include "platform/system/TimeZone.h"

#include "platform/foundation/NotificationCenter.h"

#include <unicode/timezone.h>

#include "platform/foundation/ResetRegistry.h"
#include <memory>
#include <mutex>

namespace platform {
namespace {

std::string hostZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out.empty() ? "GMT" : out;
}

std::mutex timeZoneMutex;
std::string& localIdentifier() {
    static std::string identifier = hostZone();
    return identifier;
}

} // namespace

TimeZone::TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}

int TimeZone::secondsFromGMT(Date at) const {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier_)));
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes milliseconds, and false says the moment is in UTC, not local time. Paris in summer
    // gives 3600000 + 3600000, so 7200 seconds.
    zone->getOffset(at.timeIntervalSince1970() * 1000.0, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

TimeZone TimeZone::local() {
    std::lock_guard lock(timeZoneMutex);
    return TimeZone(localIdentifier());
}

void TimeZone::setLocal(const std::string& identifier) {
    {
        std::lock_guard lock(timeZoneMutex);
        localIdentifier() = identifier;
    }
    // Posted after the lock is released: an observer that calls local() would otherwise block on
    // the mutex this thread holds.
    NotificationCenter::defaultCenter().post(NSSystemTimeZoneDidChangeNotification);
}

void TimeZone::resetForTesting() {
    std::lock_guard lock(timeZoneMutex);
    // Detects the host's zone anew instead of restoring the first one found.
    localIdentifier() = hostZone();
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kTimeZoneResetRegistered = platform::ResetRegistry::add(&platform::TimeZone::resetForTesting);
} // namespace
