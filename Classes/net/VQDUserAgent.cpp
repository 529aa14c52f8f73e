/*
 * Builds the User-Agent string from layered dictionaries. values() merges device, location and
 * application facts and caches the result; buildUserAgentString() adds store and time zone, lays
 * the overrides on top and writes the tokens in a fixed order. Setters change one layer and then
 * call invalidate(), which drops both caches. The mutex is not recursive, so a method releases it
 * before calling another that locks. The time is appended on each call and is never cached.
 */
#include "Classes/net/VQDUserAgent.h"

#include "platform/foundation/SharedInstance.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CrashReporter.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"
#include "platform/system/PreferredLanguages.h"
#include "platform/system/TimeZone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using platform::Dictionary;
using platform::Value;

namespace {

// Present: not null, not an empty string, not an empty collection.
bool isPresent(const Value& value) {
    if (value.isNull()) return false;
    if (value.isString() || value.isArray() || value.isDictionary() || value.isData())
        return value.count() > 0 || (value.isString() && !value.string().empty());
    // Values of other kinds count as present even when they are zero or false.
    return true;
}

// A value with no string form gives empty text.
std::string text(const Value& value) { return value.stringValue().value_or(""); }

// The sign is written apart from the magnitude, so that it appears once and not in both quotients.
// For example -12600 seconds gives 3 hours and 1800 seconds over, hence "-03:30"; 19800 gives
// "+05:30" and 0 gives "+00:00".
std::string zoneText(int seconds) {
    long magnitude = std::labs(seconds);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02ld:%02ld", seconds < 0 ? "-" : "+", magnitude / 3600, (magnitude % 3600) / 60);
    return buffer;
}

} // namespace

// Never destroyed at exit (it observes the notification centre, which may already be gone).
VQDUserAgent& VQDUserAgent::sharedVQDUserAgent() { return *platform::SharedInstance<VQDUserAgent>::get(); }

void VQDUserAgent::resetForTesting() { platform::SharedInstance<VQDUserAgent>::reset(); }

VQDUserAgent::VQDUserAgent() {
    // The callbacks capture a bare this, so the registrations are held in members and tied to the
    // object's life. A locale change affects the cached country, and a zone change the cached
    // offset.
    auto& center = platform::NotificationCenter::defaultCenter();
    localeObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::NSCurrentLocaleDidChangeNotification, nullptr,
                                                            [this](const platform::Notification&) { invalidate(); }));
    timeZoneObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::NSSystemTimeZoneDidChangeNotification, nullptr,
                                                            [this](const platform::Notification&) { invalidate(); }));
    // Device facts are taken once per process.
    deviceDictionary_[kVQDUserAgentFirmwareKey] = Value(platform::Device::systemVersion());
    deviceDictionary_[kVQDUserAgentDeviceTypeKey] = Value(deviceTypeAndModelString_vqf());
    // Read once, so a locale change renews the country, which values() reads, but not this
    // language.
    deviceDictionary_[kVQDUserAgentLanguageKey] = Value(languageCode());
    deviceDictionary_[kVQDUserAgentAppIDKey] = Value(applicationUID());
    // A missing identifier is stored as an empty string, which isPresent() rejects, so its tokens
    // are left out.
    deviceDictionary_[kVQDUserAgentVUIDKey] = Value(platform::Device::identifierForVendor().value_or(""));
    deviceDictionary_[kVQDUserAgentADIDKey] = Value(platform::Device::advertisingIdentifier().value_or(""));
    // The flag is the reverse of the platform's: tracking enabled gives "0", disabled gives "1".
    deviceDictionary_[kVQDUserAgentAdOptOutKey] = Value(platform::Device::isAdvertisingTrackingEnabled() ? "0" : "1");
}

std::string VQDUserAgent::languageCode() {
    auto preferred = platform::PreferredLanguages::list();
    // The first preferred language is returned whole, so an entry such as "fr-CA" keeps its
    // region.
    if (!preferred.empty() && !preferred.front().empty()) return preferred.front();
    return platform::Locale::current().languageCode();
}

std::string VQDUserAgent::ITunesStoreCode() {
    auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kStoreOverrideDefaultsKey);
    // An empty override and the word "default" both mean the country of the current locale.
    if (stored && !stored->empty() && *stored != "default") return *stored;
    return platform::Locale::current().countryCode();
}

