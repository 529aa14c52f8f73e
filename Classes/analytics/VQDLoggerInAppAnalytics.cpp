/*
 * Mirrors logged events to the in-app analytics service, choosing by event name which parameters
 * go along as attributes. UI events take a path of their own: display impressions are filtered by
 * element, the event is shared with the service, and its attributes are built later by a callback.
 * Other recognised events have their attributes built at once, and unrecognised ones are dropped.
 * An event tagged through the logging entry points is followed by an upload if the user default
 * allows it. A positive "value" among a UI event's extra parameters also raises the customer's
 * lifetime value.
 */
#include "Classes/analytics/VQDLoggerInAppAnalytics.h"

#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/analytics/VQDLogRedaction.h"
#include "Classes/analytics/VQInAppAnalytics.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <unordered_set>

namespace {
// The order here is free, since lookups use the sorted copy. A parameter missing from this list
// reaches the service only if it comes in through "extraParams".
const std::vector<std::string> kUIAttributeKeys = {"pageName",        "uiElement",      "uiElement2",   "impression",
                                                   "itemIDType",      "itemID",         "cardName",     "campaignName",
                                                   "positionOnPage",  "positionInCard", "destination",  "layout_id",
                                                   "playerUIElement", "screenName",     "playerScreen", "vqTrackId"};

// The same in the parameters' own order, so a UI event's attributes are picked in one pass.
const std::vector<std::string>& sortedUIAttributeKeys() {
    // Built once on first use; initialisation of a local static is thread-safe.
    static const std::vector<std::string> keys = [] {
        auto sorted = kUIAttributeKeys;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return keys;
}

// Consulted only for UI events whose impression is "display". The match is exact and
// case-sensitive, so a new element's displays stay unreported until its name is added here.
const std::unordered_set<std::string>& mirroredDisplayElements() {
    static const std::unordered_set<std::string> elements = {"orangeButtonResultsOmr",
                                                             "orangeButtonResultsSite",
                                                             "orangeButtonResultsFailed",
                                                             "orangeButtonResultsOmrOsr",
                                                             "orangeButtonResultsSing",
                                                             "orangeButtonResultsStation",
                                                             "versefall",
                                                             "staticLyrics",
                                                             "searchLyrics",
                                                             "card",
                                                             "navDrawerSwipe",
                                                             "accountSigninEmail",
                                                             "accountSigninFacebook",
                                                             "accountSkip",
                                                             "accountClose",
                                                             "accountCreateSuccess",
                                                             "accountCreateError",
                                                             "orangeButtonStart",
                                                             "preScreenPushAllow",
                                                             "preScreenPushDontAllow",
                                                             "systemPushAllow",
                                                             "systemPushDontAllow",
                                                             "preScreenLocationAllow",
                                                             "preScreenLocationDontAllow",
                                                             "systemLocationAllow",
                                                             "systemLocationDontAllow",
                                                             "microphoneAllow",
                                                             "microphoneDontAllow",
                                                             "microphoneSettings",
                                                             "firstLaunchTutorial",
                                                             "homepageFeedTutorial",
                                                             "playlistTutorial",
                                                             "mapTutorial",
                                                             "textSaySearchNoResults",
                                                             "premiumRow",
                                                             "adImpression",
                                                             "playPreview",
                                                             "select",
                                                             "dismiss",
                                                             "switchStreamingTutorial",
                                                             "videoFloatyPlayer",
                                                             "homeScrollEd",
                                                             "quillonetStart",
                                                             "quillonetHintSubtittleText",
                                                             "quillonetResponseMute",
                                                             "quillonetCommand",
                                                             "sidescrollingPanelBody",
                                                             "sidescrollingPanelTitle",
                                                             "quillonetTranscription",
                                                             "quillonetHelp",
                                                             "popup",
                                                             "tutorialButton",
                                                             "orangeButtonTutorial",
                                                             "quillonetTutorial",
                                                             "shareSuccessAuto",
                                                             "shareErrorAuto",
                                                             "accountEmailVerificationPopup",
                                                             "accountSuccessfullyCreatedToast",
                                                             "accountExistsToast",
                                                             "accountSignInBadCredentialsToast",
                                                             "accountSuccessfulSignInToast",
                                                             "accountPasswordResetSentToast",
                                                             "accountEditEmailFailedToast",
                                                             "accountEditEmailSuccessfulToast",
                                                             "accountEditSuccessfulToast",
                                                             "watchVideo",
                                                             "watchVideoIcon",
                                                             "youTubeOptIn",
                                                             "youTubeOptInDismiss"};
    return elements;
}

// The setting is read on each call, so a change takes effect with the next event. It governs the
// upload only: the event has been tagged by then either way.
void uploadIfEnabled() {
    if (platform::UserDefaults::standardUserDefaults().boolForKey("inAppAnalyticsEnabled")) VQInAppAnalytics::upload();
}

// Parameters that are absent, null or empty strings are left out rather than sent blank.
void tag(const std::string& event, const platform::Dictionary& parameters, const std::vector<std::string>& keys) {
    platform::Dictionary attributes;
    VQDLoggerInAppAnalytics::updateAttributesDictionary(attributes, parameters, keys);
    VQInAppAnalytics::tagEvent(event, std::move(attributes));
}

// A UI event's attributes, picked as `updateAttributesDictionary` picks them by walking both
// sorted lists together, with those of its extra parameters.
platform::Dictionary uiElementAttributes(const VQDEventParameters& p) {
    platform::Dictionary attributes;
    const auto& keys = sortedUIAttributeKeys();
    // The key position only moves forward, which is correct only while both lists ascend by name.
    // For names "action", "itemID" and "pageName", the first finds no equal key and is skipped,
    // and the other two match as the position advances.
    auto key = keys.begin();
    for (const auto& [name, value] : p) {
        while (key != keys.end() && *key < name) ++key;
        // No keys remain, so no later name can match either.
        if (key == keys.end()) break;
        if (*key != name || value.isNull() || (value.isString() && value.string().empty())) continue;
        // Names arrive in ascending order, so the end is the right hint and the insertion needs no
        // search.
        attributes.emplace_hint(attributes.end(), name, value);
    }
    const platform::Value* extra = p.find("extraParams");
    if (!extra || !extra->isString() || extra->string().empty()) return attributes;
    // Extras are assigned, so one named like a picked attribute replaces it: "pageName:home"
    // overrides the event's own pageName. Unlike the picked ones, extras with empty text are kept.
    for (const auto& [name, value] : VQDLoggerInAppAnalytics::extraParamsStringToDictionary(extra->string()))
        if (VQDLoggerInAppAnalytics::extraParamKeyShouldBeReportedToInAppAnalytics(name)) attributes[name] = value;
    return attributes;
}

// The customer value a UI event's extra "value" names (0: none).
std::int64_t customerValue(const VQDEventParameters& p) {
    const platform::Value* extra = p.find("extraParams");
    if (!extra || !extra->isString() || extra->string().empty()) return 0;
    platform::Dictionary x = VQDLoggerInAppAnalytics::extraParamsStringToDictionary(extra->string());
    // Parsed extras are strings, so integerValue does the conversion here. The contains test keeps
    // at() from being called for a missing key.
    return x.contains("value") ? x.at("value").integerValue() : 0;
}

// Runs when the service needs the attributes. The source must be the VQDLoggedEvent handed over in
// tagUiElementEvent, since the cast is unchecked.
platform::Dictionary madeUiElementAttributes(const void* source) {
    platform::Dictionary attributes = uiElementAttributes(static_cast<const VQDLoggedEvent*>(source)->parameters);
    // Redacts the picked copy; the shared event is const and stays as it was logged.
    VQDLogRedaction::redact(attributes);
    return attributes;
}

// Zero and negative values are ignored, so an event can raise the lifetime value but never lower
// it.
void countCustomerValue(std::int64_t value) {
    if (value > 0) LifeTimeValueManager::sharedInstance()->LTValueIncrementBy(value);
}

// Maps zero and negative values to no increase, matching the condition in countCustomerValue, so
// the tagged event and the local total agree.
std::optional<std::int64_t> increase(std::int64_t value) { return value > 0 ? std::optional<std::int64_t>(value) : std::nullopt; }

// Every logged UI event passes here: the service keeps the event itself, unchanged, and makes
// its attributes only if its calls are read.
void tagUiElementEvent(const std::shared_ptr<const VQDLoggedEvent>& event) {
    // Parsed now although the attributes are deferred, because both the tag and the lifetime total
    // need the number at once.
    std::int64_t value = customerValue(event->parameters);
    // The shared pointer goes along with the callback so that the event is still there when the
    // attributes are made.
    VQInAppAnalytics::tagEvent(event->event, platform::InAppAnalyticsService::DeferredAttributes{event, &madeUiElementAttributes},
                               increase(value));
    countCustomerValue(value);
}
} // namespace

// Wraps the dictionary form in a shared event so both entry points follow the same path. The
// event, group and parameters are copied, so the caller's dictionary may change afterwards.
void VQDLoggerInAppAnalytics::inAppAnalyticsLogNowWithEvent(const std::string& event, const std::string& group,
                                                            const platform::Dictionary& p, const std::vector<std::string>&) {
    inAppAnalyticsLogEvent(std::make_shared<const VQDLoggedEvent>(VQDLoggedEvent{event, group, VQDEventParameters(p)}));
}

void VQDLoggerInAppAnalytics::inAppAnalyticsLogEvent(const std::shared_ptr<const VQDLoggedEvent>& logged) {
    const std::string& event = logged->event;
    if (event == "uiEvent" || event == "uiEvent2" || event == "playerUIEvent") {
        const VQDEventParameters& p = logged->parameters;
        // Only an impression of "display" is filtered. A UI event with another impression, or with
        // none, goes straight to tagging.
        if (const platform::Value* impression = p.find("impression");
            impression && impression->isString() && impression->string() == "display") {
            // "uiEvent" names its element in "uiElement", the other two in "uiElement2". A
            // "uiEvent" displaying "card" is reported; one displaying an unlisted element returns
            // here, with no tag, no upload and no customer value counted.
            const platform::Value& element = p[event == "uiEvent" ? "uiElement" : "uiElement2"];
            if (!element.isString() || !uiElementDisplayShouldBeReportToInAppAnalytics(element.string())) return;
        }
        tagUiElementEvent(logged);
        uploadIfEnabled();
        return;
    }
    // The conversion to a dictionary is left until here, so UI events do not pay for it.
    inAppAnalyticsLogOtherEvent(event, logged->parameters.dictionary());
}

// Each branch fixes which parameters leave for the service, so a new parameter on one of the
// key-listed events is not reported until its key is added to that list.
void VQDLoggerInAppAnalytics::inAppAnalyticsLogOtherEvent(const std::string& event, const platform::Dictionary& p) {
    if (event == "streamingConnect") {
        tag(event, p, {"pageName", "impression", "action", "streamingService"});
    } else if (event == "pageFlow") {
        tag(event, p,
            {"pageName", "fromPage", "toPage", "enterTime", "exitTime", "toURLHint", "toURL", "itemID", "campaignName"});
    } else if (event == "onEnterPage" || event == "onExitPage") {
        tag(event, p, {"pageName"});
    } else if (event == "perfAppStartTime") {
        tag(event, p, {"startTime"});
    } else if (event == "perfMusicSearch") {
        platform::Dictionary attributes;
        updateAttributesDictionary(attributes, p, {"pageName"});
        // Copied whenever present, even if null or empty, whereas pageName goes through the filter
        // above.
        if (auto found = p.find("displayTime"); found != p.end()) attributes["displayTime"] = found->second;
        VQInAppAnalytics::tagEvent(event, std::move(attributes));
    } else if (event == "startSession") {
        // Sent by name alone; the event's parameters are not forwarded.
        VQInAppAnalytics::tagEvent(event);
    } else if (event == "trackPlayed" || event == "trackEnded" || event == "newInstall") {
        // These three forward the whole dictionary, so a parameter added to them is reported
        // without a change here.
        VQInAppAnalytics::tagEvent(event, p);
    } else if (event == "deeplink") {
        platform::Dictionary attributes;
        // Both keys skip the null and empty checks: if present, they are forwarded as they are.
        for (const char* key : {"deeplinkSource", "deeplinkURL"})
            if (auto found = p.find(key); found != p.end()) attributes[key] = found->second;
        VQInAppAnalytics::tagEvent(event, std::move(attributes));
    } else {
        // Returning here also skips the upload, since nothing was tagged.
        return;
    }
    uploadIfEnabled();
}

// The immediate counterpart of tagUiElementEvent: it builds the attributes now and returns them to
// the caller. It applies no display filter and triggers no upload, though it does count the
// customer value.
platform::Dictionary VQDLoggerInAppAnalytics::inAppAnalyticsLogNowUiElementEventWithAttributes(const platform::Dictionary& p,
                                                                                               const std::string& event) {
    VQDEventParameters parameters(p);
    platform::Dictionary attributes = uiElementAttributes(parameters);
    std::int64_t value = customerValue(parameters);
    // The attributes are passed without a move because they are still returned below.
    VQInAppAnalytics::tagEvent(event, attributes, increase(value));
    countCustomerValue(value);
    return attributes;
}

// Adds to what the dictionary already holds: a usable parameter overwrites an entry of the same
// name, while a missing, null or empty one leaves that entry alone. uiElementAttributes repeats
// these skip rules, so the two must change together.
void VQDLoggerInAppAnalytics::updateAttributesDictionary(platform::Dictionary& attributes, const platform::Dictionary& parameters,
                                                         const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        auto found = parameters.find(key);
        if (found == parameters.end() || found->second.isNull()) continue;
        if (found->second.isString() && found->second.string().empty()) continue;
        attributes.insert_or_assign(key, found->second);
    }
}

