/*
 * Gives view controllers extra properties without adding fields to the class, by keeping each one
 * as an attached value under a string key. Typed helpers convert between Value and optional C++
 * types, and the public getters and setters are thin pairs over them sharing one key. A value of
 * the wrong type reads as absent, or as false for the flags. Only quilloPlayerViewState computes a
 * fallback, from the current player status.
 */
#include "Classes/ui/UIViewController+AdditionalProperties.h"

#include "Classes/ui/PeravoPlayerStatus.h"
#include "platform/ui/ViewController.h"

using platform::Dictionary;
using platform::Value;
using platform::ViewController;

namespace {

std::optional<std::string> text(const ViewController& controller, const char* key) {
    return controller.attachedValue(key).isString() ? controller.attachedValue(key).stringValue() : std::nullopt;
}

// An absent value is stored as an empty Value, so passing nullopt clears the property.
void setText(ViewController& controller, const char* key, std::optional<std::string> value) {
    controller.setAttachedValue(key, value ? Value(std::move(*value)) : Value());
}

// A flag that was never set reads as false, so callers cannot tell unset from false. The flag
// setters store a Value built from a bool, so this relies on isNumber accepting one.
bool number(const ViewController& controller, const char* key) {
    const Value& value = controller.attachedValue(key);
    return value.isNumber() && value.boolValue();
}

// Unlike the flags, this keeps "not set" apart from a stored 0.
std::optional<std::int64_t> integer(const ViewController& controller, const char* key) {
    const Value& value = controller.attachedValue(key);
    return value.isNumber() ? std::optional<std::int64_t>(value.integerValue()) : std::nullopt;
}

void setInteger(ViewController& controller, const char* key, std::optional<std::int64_t> value) {
    controller.setAttachedValue(key, value ? Value(static_cast<long long>(*value)) : Value());
}

std::optional<Dictionary> dictionary(const ViewController& controller, const char* key) {
    const Value& value = controller.attachedValue(key);
    return value.isDictionary() ? std::optional<Dictionary>(value.dictionary()) : std::nullopt;
}

void setDictionary(ViewController& controller, const char* key, std::optional<Dictionary> value) {
    controller.setAttachedValue(key, value ? Value(std::move(*value)) : Value());
}

// Items that are not strings are skipped, so the result can be shorter than the stored array. The
// vector is built afresh on each call; changing it does not alter the controller until it is set
// again.
std::optional<std::vector<std::string>> texts(const ViewController& controller, const char* key) {
    const Value& value = controller.attachedValue(key);
    if (!value.isArray()) return std::nullopt;
    std::vector<std::string> result;
    for (const Value& item : value.array())
        if (item.isString()) result.push_back(*item.stringValue());
    return result;
}

// An empty vector and nullopt differ: the first is stored as an empty array and reads back as an
// empty list, the second clears the property.
void setTexts(ViewController& controller, const char* key, std::optional<std::vector<std::string>> value) {
    controller.setAttachedValue(key, value ? Value(platform::Array(value->begin(), value->end())) : Value());
}

} // namespace

// The key is the getter's name turned into text, so both functions always agree on it. Renaming a
// getter also changes the key, which matters to any code that uses the attached value directly.
#define VQ_TEXT_PROPERTY(getter, setter)                                                                                         \
    std::optional<std::string> getter(const ViewController& c) { return text(c, #getter); }                                      \
    void setter(ViewController& c, std::optional<std::string> v) { setText(c, #getter, std::move(v)); }

VQ_TEXT_PROPERTY(logGAEventPageIdentity, setLogGAEventPageIdentity)
VQ_TEXT_PROPERTY(logGAEventCardIdentity, setLogGAEventCardIdentity)
VQ_TEXT_PROPERTY(logPageItemID, setLogPageItemID)
VQ_TEXT_PROPERTY(logPageItemIDType, setLogPageItemIDType)
VQ_TEXT_PROPERTY(logPageURL, setLogPageURL)
VQ_TEXT_PROPERTY(autoPlayPlaylistPreferredMusicSourceID, setAutoPlayPlaylistPreferredMusicSourceID)
VQ_TEXT_PROPERTY(quillonetContentType, setQuillonetContentType)
VQ_TEXT_PROPERTY(quillonetSubContentType, setQuillonetSubContentType)

#undef VQ_TEXT_PROPERTY

bool autoPlayPlaylist(const ViewController& c) { return number(c, "autoPlayPlaylist"); }
// Setting false stores a false value and does not clear the entry; the getter returns false in
// both cases.
void setAutoPlayPlaylist(ViewController& c, bool v) { c.setAttachedValue("autoPlayPlaylist", Value(v)); }
bool shufflePlaylist(const ViewController& c) { return number(c, "shufflePlaylist"); }
void setShufflePlaylist(ViewController& c, bool v) { c.setAttachedValue("shufflePlaylist", Value(v)); }
std::optional<std::int64_t> playlistRepeatMode(const ViewController& c) { return integer(c, "playlistRepeatMode"); }
// The mode is stored as a bare integer with no range check, so readers must cope with values they
// do not know.
void setPlaylistRepeatMode(ViewController& c, std::optional<std::int64_t> v) { setInteger(c, "playlistRepeatMode", v); }

// From here on the key is written out by hand in both getter and setter. The two spellings must
// match, or a stored value would never be read back.
std::optional<Dictionary> quillonetConversationState(const ViewController& c) {
    return dictionary(c, "quillonetConversationState");
}
void setQuillonetConversationState(ViewController& c, std::optional<Dictionary> v) {
    setDictionary(c, "quillonetConversationState", std::move(v));
}
std::optional<Dictionary> quilloPlaylistIDs(const ViewController& c) { return dictionary(c, "quilloPlaylistIDs"); }
void setQuilloPlaylistIDs(ViewController& c, std::optional<Dictionary> v) { setDictionary(c, "quilloPlaylistIDs", std::move(v)); }

std::optional<std::vector<std::string>> quilloTrackIDs(const ViewController& c) { return texts(c, "quilloTrackIDs"); }
void setQuilloTrackIDs(ViewController& c, std::optional<std::vector<std::string>> v) {
    setTexts(c, "quilloTrackIDs", std::move(v));
}
std::optional<std::vector<std::string>> quilloArtistIDs(const ViewController& c) { return texts(c, "quilloArtistIDs"); }
void setQuilloArtistIDs(ViewController& c, std::optional<std::vector<std::string>> v) {
    setTexts(c, "quilloArtistIDs", std::move(v));
}
std::optional<std::vector<std::string>> quilloAlbumIDs(const ViewController& c) { return texts(c, "quilloAlbumIDs"); }
void setQuilloAlbumIDs(ViewController& c, std::optional<std::vector<std::string>> v) {
    setTexts(c, "quilloAlbumIDs", std::move(v));
}

// A value set on this controller wins, even 0. Otherwise the player's state decides: 3, 4 and 5
// give 1, anything else gives 0, as does having no status. The fallback is worked out on each call
// and not stored, so it follows the player.
std::int64_t quilloPlayerViewState(const ViewController& c) {
    if (auto own = integer(c, "quilloPlayerViewState")) return *own;
    auto status = PeravoPlayerStatus::current();
    if (!status) return 0;
    int state = status->playerState();
    return state >= 3 && state <= 5 ? 1 : 0;
}
// Passing nullopt removes the controller's own value, after which the getter goes back to
// following the player.
void setQuilloPlayerViewState(ViewController& c, std::optional<std::int64_t> v) { setInteger(c, "quilloPlayerViewState", v); }
