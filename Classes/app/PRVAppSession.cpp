/*
 * Asks the server for its session document and spreads the contents over the user defaults, this
 * object's fields and the managers for consent, lifetime value and the voice assistant. A request
 * starts on the return to the foreground or by a direct call, one at a time; its answer goes
 * through fetchFinished to parseSessionDocument, which hands the child elements to their parsers.
 * Some parsers keep the earlier value when an attribute is missing, others reset it, and callers
 * rely on that difference. The refresh date is written after the parsers have run, and the
 * refreshed notification follows only for an accepted document.
 */
#include "Classes/app/PRVAppSession.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFRevision.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <utility>

using platform::UserDefaults;
using platform::Value;

namespace {

UserDefaults& sessionDefaults() { return UserDefaults::standardUserDefaults(); }

// The attribute's text, or none when the element lacks it.
std::optional<std::string> attribute(const VQDDataElement& element, std::string_view name) {
    const auto& attributes = element.attributes();
    if (!attributes) return std::nullopt;
    auto it = attributes->find(name);
    if (it == attributes->end()) return std::nullopt;
    // A value that is not text reads as empty, so none is kept for an attribute that is really
    // missing; several parsers treat the two differently.
    return it->second.stringValue().value_or("");
}

// Present and not empty: an empty attribute changes nothing.
std::optional<std::string> nonEmptyAttribute(const VQDDataElement& element, std::string_view name) {
    auto value = attribute(element, name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// These three conversions cannot report a text that fails to parse, so callers that need a range
// clamp the result themselves.
bool boolText(const std::string& text) { return Value(text).boolValue(); }
std::int64_t integerText(const std::string& text) { return Value(text).integerValue(); }
double doubleText(const std::string& text) { return Value(text).doubleValue(); }

PRVAppSession::QuilloHooks& sessionQuilloHooks() {
    static PRVAppSession::QuilloHooks hooks;
    return hooks;
}

// Looks at direct children only and takes the first match in document order. The pointer is
// borrowed from the element, so it must not be kept after the document is gone.
const VQDDataElement* child(const VQDDataElement& element, std::string_view name) {
    for (const auto& e : element.elements())
        if (e && e->name() == name) return e.get();
    return nullptr;
}

// Level or permission lists: split at commas and spaces, empty parts dropped.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        // The cast matters: std::isspace is undefined for negative values, which a plain char can
        // hold for bytes outside ASCII.
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            // The exchange hands over the part and empties it in one step. For "a, b" the comma
            // pushes "a", the space finds an empty part and pushes nothing, and "b" is left for
            // the push after the loop.
            if (!part.empty()) parts.push_back(std::exchange(part, {}));
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Bytes of the application's information file, as the server's update check expects.
std::uintmax_t informationFileLength() {
    std::error_code error;
    auto size = std::filesystem::file_size(platform::Bundle::mainBundle()->pathForResource("Info", "plist"), error);
    // On failure file_size returns the largest possible value instead of throwing, so the error is
    // turned into a length of 0 for the URL.
    return error ? 0 : size;
}

} // namespace

std::shared_ptr<PRVAppSession> PRVAppSession::sharedPRVAppSession() { return platform::SharedInstance<PRVAppSession>::get(); }

void PRVAppSession::resetForTesting() { platform::SharedInstance<PRVAppSession>::reset(); }

PRVAppSession::PRVAppSession() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback holds a plain this, since weak_from_this() is still empty inside a constructor.
    // The observation is therefore tied to a member and must not outlive the object.
    foregroundObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQLApplicationWillEnterForegroundNotification, nullptr,
                                   [this](const platform::Notification&) { requestNewSession("foreground"); }));
}

std::string PRVAppSession::checkForUpdateURLString(const std::string& status) {
    // The first parameter travels inside the method name, so the later ones are simply appended
    // with "&". The status is free text from the caller and has to be URL-encoded; the other
    // values are digits.
    std::string url = VQServerHosts::apiMethodURL("checkForUpdate&info_length=" + std::to_string(informationFileLength())) +
                      "&prebuffer=" + (sessionDefaults().boolForKey("allow_prebuffering") ? "1" : "0") +
                      "&status=" + stringByURLEncoding(status);
    return PeravoGrabber::updatePortForUrlString(url);
}

