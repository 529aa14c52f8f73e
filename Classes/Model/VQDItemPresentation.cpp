/*
 * Reads presentation hints from server attributes and completes them from a default presentation.
 * The attribute texts pass through the FromString readers, which turn an absent or empty text into
 * the "not set" marker: kNotSet for numbers, no value for strings. Defaults can then be applied in
 * two ways: combineWithDefaultPresentation changes the object itself, while the ApplyingDefault
 * getters choose a value for one call and change nothing. The two differ for the number of lines
 * shown.
 */
#include "Classes/Model/VQDItemPresentation.h"

#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/StringValues.h"

#include <algorithm>

namespace {

using Hint = std::uint64_t;
constexpr Hint kNotSet = VQDItemPresentation::kNotSet;

// A value that is not a string, such as a number, counts as absent.
std::optional<std::string> attribute(const platform::Dictionary& attributes, const char* key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || !it->second.isString()) return std::nullopt;
    return it->second.string();
}

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// The text is parsed as a signed number and then stored unsigned, so a parsed -1 becomes
// 18446744073709551615, which is a set value and not kNotSet.
Hint integerHint(const std::optional<std::string>& text) {
    if (isEmpty(text)) return kNotSet;
    return static_cast<Hint>(static_cast<std::int64_t>(platform::stringIntValue(*text)));
}

std::optional<std::string> stringHint(const std::optional<std::string>& text) {
    if (isEmpty(text)) return std::nullopt;
    return text;
}

// The getter is passed as a member pointer so that one helper serves all the numeric hints. The
// result can still be kNotSet, when there is no default or the default has no value either.
Hint orDefault(Hint own, const VQDItemPresentation* d, Hint (VQDItemPresentation::*get)() const) {
    return own == kNotSet && d ? (d->*get)() : own;
}

// Only a missing string yields to the default. An empty string stored through a setter counts as
// set and wins, although the attribute readers never produce one.
std::optional<std::string> orDefault(const std::optional<std::string>& own, const VQDItemPresentation* d,
                                     const std::optional<std::string>& (VQDItemPresentation::*get)() const) {
    return !own && d ? (d->*get)() : own;
}

// Used for the description only, where it keeps a missing string apart from an empty one.
std::string text(const std::optional<std::string>& s) { return s ? *s : "(null)"; }

} // namespace

// Converts the dictionary and hands it on, so both overloads follow the same reading rules.
VQDItemPresentation VQDItemPresentation::initWithAttributeDictionary(const platform::Dictionary& attributes) {
    return initWithAttributeDictionary(platform::XMLAttributes::of(attributes));
}

VQDItemPresentation VQDItemPresentation::initWithAttributeDictionary(const platform::XMLAttributes& attributes) {
    // An absent hint reads as not set, as a new presentation has it: only the hints the element
    // carries are read, in one pass over its attributes.
    enum Hint : std::size_t { Position, Title, Token, Lines, Available, Shown, Autoplay, MoreURL, HintCount };
    // The names must stand in the order of the enum above, since its values index the slots that
    // were read: Position is slot 0 and MoreURL is slot 7. A new hint needs an entry in both,
    // before HintCount. The table is built once and shared by later calls.
    static const PeravoAttributeSlots<HintCount> kHints{
        "social_posts_position",  "social_posts_title", "social_posts_token", "social_posts_lines",
        "social_posts_available", "social_posts_shown", "autoplay",           "social_posts_more_url"};
    VQDItemPresentation p;
    const auto hints = kHints.read(attributes);
    // Copies the slot's text into a string of its own for the readers. Within this method the name
    // hides the file's text helper.
    auto text = [&](Hint hint) { return hints[hint] ? std::optional<std::string>(*hints[hint]) : std::nullopt; };
    if (hints[Position]) p.socialPostsPosition_ = socialPostsPositionFromString(text(Position));
    if (hints[Title]) p.socialPostsTitle_ = socialPostsTitleFromString(text(Title));
    if (hints[Token]) p.socialPostsToken_ = socialPostsTokenFromString(text(Token));
    if (hints[Lines]) p.socialPostsLinesShown_ = socialPostsLinesShownFromString(text(Lines));
    if (hints[Available]) p.socialPostsAvailableCount_ = socialPostsAvailableCountFromString(text(Available));
    if (hints[Shown]) p.socialPostsShownCount_ = socialPostsShownCountFromString(text(Shown));
    if (hints[Autoplay]) p.autoplayPreview_ = autoplayFromString(text(Autoplay));
    if (hints[MoreURL]) p.socialPostsMoreURLString_ = socialPostsMoreURLStringFromString(text(MoreURL));
    return p;
}