// Splits on commas, then on the first colon of a piece: "a:1,b:x:y,c" gives a = "1" and b = "x:y",
// and drops "c" for want of a colon. Spaces are kept, and a repeated key takes its last value. A
// value cannot contain a comma, as the split comes first.
platform::Dictionary VQDLoggerInAppAnalytics::extraParamsStringToDictionary(const std::string& text) {
    platform::Dictionary result;
    std::size_t start = 0;
    // With <=, a text that is empty or ends in a comma yields one last empty piece, which has no
    // colon and adds nothing. After the last piece start is size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        std::size_t colon = piece.find(':');
        if (colon != std::string::npos) result[piece.substr(0, colon)] = piece.substr(colon + 1);
        start = end + 1;
    }
    return result;
}

// Applies to extra parameters alone. The comparison is exact, so a different spelling or case of
// the key would be reported.
bool VQDLoggerInAppAnalytics::extraParamKeyShouldBeReportedToInAppAnalytics(const std::string& key) {
    return key != "searchTerm";
}

// Takes the bare element name; the caller has already established that the impression is a display
// and that the element is a string.
bool VQDLoggerInAppAnalytics::uiElementDisplayShouldBeReportToInAppAnalytics(const std::string& element) {
    return mirroredDisplayElements().contains(element);
}