void PRVAppSession::requestNewSession(const std::string& status) {
    // A held fetcher doubles as the mark of a running request. A call made meanwhile is dropped,
    // not queued, and its status is never sent.
    if (fetcher_) return;
    fetcher_ = VQDXMLDocumentFetcher::fetcher();
    fetcher_->fetchDocumentFromURLString(
        checkForUpdateURLString(status),
        [weak = weak_from_this()](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error>) {
            // The session owns the fetcher, so a strong capture could keep both alive through each
            // other. If the session is gone when the answer arrives, the answer is ignored.
            if (auto self = weak.lock()) self->fetchFinished(document);
        });
}

// A failed fetch or a document of another kind changes nothing and posts nothing.
void PRVAppSession::fetchFinished(const std::shared_ptr<VQDDataDocument>& document) {
    // Must happen before the early return: a fetcher kept after a failure would make
    // requestNewSession refuse every later request.
    fetcher_.reset();
    if (!document || !parseSessionDocument(*document)) return;
    // Posted after parsing, so observers that read the defaults or this object find the new values
    // in place.
    platform::NotificationCenter::defaultCenter().postOnMainQueue(
        platform::Notification{kPRVAppSessionRefreshedNotification, this, {}});
}

std::optional<platform::Date> PRVAppSession::lastRefeshDate() const {
    return sessionDefaults().objectForKey(kRefreshDateKey).dateValue();
}

bool PRVAppSession::isGDPREnabled() const { return VQUGDPRFeatures::isGDPREnabled(); }

double PRVAppSession::sessionDuration() const { return sessionDefaults().doubleForKey("session_duration"); }

std::optional<std::string> PRVAppSession::helpDocumentURLString() const {
    auto url = sessionDefaults().stringForKey(kHelpURLKey);
    if (!url || url->empty()) return std::nullopt;
    return url;
}

bool PRVAppSession::parseSessionDocument(const VQDDataDocument& document) {
    const auto& root = document.rootElement();
    // Both checks come before the first write, so a document with the wrong root or without
    // "update_information" leaves all settings as they were.
    if (!root || root->name() != "corvane") return false;
    const VQDDataElement* info = child(*root, "update_information");
    if (!info) return false;

    if (auto* zones = child(*info, "zones")) parseZones(*zones);
    if (auto* logging = child(*info, "logging")) parseLogging(*logging);
    // Consent is off unless the document asks for it.
    const VQDDataElement* gdpr = child(*info, "gdpr");
    // A missing element and an element without the attribute both end as false, so a consent
    // requirement from an earlier document does not survive one that omits it.
    VQUGDPRFeatures::setIsGDPREnabled(gdpr && boolText(attribute(*gdpr, "consent_required").value_or("0")));
    if (auto* ltvs = child(*info, "ltvs")) (void)LifeTimeValueManager::sharedInstance()->parseLTVElement(*ltvs);
    // Has to follow the "ltvs" parsing: the install's value is looked up in the price list, and
    // the other order would use the list from before this document.
    addInstallValueOnce();
    if (auto* perUser = child(*info, "per_user")) parsePerUser(*perUser);
    if (auto* quillo = child(*info, "quillo")) parseQuillo(*quillo);
    // Called without a check for the elements, unlike its neighbours, because a missing
    // "applemusic" has an effect of its own.
    parseStreaming(child(*info, "applemusic"), child(*info, "spotify"));
    if (auto* youtube = child(*info, "youtube"))
        if (auto enabled = nonEmptyAttribute(*youtube, "enabled"))
            sessionDefaults().setBool(boolText(*enabled), "youtube_enabled");
    if (auto* footer = child(*info, "footer")) parseFooter(*footer);
    if (auto* button = child(*info, "store_button")) parseStoreButton(*button);
    // An empty text is stored here, not skipped, so the server can blank the segments set earlier.
    if (auto* search = child(*info, "search_settings"))
        if (auto segments = attribute(*search, "local_audio_segments_v2"))
            sessionDefaults().setObject(Value(*segments), "local_audio_segments");
    if (auto* keys = child(*info, "keys")) parseKeys(*keys);
    // An empty address is stored too; helpDocumentURLString then answers none, which is how the
    // server withdraws the help page.
    if (auto* help = child(*info, "help"))
        if (auto url = attribute(*help, "url")) sessionDefaults().setObject(Value(*url), kHelpURLKey);
    if (auto* permissions = child(*info, "facebook_permissions")) parsePermissions(*permissions);

    sessionDefaults().setObject(Value(platform::Clock::current()->now()), kRefreshDateKey);
    sessionDefaults().synchronizeSoon();
    return true;
}