VQDItemPresentation VQDItemPresentation::initWithSyncDataElement(const VQDDataElement& element) {
    VQDItemPresentation p;
    // An element without attributes gives a presentation with nothing set, and the check also
    // guards the dereference below.
    if (!element.attributes() || element.attributes()->empty()) return p;
    const platform::Dictionary& attributes = *element.attributes();
    // These go through the same readers as the XML route, so an empty count is not set here
    // either.
    p.socialPostsLinesShown_ = socialPostsLinesShownFromString(attribute(attributes, "social_posts_lines"));
    p.socialPostsAvailableCount_ = socialPostsAvailableCountFromString(attribute(attributes, "social_posts_available"));
    p.socialPostsShownCount_ = socialPostsShownCountFromString(attribute(attributes, "social_posts_shown"));
    return p;
}

// Values already set here win, except for the lines shown, which are merged. Calling it for
// several defaults in turn gives the earlier ones precedence for the other fields.
void VQDItemPresentation::combineWithDefaultPresentation(const VQDItemPresentation& d) {
    // The ID is filled as well as the hints, so a presentation without one takes over the
    // default's ID.
    if (!itemID_) itemID_ = d.itemID_;
    if (socialPostsPosition_ == kNotSet) socialPostsPosition_ = d.socialPostsPosition_;
    if (socialPostsShownCount_ == kNotSet) socialPostsShownCount_ = d.socialPostsShownCount_;
    if (socialPostsAvailableCount_ == kNotSet) socialPostsAvailableCount_ = d.socialPostsAvailableCount_;
    if (!socialPostsTitle_) socialPostsTitle_ = d.socialPostsTitle_;
    if (!socialPostsToken_) socialPostsToken_ = d.socialPostsToken_;
    if (!socialPostsMoreURLString_) socialPostsMoreURLString_ = d.socialPostsMoreURLString_;
    // An explicit 0 is kept whatever the default says. Otherwise the larger number wins: 2 here
    // and 5 in the default give 5, and 5 here and 2 in the default stay 5.
    if (socialPostsLinesShown_ == kNotSet)
        socialPostsLinesShown_ = d.socialPostsLinesShown_;
    else if (socialPostsLinesShown_ != 0)
        socialPostsLinesShown_ = std::max(socialPostsLinesShown_, d.socialPostsLinesShown_);
    if (autoplayPreview_ == kNotSet) autoplayPreview_ = d.autoplayPreview_;
}

// The match is exact. "none" is a set value that keeps a default from applying, whereas an unknown
// word such as "left" reads as not set and lets the default through.
std::uint64_t VQDItemPresentation::socialPostsPositionFromString(const std::optional<std::string>& text) {
    if (isEmpty(text)) return kNotSet;
    if (*text == "top") return Top;
    if (*text == "bottom") return Bottom;
    if (*text == "none") return None;
    return kNotSet;
}

