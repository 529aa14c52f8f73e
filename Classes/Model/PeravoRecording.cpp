/*
 * Makes recordings by three routes: from XML attributes while a parser is running, from an element
 * tree already read, or from an identifier with optional time bounds, for which the audio URL is
 * built here. On the parser route the object takes the parser over, picks the singer out of the
 * nested user elements and gives the parser back at its own closing tag. The free function at the
 * end walks a "recordings" element and uses the third route for each child it accepts.
 */
#include "Classes/Model/PeravoRecording.h"

#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/PeravoUser.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <charconv>

namespace {

// The initializer matters for its side effect: it registers the class under its archive name
// during static initialization.
const bool kPeravoRecordingRegistered = platform::ArchivableRegistry::registerClass<PeravoRecording>(PeravoRecording::kClassName);

// The shortest decimal text that reads back as the same number.
std::string decimal(double value) {
    // The shortest form of a double needs at most 24 characters, so 32 always suffice and the
    // error code is not checked. to_chars writes no terminating zero, hence the string is built
    // from the pointer range.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::shared_ptr<PeravoRecording> PeravoRecording::initWithAttributes(const platform::Dictionary& a, platform::XMLParser* parser) {
    auto id = attributeTrimmed(a, "recording_id");
    if (!id) return nullptr;
    auto recording = std::make_shared<PeravoRecording>();
    recording->recordingId_ = std::move(id);
    recording->fullUrl_ = attributeTrimmed(a, "full_url");
    recording->matchedPartUrl_ = attributeTrimmed(a, "matched_url");
    // Without a parser the recording keeps just its attribute values, and the singer's name and
    // photo stay unset.
    if (parser) recording->handOver_.take(*parser, recording);
    return recording;
}

std::shared_ptr<PeravoRecording> PeravoRecording::initWithSyncDataElement(const VQDDataElement& element) {
    const auto& a = elementAttributes(element);
    auto id = attributeTrimmed(a, "recording_id");
    if (!id) return nullptr;
    auto recording = std::make_shared<PeravoRecording>();
    recording->recordingId_ = std::move(id);
    recording->fullUrl_ = attributeTrimmed(a, "full_url");
    recording->matchedPartUrl_ = attributeTrimmed(a, "matched_url");
    // Name and photo come from the same first user. A missing or empty user list leaves both
    // unset.
    if (auto users = peravoUsersFromUsersElement(element); users && !users->empty()) {
        recording->username_ = users->front()->username();
        recording->userPhotoUrl_ = users->front()->primaryImage();
    }
    return recording;
}

std::shared_ptr<PeravoRecording> PeravoRecording::initWithRecordingID(std::string recordingId,
                                                                      std::optional<double> matchedAudioStart,
                                                                      std::optional<double> matchedAudioEnd,
                                                                      const std::optional<std::vector<std::string>>& userNames) {
    auto recording = std::make_shared<PeravoRecording>();
    recording->recordingId_ = recordingId;
    if (userNames && !userNames->empty()) recording->username_ = userNames->front();
    // Both bounds are needed: with just one, matchedPartUrl_ stays unset. Bounds of 1.5 and 4 give
    // "start" 1.5 and "end" 4. This route never sets fullUrl_.
    if (matchedAudioStart && matchedAudioEnd) {
        recording->matchedPartUrl_ = stringByAppendingURLQueryParameters_vqf(
            kRecordingAudioBaseURL, platform::Dictionary{{"method", "getRecordingAudio"},
                                                         {"recording_id", recordingId},
                                                         {"start", decimal(*matchedAudioStart)},
                                                         {"end", decimal(*matchedAudioEnd)}});
    }
    return recording;
}

std::optional<std::string> PeravoRecording::HTMLEncodedLocalizedStringRepresentation() const {
    // The name is encoded before it goes into the format, so the text of the format itself is left
    // as it is. A recording without a singer uses the localized text for an unknown user.
    auto singer =
        vqf_stringByEncodingForMailTo(username_ ? *username_ : VQULocalizedString::mailMessageUnknownUsernameStringKey());
    return fillFormat(VQULocalizedString::mailMessageUsernameSingingStringKey(), {singer, "", ""});
}

void PeravoRecording::parserDidStartElement(platform::XMLParser&, const std::string& elementName,
                                            const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                            const platform::XMLAttributes& attributes) {
    // The first user with a name is the singer; a nameless one before it leaves only its photo.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != "user" || username_) return;
    // Both fields are assigned for each user until one has a name, so once username_ is set the
    // photo belongs to that same user.
    username_ = attributeTrimmed(attributes.dictionary(), "username");
    userPhotoUrl_ = attributeTrimmed(attributes.dictionary(), "user_primary_image");
}

void PeravoRecording::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                          const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    // End tags of nested elements such as "user" pass through here too; the parser must stay with
    // this object until "recording" closes.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "recording") handOver_.giveBack(parser);
}

// These keys are the stored format and must match initWithCoder; a renamed key would no longer
// find the value in archives already written.
void PeravoRecording::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(recordingId_, "recordingId");
    coder.encodeString(fullUrl_, "fullUrl");
    coder.encodeString(matchedPartUrl_, "matchedPartUrl");
    coder.encodeString(username_, "username");
    coder.encodeString(userPhotoUrl_, "userPhotoUrl");
}

void PeravoRecording::initWithCoder(platform::KeyedUnarchiver& coder) {
    recordingId_ = coder.decodeString("recordingId");
    fullUrl_ = coder.decodeString("fullUrl");
    matchedPartUrl_ = coder.decodeString("matchedPartUrl");
    username_ = coder.decodeString("username");
    userPhotoUrl_ = coder.decodeString("userPhotoUrl");
}

std::optional<std::vector<std::shared_ptr<PeravoRecording>>>
peravoRecordingsFromRecordingsElementIncludeUsers(const VQDDataElement& element, bool includeUsers) {
    // No "recordings" child gives none, while one without a usable "recording" gives an empty
    // vector, so callers can tell the two apart.
    auto index = element.indexOfFirstElementWithName(std::string("recordings"));
    if (index == VQDDataElement::NotFound) return std::nullopt;
    std::vector<std::shared_ptr<PeravoRecording>> recordings;
    for (const auto& child : element.objectInElementsAtIndex(index)->elements()) {
        if (!child || child->name() != "recording") continue;
        const auto& a = elementAttributes(*child);
        auto id = attributeText(a, "recording_id");
        if (!id || id->empty()) continue;
        auto bound = [&](std::string_view key) -> std::optional<double> {
            auto text = attributeText(a, key);
            if (!text || text->empty()) return std::nullopt;
            // The value is narrowed to float and widened again before decimal() prints it: "12.5"
            // is exact and stays 12.5, while "0.1" reaches the URL as 0.10000000149011612.
            return static_cast<float>(platform::stringDoubleValue(*text));
        };
        // None means names were not asked for, an empty vector that no user was found;
        // initWithRecordingID leaves username_ unset for both.
        std::optional<std::vector<std::string>> names;
        if (includeUsers) {
            names.emplace();
            if (auto users = peravoUsersFromUsersElement(*child))
                for (const auto& user : *users) names->push_back(*user->username());
        }
        recordings.push_back(
            PeravoRecording::initWithRecordingID(*id, bound("matched_audio_start"), bound("matched_audio_end"), names));
    }
    return recordings;
}