// A fresh install is worth its price-list value once per run; the "b" edition's install is not.
void PRVAppSession::addInstallValueOnce() {
    // Every accepted document comes through here, so the flag keeps a second refresh in the same
    // run from adding the value again.
    if (installValueAdded_ || sessionDefaults().integerForKey(PeravoAppDelegate::kCurrentRunTypeKey) != 0) return;
    // A build without a suffix compares unequal to "b" and goes on to be counted.
    if (VQFRevision::revisionFromAppBundle().packagingSuffix() == std::optional<std::string>("b")) return;
    installValueAdded_ = true;
    auto manager = LifeTimeValueManager::sharedInstance();
    manager->LTValueIncrementBy(
        manager->LTValue(LifeTimeValueManager::LTVType::premium, "ios", LifeTimeValueManager::LTVAction::i));
}

void PRVAppSession::parseZones(const VQDDataElement& zones) {
    // Without this attribute the overall switch keeps its earlier value, while the zone table
    // below is replaced in any case.
    if (auto show = nonEmptyAttribute(zones, "show_ads")) showAds_ = boolText(*show);
    std::map<std::string, CorvaneAdZone> table;
    for (const auto& zone : zones.elements()) {
        if (!zone || zone->name() != "zone") continue;
        auto name = nonEmptyAttribute(*zone, "name");
        if (!name) continue;
        // Of two zones with the same name the later one wins. A zone that does not state
        // "show_ads" is entered as showing none.
        table.insert_or_assign(*name, CorvaneAdZone(*name, boolText(attribute(*zone, "show_ads").value_or("0"))));
    }
    // The table is built aside and swapped in whole, so zones the new document no longer lists
    // disappear.
    adZones_ = std::move(table);
}

void PRVAppSession::parseLogging(const VQDDataElement& logging) {
    // The address and the token are assigned unconditionally: a "logging" element without them
    // clears the earlier ones. The buffer and interval limits that follow keep their values when
    // absent.
    logServerURLString_ = nonEmptyAttribute(logging, "server_url");
    logToken_ = attribute(logging, "token");
    if (auto v = nonEmptyAttribute(logging, "max_buffer_time")) logMaxBufferTime_ = std::max(10.0, doubleText(*v));
    // Held between 10 and 1000: "5000" is kept as 1000 and "3" as 10.
    if (auto v = nonEmptyAttribute(logging, "max_buffer_count"))
        logMaxBufferCount_ = std::clamp<std::int64_t>(integerText(*v), 10, 1000);
    if (auto v = nonEmptyAttribute(logging, "max_update_check_interval"))
        logMaxUpdateCheckInterval_ = std::max(300.0, doubleText(*v));
    // Stored under the key sessionDuration() reads, held between 10 and 86400, so "5" becomes 10.
    if (auto v = nonEmptyAttribute(logging, "session_timeout"))
        sessionDefaults().setDouble(std::clamp(doubleText(*v), 10.0, 86400.0), "session_duration");
    auto analytics = attribute(logging, "ll_enabled");
    // Analytics count as on when the attribute is missing; only a text that reads as false turns
    // them off.
    sessionDefaults().setBool(!analytics || boolText(*analytics), "inAppAnalyticsEnabled");

    // Groups sit in "groups" (which also names the default levels) or straight in "logging".
    std::map<std::string, std::set<std::string>> groups;
    // Levels are merged, not replaced: a group listed in both places with "a" and with "b, c" ends
    // with a, b and c. A group without a name or without levels is left out.
    auto readGroups = [&](const VQDDataElement& parent) {
        for (const auto& group : parent.elements()) {
            if (!group || group->name() != "group") continue;
            auto name = nonEmptyAttribute(*group, "name");
            auto levels = splitList(attribute(*group, "level").value_or(""));
            if (name && !levels.empty()) groups[*name].insert(levels.begin(), levels.end());
        }
    };
    readGroups(logging);
    if (auto* groupsElement = child(logging, "groups")) {
        readGroups(*groupsElement);
        auto levels = splitList(attribute(*groupsElement, "default_levels").value_or(""));
        // Default levels change only when a "groups" element is present; one without
        // "default_levels" empties the set.
        defaultLogLevels_ = std::set<std::string>(levels.begin(), levels.end());
    }
    // Replaces the whole map, so a "logging" element that names no groups removes the earlier
    // ones.
    logGroups_ = std::move(groups);
}