std::optional<std::string> VQDItemPresentation::socialPostsTitleFromString(const std::optional<std::string>& t) {
    return stringHint(t);
}
std::optional<std::string> VQDItemPresentation::socialPostsTokenFromString(const std::optional<std::string>& t) {
    return stringHint(t);
}
std::optional<std::string> VQDItemPresentation::socialPostsMoreURLStringFromString(const std::optional<std::string>& t) {
    return stringHint(t);
}
std::uint64_t VQDItemPresentation::socialPostsLinesShownFromString(const std::optional<std::string>& t) { return integerHint(t); }
std::uint64_t VQDItemPresentation::socialPostsAvailableCountFromString(const std::optional<std::string>& t) {
    return integerHint(t);
}
std::uint64_t VQDItemPresentation::socialPostsShownCountFromString(const std::optional<std::string>& t) { return integerHint(t); }
// Gives three states: not set, 0 for off and 1 for on. An explicit "off" therefore differs from
// silence and is not replaced by a default.
std::uint64_t VQDItemPresentation::autoplayFromString(const std::optional<std::string>& t) {
    if (isEmpty(t)) return kNotSet;
    return platform::stringBoolValue(*t) ? 1 : 0;
}

// The setter accepts any number, so values outside the enum are printed as they are: 7 gives
// "Unknown value: 7".
std::string VQDItemPresentation::stringFromSocialPostsPosition(std::uint64_t position) {
    switch (position) {
    case None: return "None";
    case Top: return "Top";
    case Bottom: return "Bottom";
    case kNotSet: return "Not set";
    default: return "Unknown value: " + std::to_string(position);
    }
}

// A stored 0 counts as set, so an item that turns autoplay off keeps it off under a list that
// turns it on.
std::uint64_t VQDItemPresentation::autoplayPreviewApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(autoplayPreview_, d, &VQDItemPresentation::autoplayPreview);
}
std::uint64_t VQDItemPresentation::socialPostsPositionApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsPosition_, d, &VQDItemPresentation::socialPostsPosition);
}
std::uint64_t VQDItemPresentation::socialPostsShownCountApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsShownCount_, d, &VQDItemPresentation::socialPostsShownCount);
}
std::uint64_t VQDItemPresentation::socialPostsAvailableCountApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsAvailableCount_, d, &VQDItemPresentation::socialPostsAvailableCount);
}
// Takes no maximum, unlike combineWithDefaultPresentation: 2 here and 5 in the default give 2.
std::uint64_t VQDItemPresentation::socialPostsLinesShownApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsLinesShown_, d, &VQDItemPresentation::socialPostsLinesShown);
}
// Returns a copy, so the result does not depend on how long either presentation lives.
std::optional<std::string> VQDItemPresentation::socialPostsTitleApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsTitle_, d, &VQDItemPresentation::socialPostsTitle);
}
std::optional<std::string> VQDItemPresentation::socialPostsTokenApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsToken_, d, &VQDItemPresentation::socialPostsToken);
}
std::optional<std::string> VQDItemPresentation::socialPostsMoreURLStringApplyingDefault(const VQDItemPresentation* d) const {
    return orDefault(socialPostsMoreURLString_, d, &VQDItemPresentation::socialPostsMoreURLString);
}

std::string VQDItemPresentation::description() const {
    // Printing as signed shows a stored negative as it was parsed, for example -1. A number that
    // is not set appears as 9223372036854775807; only the position has a name for that state.
    auto number = [](std::uint64_t v) { return std::to_string(static_cast<std::int64_t>(v)); };
    return "<VQDItemPresentation> Item ID:" + text(itemID_) + ", Autoplay preview:" + number(autoplayPreview_) +
           ", SP position:" + stringFromSocialPostsPosition(socialPostsPosition_) +
           ", SP posts shown:" + number(socialPostsShownCount_) + ", SP available:" + number(socialPostsAvailableCount_) +
           ", SP lines shown:" + number(socialPostsLinesShown_) + ", Title:" + text(socialPostsTitle_) +
           "\nToken:" + text(socialPostsToken_) + "\nMore URL:" + text(socialPostsMoreURLString_) + "\n";
}
