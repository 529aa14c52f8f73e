// The share texts: the server's request and answer, the lookups and what each target posts.
#include "Classes/social/VQSocialShareManager.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/account/VQOAuth1Signer.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/XMLParser.h"
#include "platform/system/TimeZone.h"

#include <cstdio>

namespace {

// An unset preference reads as an empty string, so callers need no separate case for it:
// twitterShareMessage then adds no delimiter, and postText starts from nothing.
std::string shareTextDefaultShareText() {
    return platform::UserDefaults::standardUserDefaults().stringForKey(VQSocialShareManager::kDefaultShareTextKey).value_or("");
}

// Reads "share_messages" (the global section) and each "share_message" (a section by its "type").
class ShareMessagesParserDelegate : public platform::XMLParserDelegate {
public:
    // Filled while the parser runs and moved out by shareObjectFromAnswer once parsing has
    // succeeded.
    VQShareObject object;
    void parserDidStartElement(platform::XMLParser&, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        if (name == "share_messages") {
            // The section is assigned whole, so a second "share_messages" element would replace
            // the first, not merge with it.
            object.sections["global"] = attributes.dictionary();
        } else if (name == "share_message") {
            // An element without a "type" is skipped, and a repeated type keeps the last element.
            // For example, type="twitter" message="Hi" becomes the section "twitter", where
            // valueForKey("message", "twitter") finds "Hi".
            if (auto type = attributes.find("type")) object.sections[std::string(*type)] = attributes.dictionary();
        }
    }
};

} // namespace

std::optional<std::string> VQSocialShareManager::shareObjectValueForKey(const VQShareObject& shareObject, std::string_view key,
                                                                        std::string_view section) {
    return shareObject.valueForKey(key, section);
}

// The item's dynamic type picks the id parameter and the first match wins. A null item fails each
// cast and leaves only the site id to try; an item of some other type adds no id at all.
std::string VQSocialShareManager::shareMessagesURL(const Share& share) {
    std::string url = VQServerHosts::secureAPIBaseURL() + "?method=getShareMessages";
    // A missing id is sent as an empty value: its parameter stays in the URL.
    auto encoded = [](const std::optional<std::string>& text) { return VQOAuth1Signer::percentEncode(text.value_or("")); };
    const PeravoItem* item = share.item.get();
    if (auto track = dynamic_cast<const PeravoTrack*>(item)) {
        url += "&track_id=" + encoded(track->itemId());
    } else if (auto artist = dynamic_cast<const PeravoArtist*>(item)) {
        url += "&artist_id=" + encoded(artist->itemId());
    } else if (auto album = dynamic_cast<const PeravoAlbum*>(item)) {
        url += "&album_id=" + encoded(album->itemId());
    } else if (auto site = dynamic_cast<const PeravoWebSite*>(item)) {
        url += "&station_id=" + encoded(site->itemId());
    } else if (auto chart = dynamic_cast<const VQFChart*>(item)) {
        // The chart's type and genre are server words with spaces: encoded like every value.
        url += "&chart_type=" + encoded(chart->type());
        if (!share.chartGenre.empty()) url += "&genre=" + encoded(share.chartGenre);
    } else if (!item && share.siteID) {
        // Reached only without an item, so a share that has both is asked for by its item.
        url += "&site_id=" + encoded(share.siteID);
    }
    // Whole hours toward zero: UTC-3:30 is -3.0, UTC+5:30 is 5.0.
    const int seconds = platform::TimeZone::local().secondsFromGMT(platform::Clock::current()->now());
    char position[32];
    // The integer division has to come before the cast: 19800 / 3600 gives 5 and is sent as 5.0,
    // while casting first would send 5.5.
    std::snprintf(position, sizeof position, "&position=%0.1f", static_cast<double>(seconds / 3600));
    return url + position;
}

platform::Result<VQShareObject> VQSocialShareManager::shareObjectFromAnswer(const platform::Data& body) {
    auto delegate = std::make_shared<ShareMessagesParserDelegate>();
    platform::XMLParser parser(body);
    // With namespaces off, the delegate compares element names as they are written in the answer.
    parser.setShouldProcessNamespaces(false);
    parser.setDelegate(delegate);
    // The fallback covers a parse that fails without leaving an error, so a failed Result has an
    // error in either case.
    if (!parser.parse()) return parser.parserError().value_or(platform::Error("NSXMLParserErrorDomain", 1, "unreadable answer"));
    // Well-formed XML with neither element still succeeds and gives an object without sections;
    // lookups in it must cope with missing values.
    return std::move(delegate->object);
}

// The "email_html" section does double duty: it holds the mail text under "body", and its presence
// lets shareObjectForNetworks use this object without asking the server.
VQShareObject VQSocialShareManager::localShareObjectForText(const std::string& text) {
    VQShareObject object;
    object.sections["email_html"] = {{"body", platform::Value(text)}};
    for (const char* section : {"sms", "facebook", "twitter"}) object.sections[section] = {{"message", platform::Value(text)}};
    return object;
}