// The sync tuning: each present, non-empty attribute overwrites its default within its limits.
void PRVAppSession::parsePerUser(const VQDDataElement& perUser) {
    // The name serves as both the attribute and the user defaults key, so renaming one renames the
    // other. The limits are doubles for either kind; those of the integer entries are whole
    // numbers, so the cast back loses nothing.
    struct Limit {
        const char* name;
        double low, high;
        bool integer;
    };
    static constexpr std::array<Limit, 7> limits = {{
        {"pull_batch_size", 1, 100, true},
        {"push_batch_size", 1, 100, true},
        {"inter_batch_delay", 0, 60, false},
        {"retry_delay", 0, 60, false},
        {"auto_sync_interval", 5, 600, false},
        {"rate_limit_interval", 1, 600, false},
        {"reset_db_minimum_interval", 3600, 2600000, false},
    }};
    for (const Limit& limit : limits) {
        auto text = nonEmptyAttribute(perUser, limit.name);
        if (!text) continue;
        // The flag decides the stored type as well as the clamp: "250" for "pull_batch_size" is
        // stored as the integer 100, and "0.5" for "retry_delay" stays the double 0.5.
        if (limit.integer)
            sessionDefaults().setInteger(std::clamp<std::int64_t>(integerText(*text), static_cast<std::int64_t>(limit.low),
                                                                  static_cast<std::int64_t>(limit.high)),
                                         limit.name);
        else
            sessionDefaults().setDouble(std::clamp(doubleText(*text), limit.low, limit.high), limit.name);
    }
}

// The voice assistant's switch, listening-screen texts and silence limits (kept as texts).
void PRVAppSession::setQuilloHooks(QuilloHooks hooks) { sessionQuilloHooks() = std::move(hooks); }

// The voice manager stores the switch itself and tells its observers when it changes; the hints
// ("hint" elements with "title" and "subtitle", an absent text read as empty) always go to it.
void PRVAppSession::parseQuillo(const VQDDataElement& quillo) {
    const auto& hooks = sessionQuilloHooks();
    if (auto enabled = nonEmptyAttribute(quillo, "enabled")) {
        // With a hook installed nothing is written here, since the hook's owner does the storing;
        // the direct write serves runs where no hook has been set.
        if (hooks.setQuilloEnabledByServer)
            hooks.setQuilloEnabledByServer(boolText(*enabled));
        else
            sessionDefaults().setBool(boolText(*enabled), "quillo_enabled_by_server");
    }
    if (hooks.setHints) {
        std::vector<std::string> titles, subtitles;
        for (const auto& e : quillo.elements()) {
            if (!e || e->name() != "hint") continue;
            // Both lists grow on each hint, even for absent texts, so a title and its subtitle
            // share an index. A document without hints hands over two empty lists, which replaces
            // what was there.
            titles.push_back(attribute(*e, "title").value_or(""));
            subtitles.push_back(attribute(*e, "subtitle").value_or(""));
        }
        hooks.setHints(titles, subtitles);
    }
    static constexpr std::array<std::pair<const char*, const char*>, 5> texts = {{
        {"listening_screen_title", "quillo_listening_screen_title"},
        {"listening_screen_subtitle", "quillo_listening_screen_subtitle"},
        {"max_silence_seconds", "Max Silence Seconds"},
        {"max_silence_after_partial_query_seconds", "Max Silence After Partial Query Seconds"},
        {"max_silence_after_full_query_seconds", "Max Silence After Full Query Seconds"},
    }};
    // An attribute that is present but empty overwrites the stored text; only a missing one leaves
    // it alone.
    for (auto [name, key] : texts)
        if (auto value = attribute(quillo, name)) sessionDefaults().setObject(Value(*value), key);
}

