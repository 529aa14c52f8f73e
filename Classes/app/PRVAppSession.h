#pragma once

#include "Classes/ads/CorvaneAdZone.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class VQDDataDocument;
class VQDDataElement;
class VQDXMLDocumentFetcher;

// Posted on the main queue, with the session as object, after a fetched session document has
// been parsed and written to the defaults. Observers reread their settings.
inline constexpr const char* kPRVAppSessionRefreshedNotification = "kPRVAppSessionRefreshedNotification";
// Posted on the main queue when the document switches a streaming service on or off.
inline constexpr const char* kServiceAvailabilityChangedNotification = "serviceAvailabilityChanged";

// The server's session document ("checkForUpdate"), fetched at launch and on every return to
// the foreground, turned into user defaults and the properties below. Main thread.
class PRVAppSession : public std::enable_shared_from_this<PRVAppSession> {
public:
    static constexpr const char* kRefreshDateKey = "app_session_refresh_date";
    static constexpr const char* kHelpURLKey = "help_url";
    // Where the API lives (scheme, host and port), read by the server hosts.
    static constexpr const char* kAPIBaseURLKey = VQServerHosts::kAPIBaseURLKey;

    static std::shared_ptr<PRVAppSession> sharedPRVAppSession();
    static void resetForTesting();

    // What the document's "quillo" element tells the voice manager, which the launch installs.
    struct QuilloHooks {
        std::function<void(bool enabled)> setQuilloEnabledByServer;
        std::function<void(const std::vector<std::string>& titles, const std::vector<std::string>& subtitles)> setHints;
    };
    static void setQuilloHooks(QuilloHooks hooks);

    // Refetches the document on every return to the foreground.
    PRVAppSession();

    // Fetches the document anew; one fetch runs at a time. `status` tells the server why.
    void requestNewSession(const std::string& status = "refresh");
    bool isFetching() const { return fetcher_ != nullptr; }
    // The date of the last parsed document ("app_session_refresh_date"), or none.
    std::optional<platform::Date> lastRefeshDate() const;
    // The request: the API base, "/v2/?method=checkForUpdate", the length of the application's
    // information file, the prebuffer switch and the status.
    static std::string checkForUpdateURLString(const std::string& status);

    // Applies a parsed document ("corvane" / "update_information"); false when it is not one.
    // The fetch calls it, then posts the refreshed notification.
    bool parseSessionDocument(const VQDDataDocument& document);

    // Ads: NO at the start of every run until a document's "zones" carries "show_ads".
    bool showAds() const { return showAds_; }
    const std::map<std::string, CorvaneAdZone>& adZones() const { return adZones_; }

    // Logging.
    const std::optional<std::string>& logServerURLString() const { return logServerURLString_; }
    const std::optional<std::string>& logToken() const { return logToken_; }
    double logMaxBufferTime() const { return logMaxBufferTime_; }
    std::int64_t logMaxBufferCount() const { return logMaxBufferCount_; }
    double logMaxUpdateCheckInterval() const { return logMaxUpdateCheckInterval_; }
    double sessionDuration() const;
    const std::map<std::string, std::set<std::string>>& logGroups() const { return logGroups_; }
    const std::set<std::string>& defaultLogLevels() const { return defaultLogLevels_; }

    bool isGDPREnabled() const;
    std::optional<std::string> helpDocumentURLString() const;
    const std::vector<std::string>& facebookBasicPermissions() const { return facebookBasicPermissions_; }
    const std::vector<std::string>& facebookExtendedPermissions() const { return facebookExtendedPermissions_; }
    // Size of the store button at the top of track pages: 0 "xs" .. 4 "xl", 2 unless told.
    int iTunesButtonSizeForTopOfTrackPage() const { return iTunesButtonSize_; }

private:
    void fetchFinished(const std::shared_ptr<VQDDataDocument>& document);
    void addInstallValueOnce();
    void parseZones(const VQDDataElement& zones);
    void parseLogging(const VQDDataElement& logging);
    static void parsePerUser(const VQDDataElement& perUser);
    static void parseQuillo(const VQDDataElement& quillo);
    void parseStreaming(const VQDDataElement* appleMusic, const VQDDataElement* spotify);
    static void parseFooter(const VQDDataElement& footer);
    void parseStoreButton(const VQDDataElement& button);
    static void parseKeys(const VQDDataElement& keys);
    void parsePermissions(const VQDDataElement& permissions);

    std::shared_ptr<VQDXMLDocumentFetcher> fetcher_;
    platform::ScopedObserver foregroundObserver_;

    bool showAds_ = false;
    std::map<std::string, CorvaneAdZone> adZones_;
    std::optional<std::string> logServerURLString_;
    std::optional<std::string> logToken_;
    double logMaxBufferTime_ = 0;
    std::int64_t logMaxBufferCount_ = 0;
    double logMaxUpdateCheckInterval_ = 0;
    std::map<std::string, std::set<std::string>> logGroups_;
    std::set<std::string> defaultLogLevels_;
    bool installValueAdded_ = false;
    std::vector<std::string> facebookBasicPermissions_;
    std::vector<std::string> facebookExtendedPermissions_;
    int iTunesButtonSize_ = 2;
};