// Works on a copy, so the caller's object stays as it was. The "global" section is created if
// absent, even when no placemark comes, and a new placemark replaces an earlier one.
VQShareObject VQSocialShareManager::shareObjectWithPlacemark(const VQShareObject& shareObject,
                                                             std::optional<platform::Value> placemark) {
    VQShareObject copy = shareObject;
    auto& global = copy.sections["global"];
    if (placemark) global["placemark"] = std::move(*placemark);
    return copy;
}

std::string VQSocialShareManager::displayAccessoryText(const Share& share) {
    if (!share.shareObject) return {};
    std::string text = share.shareObject->valueForKey("message", "twitter").value_or("");
    // Leaving here keeps the lyrics suffix from standing alone when there is no Twitter message.
    if (text.empty()) return text;
    auto track = std::dynamic_pointer_cast<PeravoTrack>(share.item);
    if (track && track->lyricsAligned()) {
        const std::string versefall = VQULocalizedString::shareVersefall();
        if (!versefall.empty()) text += " " + versefall;
    }
    return text;
}

// Joins the default text, the delimiter and the accessory text. With "Listening", " - " and "Song
// X" it gives "Listening - Song X"; with no default text the delimiter is left out too, giving
// "Song X".
std::string VQSocialShareManager::twitterShareMessage(const Share& share, const VQShareObject& shareObject) {
    std::string text = shareTextDefaultShareText();
    if (!text.empty())
        if (auto delimiter = shareObject.ownValueForKey("delimiter", "global")) text += *delimiter;
    return text + displayAccessoryText(share);
}

// A link that does not parse as a URL counts as no link, and postText then keeps the text it
// already has.
std::optional<std::string> VQSocialShareManager::twitterShareURL(const Share& share) {
    if (!share.shareObject) return std::nullopt;
    auto link = share.shareObject->valueForKey("url", "twitter");
    if (!link || !platform::URL::URLWithString(*link)) return std::nullopt;
    return link;
}

std::string VQSocialShareManager::facebookShareMessage(const VQShareObject& shareObject) {
    return shareObject.valueForKey("message", "facebook").value_or("");
}

// Without a message the text is composed from the stored defaults; a given message is trimmed for
// targets other than Twitter. The Twitter link and the Facebook message are handled last,
// whichever way the text began.
std::string VQSocialShareManager::postText(const Share& share, const VQShareObject& shareObject,
                                           const std::optional<std::string>& message, int type) {
    std::string text;
    if (!message) {
        text = type == VQSocialNetworkTypeTwitter ? twitterShareMessage(share, shareObject) : shareTextDefaultShareText();
    } else {
        text = *message;
        const std::string delimiter = shareObject.ownValueForKey("delimiter", "global").value_or("");
        if (type != VQSocialNetworkTypeTwitter && !delimiter.empty()) {
            // Cuts at the last delimiter, so earlier ones survive: with " - ", "a - b - Song X"
            // becomes "a - b".
            if (auto last = text.rfind(delimiter); last != std::string::npos) {
                text.resize(last);
            } else if (const std::string accessory = displayAccessoryText(share); !accessory.empty()) {
                // The accessory must not be empty here: find would match at the same place forever
                // while erase removed nothing. Each search resumes at the erased position because
                // the rest of the text has moved down to it.
                for (auto at = text.find(accessory); at != std::string::npos; at = text.find(accessory, at))
                    text.erase(at, accessory.size());
            }
        }
    }
    // With a usable link the Twitter text is composed anew and the link follows after a space;
    // without one the text from above stands.
    if (type == VQSocialNetworkTypeTwitter)
        if (auto link = twitterShareURL(share); link && !link->empty())
            text = twitterShareMessage(share, shareObject) + " " + *link;
    // The Facebook message goes into the text only when the texts hold no Facebook url, and it is
    // appended without a separator.
    if (type == VQSocialNetworkTypeFacebook && shareObject.valueForKey("url", "facebook").value_or("").empty())
        text += facebookShareMessage(shareObject);
    return text;
}

std::string VQSocialShareManager::logSocialNetworkStringForActivityType(const std::string& activityType) {
    static const std::map<std::string, std::string, std::less<>> kNames = {
        {"com.apple.UIKit.activity.Mail", "Email"},
        {"com.apple.UIKit.activity.Message", "SMS"},
        {"com.apple.UIKit.activity.PostToFacebook", "Facebook"},
        {"com.apple.UIKit.activity.PostToTwitter", "Twitter"},
        {"com.facebook.Messenger.ShareExtension", "Messenger"},
        {"net.whatsapp.WhatsApp.ShareExtension", "WhatsApp"},
        {"pinterest.ShareExtension", "Pinterest"},
        {"com.tencent.xin.sharetimeline", "WeChat"},
        {"jp.naver.line.Share", "LINE"},
    };
    auto found = kNames.find(activityType);
    // An unlisted activity is logged under its own identifier, so the event still tells which one
    // was chosen.
    return found == kNames.end() ? activityType : found->second;
}