std::string VQDUserAgent::applicationUID() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // A stored identifier is returned unchanged, which keeps it the same from launch to launch.
    if (auto stored = defaults.stringForKey(kApplicationUIDDefaultsKey)) return *stored;
    std::string uid = stringWithUUID_vqf();
    // Hyphens are dropped and letters lowered, so "1B4E-9F" would become "1b4e9f".
    uid.erase(std::remove(uid.begin(), uid.end(), '-'), uid.end());
    std::transform(uid.begin(), uid.end(), uid.begin(), ::tolower);
    defaults.setObject(Value(uid), kApplicationUIDDefaultsKey);
    // The app's own value, written with the launch's other bookkeeping; one lost to a crash is
    // made again, as a first launch does.
    defaults.synchronizeSoon();
    return uid;
}

// Takes the mutex itself, so callers must have released it. Both caches go together because the
// string is built from values_.
void VQDUserAgent::invalidate() {
    std::lock_guard lock(mutex_);
    userAgentString_.reset();
    values_.reset();
}

void VQDUserAgent::setApplicationUserAgentInfo(const std::optional<Dictionary>& info) {
    {
        std::lock_guard lock(mutex_);
        // Replaces the whole layer rather than merging into it; nullopt empties it.
        appDictionary_ = info.value_or(Dictionary{});
    }
    invalidate();
}

void VQDUserAgent::setLocationUserAgentInfo(const std::optional<Dictionary>& info) {
    {
        std::lock_guard lock(mutex_);
        locationDictionary_ = info.value_or(Dictionary{}); // values are copied deeply
    }
    invalidate();
}

void VQDUserAgent::setLocationEnabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        // An unchanged setting returns early and keeps the cached string.
        if (locationEnabled_ == enabled) return;
        locationEnabled_ = enabled;
    }
    invalidate();
}

void VQDUserAgent::setIncludeZone(bool include) {
    {
        std::lock_guard lock(mutex_);
        if (includeZone_ == include) return;
        includeZone_ = include;
    }
    invalidate();
}

void VQDUserAgent::setIncludeTime(bool include) {
    {
        std::lock_guard lock(mutex_);
        if (includeTime_ == include) return;
        includeTime_ = include;
    }
    invalidate();
}

bool VQDUserAgent::locationEnabled() const {
    std::lock_guard lock(mutex_);
    return locationEnabled_;
}

bool VQDUserAgent::includeZone() const {
    std::lock_guard lock(mutex_);
    return includeZone_;
}

bool VQDUserAgent::includeTime() const {
    std::lock_guard lock(mutex_);
    return includeTime_;
}

void VQDUserAgent::overrideDeviceInformationForKey(const std::string& key, const Value& value) {
    {
        std::lock_guard lock(mutex_);
        if (value.isNull())
            overrides_.erase(key);
        else
            overrides_[key] = value;
    }
    // Overrides are not part of values_, but the cached string contains them.
    invalidate();
}

Dictionary VQDUserAgent::values() {
    std::lock_guard lock(mutex_);
    if (!values_) {
        // Later layers win: a key set by device, location and application ends with the
        // application's value. The country is written last, so only an override can replace it.
        Dictionary merged = deviceDictionary_;
        for (auto& [key, value] : locationDictionary_) merged[key] = value;
        for (auto& [key, value] : appDictionary_) merged[key] = value;
        merged[kVQDUserAgentCountryKey] = Value(platform::Locale::current().countryCode());
        values_ = std::move(merged);
    }
    return *values_;
}

Value VQDUserAgent::rawDeviceInformationForKey(const std::string& key) {
    auto merged = values();
    auto it = merged.find(key);
    return it == merged.end() ? Value() : it->second;
}

Value VQDUserAgent::currentDeviceInformationForKey(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        auto it = overrides_.find(key);
        // An empty override is passed over here and the merged value returned, while parameters()
        // reports the empty value and the User-Agent leaves the token out.
        if (it != overrides_.end() && isPresent(it->second)) return it->second;
    }
    return rawDeviceInformationForKey(key);
}

Dictionary VQDUserAgent::parameters() {
    // Fetched before locking, since values() takes the same mutex.
    Dictionary merged = values();
    std::lock_guard lock(mutex_);
    for (auto& [key, value] : overrides_) merged[key] = value;
    return merged;
}