// A missing "applemusic" element turns that service off; a missing token goes back to the
// registered one.
void PRVAppSession::parseStreaming(const VQDDataElement* appleMusic, const VQDDataElement* spotify) {
    bool changed = false;
    auto setSwitch = [&](const char* key, bool on) {
        // The comparison must come before the write, or no change would ever be seen. The flag is
        // shared by both services, so switching both still posts one notification.
        if (sessionDefaults().boolForKey(key) != on) changed = true;
        sessionDefaults().setBool(on, key);
    };
    setSwitch("AppleMusicEnabled", appleMusic && boolText(attribute(*appleMusic, "enabled").value_or("0")));
    static constexpr std::array<std::pair<const char*, const char*>, 3> tokens = {{
        {"affiliate_token", "appleMusicAffiliateTokenUserDefaultsKey"},
        {"figaro_token", "appleMusicFigaroTokenUserDefaultsKey"},
        {"campaign_token", "appleMusicCampaignTokenUserDefaultsKey"},
    }};
    for (auto [name, key] : tokens) {
        // With the element missing altogether, all three tokens are removed.
        auto token = appleMusic ? nonEmptyAttribute(*appleMusic, name) : std::nullopt;
        if (token)
            sessionDefaults().setObject(Value(*token), key);
        else
            sessionDefaults().removeObjectForKey(key);
    }
    // Here absence means no change, unlike Apple Music: a missing element or an empty "enabled"
    // leaves the Spotify switch as stored.
    if (spotify)
        if (auto enabled = nonEmptyAttribute(*spotify, "enabled")) setSwitch("spotify_integration_enabled", boolText(*enabled));
    // Only the switches count as a change; new tokens alone post nothing.
    if (changed)
        platform::NotificationCenter::defaultCenter().postOnMainQueue(
            platform::Notification{kServiceAvailabilityChangedNotification, nullptr, {}});
}

// Each footer link is kept as an archived link; a child without attributes removes its key.
void PRVAppSession::parseFooter(const VQDDataElement& footer) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> links = {{
        {"facebook_like", "footer_facebook_like_url"},
        {"twitter_follow", "footer_twitter_follow_url"},
        {"app_rating", "footer_appstore_rate_url"},
        {"contact_us", "footer_contact_us_url"},
    }};
    for (auto [name, key] : links) {
        const VQDDataElement* element = child(footer, name);
        // A link the footer does not mention stays as stored, so removing one takes its element
        // without attributes.
        if (!element) continue;
        const auto& attributes = element->attributes();
        if (!attributes || attributes->empty()) {
            sessionDefaults().removeObjectForKey(key);
            continue;
        }
        auto link = PeravoExternalLink::initWithAttributes(*attributes);
        // The link goes in as archived data, so whoever reads these keys has to unarchive it.
        sessionDefaults().setObject(Value(platform::KeyedArchiver::archivedData(platform::ArchiveNode(link))), key);
    }
}

void PRVAppSession::parseStoreButton(const VQDDataElement& button) {
    std::string size = attribute(button, "size").value_or("m");
    std::transform(size.begin(), size.end(), size.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<const char*, 5> sizes = {"xs", "s", "m", "l", "xl"};
    auto it = std::find(sizes.begin(), sizes.end(), size);
    // The stored size is the index in the list: "XL" is lowered to "xl" and gives 4. A missing
    // attribute starts as "m" and gives 2, the same as a text not in the list.
    iTunesButtonSize_ = it == sizes.end() ? 2 : static_cast<int>(it - sizes.begin());
    if (auto inApp = attribute(button, "use_inapp_itunes_browser"))
        sessionDefaults().setBool(boolText(*inApp), "use_inapp_itunes_browser");
}

// Service keys arrive with the document; none is built into the application.
void PRVAppSession::parseKeys(const VQDDataElement& keys) {
    // Each name is both attribute and defaults key; "inapp_analytics_key" must match
    // VQInAppAnalytics::kSessionDocumentKeyDefaultsKey. An empty value keeps the key received
    // earlier.
    for (const char* name : {"twitter_key", "twitter_secret", "facebook_appId", "inapp_analytics_key"})
        if (auto value = nonEmptyAttribute(keys, name)) sessionDefaults().setObject(Value(*value), name);
}

void PRVAppSession::parsePermissions(const VQDDataElement& permissions) {
    // Both lists are replaced together, so an attribute missing from the element leaves its list
    // empty.
    facebookBasicPermissions_ = splitList(attribute(permissions, "basic").value_or(""));
    facebookExtendedPermissions_ = splitList(attribute(permissions, "extended").value_or(""));
}
