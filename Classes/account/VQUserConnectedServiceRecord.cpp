/*
 * Builds the record of one connected service from its XML element, choosing the subclass by the
 * "name" attribute. The factory hands back a base pointer, so a caller must cast to reach the
 * fields. Attribute texts come through vq_trimmedAttribute, and the two helpers turn an absent one
 * into false or 0.
 */
#include "Classes/account/VQUserConnectedServiceRecord.h"

#include "Classes/account/VQDDataElement+Accounts.h"
#include "platform/foundation/StringValues.h"

#include <cstdlib>

namespace {

bool recordBoolean(const VQDDataElement& element, const char* name) {
    const auto text = vq_trimmedAttribute(element, name);
    return text && platform::stringBoolValue(*text);
}

// strtod reads the leading number and ignores the rest: "12abc" gives 12, and text with no number
// gives 0, the same as an absent attribute.
double recordNumber(const VQDDataElement& element, const char* name) {
    const auto text = vq_trimmedAttribute(element, name);
    return text ? std::strtod(text->c_str(), nullptr) : 0;
}

} // namespace

std::shared_ptr<VQUserConnectedServiceRecord>
VQUserConnectedServiceRecord::connectServiceRecordFromXMLElement(const VQDDataElement* element) {
    if (!element) return nullptr;
    const auto name = vq_trimmedAttribute(*element, "name");
    // An absent name is an empty optional, which equals none of the literals, so the element falls
    // through to the final null.
    if (name == "spotify") {
        auto record = std::make_shared<VQUserSpotifyConnectedServiceRecord>();
        record->displayName = vq_trimmedAttribute(*element, "display_name");
        record->accessTokenForOriginalSpotifySDK = vq_trimmedAttribute(*element, "access_token");
        record->spotifyId = vq_trimmedAttribute(*element, "id");
        record->autoAddToPlaylist = recordBoolean(*element, "auto_add_playlist");
        record->credential = vq_trimmedAttribute(*element, "credential");
        record->credentialExpiration = recordNumber(*element, "credential_expiration");
        return record;
    }
    if (name == "facebook") {
        auto record = std::make_shared<VQUserFacebookConnectedServiceRecord>();
        record->accessToken = vq_trimmedAttribute(*element, "access_token");
        // Presence is tested first because recordNumber gives 0 for a missing attribute, which
        // would become a date at the start of 1970 instead of no date.
        if (vq_trimmedAttribute(*element, "access_token_expiration"))
            record->accessTokenExpiryDate =
                platform::Date::fromTimeIntervalSince1970(recordNumber(*element, "access_token_expiration"));
        // Only the exact text "1" turns sharing on; this does not go through stringBoolValue as
        // recordBoolean does.
        record->autoshare = vq_trimmedAttribute(*element, "autoshare") == "1";
        return record;
    }
    if (name == "twitter") {
        auto record = std::make_shared<VQUserTwitterConnectedServiceRecord>();
        record->accessToken = vq_trimmedAttribute(*element, "access_token");
        record->accessTokenSecret = vq_trimmedAttribute(*element, "access_token_secret");
        record->autoshare = vq_trimmedAttribute(*element, "autoshare") == "1";
        return record;
    }
    if (name == "applemusic") {
        auto record = std::make_shared<VQUserAppleMusicConnectedServiceRecord>();
        record->autoAddToPlaylist = recordBoolean(*element, "auto_add_playlist");
        return record;
    }
    return nullptr;
}
