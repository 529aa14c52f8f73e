/*
 * Declares the fact keys and the shared object that turns facts into a User-Agent string. Callers
 * supply application and location facts, switches and overrides; reads then come from two caches,
 * one of merged facts and one of the finished string, which every effective change clears. One
 * mutex covers the mutable state.
 */
#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <mutex>
#include <optional>
#include <string>

// These name entries in the fact dictionaries, not the tokens sent; the token names are chosen in
// buildUserAgentString().
inline constexpr const char* kVQDUserAgentAppNumberKey = "kVQDUserAgentAppNumberKey";
inline constexpr const char* kVQDUserAgentAppVersionKey = "kVQDUserAgentAppVersionKey";
inline constexpr const char* kVQDUserAgentAPIVersionKey = "kVQDUserAgentAPIVersionKey";
inline constexpr const char* kVQDUserAgentAppBuildKey = "kVQDUserAgentAppBuildKey";
inline constexpr const char* kVQDUserAgentMapKey = "kVQDUserAgentMapKey";
inline constexpr const char* kVQDUserAgentAppIDKey = "kVQDUserAgentAppIDKey";
inline constexpr const char* kVQDUserAgentVUIDKey = "kVQDUserAgentVUIDKey";
inline constexpr const char* kVQDUserAgentADIDKey = "kVQDUserAgentADIDKey";
inline constexpr const char* kVQDUserAgentAdOptOutKey = "kVQDUserAgentAdOptOutKey";
inline constexpr const char* kVQDUserAgentCountryKey = "kVQDUserAgentCountryKey";
inline constexpr const char* kVQDUserAgentITunesKey = "kVQDUserAgentITunesKey";
inline constexpr const char* kVQDUserAgentLanguageKey = "kVQDUserAgentLanguageKey";
inline constexpr const char* kVQDUserAgentDeviceTypeKey = "kVQDUserAgentDeviceTypeKey";
inline constexpr const char* kVQDUserAgentFirmwareKey = "kVQDUserAgentFirmwareKey";
inline constexpr const char* kVQDUserAgentTimeZoneKey = "kVQDUserAgentTimeZoneKey";
inline constexpr const char* kVQDUserAgentLatitudeKey = "kVQDUserAgentLatitudeKey";
inline constexpr const char* kVQDUserAgentLongitudeKey = "kVQDUserAgentLongitudeKey";
inline constexpr const char* kVQDUserAgentTimestampKey = "kVQDUserAgentTimestampKey";
inline constexpr const char* kVQDUserAgentHorizontalAccuracyKey = "kVQDUserAgentHorizontalAccuracyKey";
inline constexpr const char* kVQDUserAgentTimeKey = "kVQDUserAgentTimeKey";

// The application's User-Agent: space-separated KEY=value tokens of application, device,
// locale, advertising, time-zone and location facts, built once and cached until a fact changes.
// Readable from any thread.
class VQDUserAgent {
public:
    // Changing this key would lose the stored identifier and give existing installations a new
    // one.
    static constexpr const char* kApplicationUIDDefaultsKey = "generateApplicationUID";
    static constexpr const char* kStoreOverrideDefaultsKey = "itms_store_override";

    static VQDUserAgent& sharedVQDUserAgent();
    static void resetForTesting(); // the next sharedVQDUserAgent() is made afresh

    VQDUserAgent();
    // The observers capture the object's address, so a copy would not receive their invalidations.
    VQDUserAgent(const VQDUserAgent&) = delete;
    VQDUserAgent& operator=(const VQDUserAgent&) = delete;

    // Uses the cached string when there is one and adds the time if enabled, while
    // buildUserAgentString() always rebuilds, refreshes the cache and leaves the time out.
    std::string userAgentString();
    std::string buildUserAgentString();

    void setApplicationUserAgentInfo(const std::optional<platform::Dictionary>& info);
    void setLocationUserAgentInfo(const std::optional<platform::Dictionary>& info);
    void setLocationEnabled(bool enabled);
    void setIncludeZone(bool include);
    void setIncludeTime(bool include);
    bool locationEnabled() const;
    bool includeZone() const;
    bool includeTime() const;

    // A null value removes the override.
    void overrideDeviceInformationForKey(const std::string& key, const platform::Value& value);
    // Looks at the overrides first; the raw variant ignores them.
    platform::Value currentDeviceInformationForKey(const std::string& key);
    platform::Value rawDeviceInformationForKey(const std::string& key);
    // The merged facts with overrides applied, whereas values() is without them.
    platform::Dictionary parameters();
    platform::Dictionary values();
    void invalidate();

    // These three read platform state only and do not touch the mutex.
    static std::string languageCode();
    static std::string ITunesStoreCode();
    static std::string applicationUID();

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    bool locationEnabled_ = false;
    bool includeZone_ = true;
    bool includeTime_ = false;
    // Never contains the TIME token, which would otherwise go stale.
    std::optional<std::string> userAgentString_;
    platform::Dictionary appDictionary_;
    platform::Dictionary locationDictionary_;
    // Filled in the constructor and not changed afterwards.
    platform::Dictionary deviceDictionary_;
    platform::Dictionary overrides_;
    std::optional<platform::Dictionary> values_;
    // Declared last and so destroyed first, before the mutex and caches that the callbacks use.
    platform::ScopedObserver localeObserver_;
    platform::ScopedObserver timeZoneObserver_;
};