std::string VQDUserAgent::buildUserAgentString() {
    Dictionary facts = values();
    bool zone, location;
    Dictionary overrides;
    {
        std::lock_guard lock(mutex_);
        zone = includeZone_;
        location = locationEnabled_;
        // Settings are copied so that the platform calls below run without the lock.
        overrides = overrides_;
    }
    // A store code supplied in the application or location facts takes precedence over the stored
    // or locale one.
    if (!facts.contains(kVQDUserAgentITunesKey)) facts[kVQDUserAgentITunesKey] = Value(ITunesStoreCode());
    if (zone) {
        // The offset is the one in force now, so it includes daylight saving.
        int seconds = platform::TimeZone::local().secondsFromGMT(platform::Date::now());
        facts[kVQDUserAgentTimeZoneKey] = Value(zoneText(seconds));
    }
    // Applied after the store and zone facts so that an override beats those too.
    for (auto& [key, value] : overrides) facts[key] = value;

    std::string out;
    // crashKey: the token is also given to the crash reporter under that name.
    auto token = [&](const char* name, const char* key, bool crashKey = false) {
        auto it = facts.find(key);
        if (it == facts.end() || !isPresent(it->second)) return;
        std::string value = text(it->second);
        // Every token ends with a space, the last one included; userAgentString() relies on this
        // when it appends the time.
        out += std::string(name) + "=" + value + " ";
        if (crashKey) platform::CrashReporter::setCustomValue(name, value);
    };
    token("AppNumber", kVQDUserAgentAppNumberKey);
    token("AppVersion", kVQDUserAgentAppVersionKey);
    token("APIVersion", kVQDUserAgentAPIVersionKey);
    out += "MFR=apple ";
    token("BUILD", kVQDUserAgentAppBuildKey, true);
    token("VID", kVQDUserAgentAppIDKey);
    token("VUID", kVQDUserAgentVUIDKey, true);
    token("IFA", kVQDUserAgentADIDKey, true);
    token("ADOPTOUT", kVQDUserAgentAdOptOutKey, true);
    token("COUNTRY", kVQDUserAgentCountryKey, true);
    token("ITUNES", kVQDUserAgentITunesKey, true);
    token("LANG", kVQDUserAgentLanguageKey, true);
    token("DEV", kVQDUserAgentDeviceTypeKey);
    token("FIRMWARE", kVQDUserAgentFirmwareKey);
    out += "MAPS=1 ";
    if (zone) token("TZ", kVQDUserAgentTimeZoneKey);
    // Location facts may be held while location is disabled; this test is what keeps them out of
    // the string.
    if (location) {
        token("LAT", kVQDUserAgentLatitudeKey);
        token("LON", kVQDUserAgentLongitudeKey);
        token("GPSTSL", kVQDUserAgentTimestampKey);
        token("HACC", kVQDUserAgentHorizontalAccuracyKey);
    }
    // The same three identifiers are repeated under second names.
    token("deviceId", kVQDUserAgentVUIDKey);
    token("iid", kVQDUserAgentAppIDKey);
    token("advertId", kVQDUserAgentADIDKey);

    std::lock_guard lock(mutex_);
    userAgentString_ = out;
    return out;
}

std::string VQDUserAgent::userAgentString() {
    std::string result;
    bool withTime;
    std::optional<Value> timeOverride;
    {
        std::lock_guard lock(mutex_);
        withTime = includeTime_;
        // The time is taken from the overrides alone; a time key in the application facts has no
        // effect.
        if (auto it = overrides_.find(kVQDUserAgentTimeKey); it != overrides_.end()) timeOverride = it->second;
        if (userAgentString_) result = *userAgentString_;
    }
    // Empty can only mean not cached, because a built string always contains the fixed tokens.
    if (result.empty()) result = buildUserAgentString();
    if (!withTime) return result;
    std::string time;
    if (timeOverride && isPresent(*timeOverride)) {
        time = text(*timeOverride);
    } else {
        // Whole seconds, rounded down: 1700000000.9 is sent as TIME=1700000000.
        auto seconds = static_cast<unsigned long long>(std::floor(platform::Date::now().timeIntervalSince1970()));
        time = std::to_string(seconds);
    }
    return result + "TIME=" + time + " ";
}
