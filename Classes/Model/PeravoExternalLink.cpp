/*
 * Turns an element's attributes, a JSON document or an archive into a link whose texts, flags and
 * pixel lists are worked out on demand. Attributes are copied into packed bytes behind the link,
 * or kept as a map when they hold more than texts; JSON rows are kept as they came. A getter looks
 * first at the remembered value, then at the source, and remembers what it finds, so even const
 * readers change the object. The routing flags build on the url_browser texts in the same way. An
 * archive stores the worked-out answers, and decoding fills the memory directly.
 */
#include "Classes/Model/PeravoExternalLink.h"

#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/net/VQDJSONSerialization.h"
#include "Classes/net/VQDPackedAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

using namespace std::string_view_literals;

namespace {

const bool kPeravoExternalLinkRegistered =
    platform::ArchivableRegistry::registerClass<PeravoExternalLink>(PeravoExternalLink::kClassName);

// Says where a text is found in each kind of source. An element is flat and marks fallback texts
// by an "alt_" prefix, while JSON can keep them under the plain key in a second row: the fallback
// title is "alt_title" in attributes and "title" in row 1. The table of these must follow the
// order of TextField, because text() indexes it by that enum.
struct TextKeys {
    const char* attribute; // key in the element's attributes
    const char* row;       // key in the JSON row
    bool primary;          // read from row 0, else row 1
};

// Indexed by TextField.
constexpr TextKeys kTextKeys[] = {
    {"image", "image", true},
    {"title", "title", true},
    {"subtitle", "subtitle", true},
    {"url", "url", true},
    {"item_count", "item_count", true},
    {"browser_title", "browser_title", true},
    {"campaign_name", "campaign_name", true},
    {"url_browser", "url_browser", true},
    {"alt_title", "title", false},
    {"alt_subtitle", "subtitle", false},
    {"alt_url", "url", false},
    {"alt_item_count", "item_count", false},
    {"alt_image", "alt_image", false},
    {"alt_url_browser", "url_browser", false},
    {"bg_color", "bg_color", false},
    {"title_color", "title_color", false},
};

// Gives no value for blank text, so an empty string and a missing one read alike. For "  Hi "
// first is 2 and last is 3, so 3 - 2 + 1 = 2 characters, "Hi", are kept.
std::optional<std::string> trimmedOrNone(std::string_view text) {
    constexpr std::string_view kBlank = " \t\n\r\v\f";
    auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return std::nullopt;
    auto last = text.find_last_not_of(kBlank);
    return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> stringIn(const platform::Value& row, const char* key) {
    if (!row.isDictionary()) return std::nullopt;
    const platform::Value& value = row[key];
    return value.isString() ? trimmedOrNone(value.string()) : std::nullopt;
}

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool beginsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Takes an integer written either way, 12 or "12". Other kinds give 0, so a missing key reads like
// a zero; initWithJSONData leans on that for "revision".
std::int64_t jsonInteger(const platform::Value& object, const char* key) {
    const platform::Value& value = object[key];
    if (value.isString()) return platform::stringIntValue(value.string());
    return value.isNumber() ? value.integerValue() : 0;
}

// Archive keys in PixelList order; encoding and decoding both index by that enum, so a reorder
// would file lists under the wrong key.
const char* const kPixelKeys[] = {"displayPixels", "tapPixels", "fallbackDisplayPixels", "fallbackTapPixels"};

// An absent list becomes a default Value, which arrayOfStringsOrNil turns back into absence when
// decoded.
platform::Value pixelValue(const std::optional<std::vector<std::string>>& pixels) {
    if (!pixels) return platform::Value();
    platform::Array array;
    for (const auto& pixel : *pixels) array.emplace_back(pixel);
    return platform::Value(std::move(array));
}

} // namespace

namespace {

// The names in linkSlots() and the texts passed to readNumbers() follow this order. The last entry
// is the count, and a slot at or above it means a name that is not looked for.
enum LinkKey : std::size_t { Id, Section, Autoplay, ImageHeight, ImageWidth, LinkKeyCount };

const PeravoAttributeSlots<LinkKeyCount>& linkSlots() {
    static const PeravoAttributeSlots<LinkKeyCount> slots{"id", "section", "autoplay", "image_height", "image_width"};
    return slots;
}

} // namespace

std::shared_ptr<PeravoExternalLink> PeravoExternalLink::initWithAttributes(const platform::Dictionary& attributes,
                                                                           platform::XMLParser* parser) {
    // Looks for one value that is not text. Packed entries are written from texts, so such a map
    // cannot take the path below the loop.
    for (const auto& [key, value] : attributes) {
        if (value.isString()) continue;
        // A map holding more than texts is kept whole.
        auto link = PeravoObjectPool::make<PeravoExternalLink>();
        link->rows().attributes = attributes;
        link->readNumbers(linkSlots().read(attributes), parser, link);
        return link;
    }
    return initWithAttributes(platform::XMLAttributes::of(attributes), parser);
}

std::shared_ptr<PeravoExternalLink> PeravoExternalLink::initWithAttributes(const platform::XMLAttributes& attributes,
                                                                           platform::XMLParser* parser) {
    // One pass finds the numbers and sizes the packed copy, which lives in the link's own allocation.
    PeravoAttributeSlots<LinkKeyCount>::Texts texts{};
    // The size must cover what the Writer puts down in the second loop: the header, then per
    // attribute its overhead, name and value. "id" with "42" adds EntryOverhead + 4, and an empty
    // list still needs the header.
    std::size_t packedSize = VQDPackedAttributes::HeaderSize;
    for (const platform::XMLAttribute& attribute : attributes) {
        packedSize += VQDPackedAttributes::EntryOverhead + attribute.name.size() + attribute.value.size();
        // These are views into the caller's attributes, used within this call; of two attributes
        // with one name, the later wins.
        if (std::size_t slot = linkSlots().slotOf(attribute.name); slot < LinkKeyCount) texts[slot] = attribute.value;
    }
    std::byte* room = nullptr;
    auto link = PeravoObjectPool::makeWithRoom<PeravoExternalLink>(packedSize, room);
    VQDPackedAttributes::Writer out(room);
    for (const platform::XMLAttribute& attribute : attributes) {
        out.beginKey();
        out.append(attribute.name);
        out.beginValue();
        out.append(attribute.value);
        out.endEntry();
    }
    // Points into the link's own allocation, so it lives as long as the link and has no separate
    // release.
    link->packedAttributes_ = room;
    link->readNumbers(texts, parser, link);
    return link;
}

void PeravoExternalLink::readNumbers(std::span<const std::optional<std::string_view>> texts, platform::XMLParser* parser,
                                     const std::shared_ptr<PeravoExternalLink>& self) {
    auto number = [&](LinkKey key) { return texts[key] ? platform::stringIntValue(*texts[key]) : 0; };
    if (texts[Id]) ID_ = std::string(*texts[Id]);
    section_ = static_cast<std::uint32_t>(number(Section));
    autoplayPreview_ = number(Autoplay) != 0;
    // Widened as a signed number before the sign is dropped, so -1 becomes 2^64 - 1 and the cast
    // back to signed in encodeWithCoder gives -1 again.
    imageHeight_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(number(ImageHeight)));
    imageWidth_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(number(ImageWidth)));
    if (parser) handOver_.take(*parser, self);
}

std::shared_ptr<PeravoExternalLink> PeravoExternalLink::initWithJSONData(const platform::Data& data) {
    auto link = PeravoObjectPool::make<PeravoExternalLink>();
    auto parsed = VQDJSONSerialization::JSONObjectWithData(data);
    // Unreadable data, a top level that is not an object, and a revision of 0 or none all end with
    // the link as it was made, so callers see empty texts and not a null pointer.
    if (!parsed || !parsed->isDictionary()) return link;
    const platform::Value& top = *parsed;
    if (jsonInteger(top, "revision") == 0) return link;
    link->section_ = static_cast<std::uint32_t>(jsonInteger(top, "section"));
    link->autoplayPreview_ = jsonInteger(top, "autoplay") != 0;
    // This image sits at the top of the document, not in a row, so it goes straight into its slot;
    // a blank one leaves the slot absent, and text() then tries "image" in row 0.
    if (top["image"].isString()) link->slot(ImageURL) = trimmedOrNone(top["image"].string());
    link->imageHeight_ = static_cast<std::uint64_t>(jsonInteger(top, "image_height"));
    link->imageWidth_ = static_cast<std::uint64_t>(jsonInteger(top, "image_width"));
    link->presentationType_ = PresentationTypeRow;
    const platform::Value& type = top["presentation_type"];
    if (type.isString() && type.string() == "audio_option"sv) link->presentationType_ = PresentationTypeAudioOption;
    const platform::Value& rows = top["rowData"];
    if (!rows.isArray()) return link;
    // Row 0 gives the main texts and row 1 the fallback ones and the colours; with a single row
    // the latter read as absent, and rows past the second are ignored.
    if (rows.count() > 0) link->rows().primary = rows[std::size_t(0)];
    if (rows.count() > 1) link->rows().secondary = rows[std::size_t(1)];
    return link;
}

std::string PeravoExternalLink::stringFromPresentationType(std::uint64_t type) {
    switch (type) {
    case PresentationTypeRow: return "Row";
    case PresentationTypeAudioOption: return "Audio option";
    default: return "Unrecognized representation type " + std::to_string(type);
    }
}

std::optional<std::vector<std::string>> PeravoExternalLink::arrayOfStringsOrNil(const platform::Value& value) {
    if (!value.isArray() || value.count() == 0) return std::nullopt;
    std::vector<std::string> out;
    for (const platform::Value& element : value.array()) {
        // One entry that is not text rejects the whole list, but an empty text is merely dropped:
        // ["a", "", "b"] gives "a" and "b", while ["a", 1] and [""] give none.
        if (!element.isString()) return std::nullopt;
        if (!element.string().empty()) out.push_back(element.string());
    }
    if (out.empty()) return std::nullopt;
    return out;
}

const std::optional<platform::Dictionary>& PeravoExternalLink::attributeDict() const {
    static const std::optional<platform::Dictionary> kNone;
    // Unpacks once: afterwards the map exists, and text() prefers it to the packed bytes.
    if (packedAttributes_ && !(rows_ && rows_->attributes))
        rows().attributes = VQDPackedAttributes::dictionary(packedAttributes_);
    return rows_ ? rows_->attributes : kNone;
}

void PeravoExternalLink::setAttributeDict(std::optional<platform::Dictionary> v) {
    // The packed bytes must go out of use, or clearing the map would let attributeDict() make it
    // again from them. Texts already remembered in slots stay.
    packedAttributes_ = nullptr;
    if (v || rows_) rows().attributes = std::move(v);
}

// Makes the struct when missing, so readers test rows_ first to spare links that have no use for
// it the allocation.
PeravoExternalLink::Rows& PeravoExternalLink::rows() const {
    if (!rows_) rows_ = std::make_unique<Rows>();
    return *rows_;
}

const std::optional<platform::Value>& PeravoExternalLink::primaryAttributeDict() const {
    static const std::optional<platform::Value> kNone;
    return rows_ ? rows_->primary : kNone;
}

const std::optional<platform::Value>& PeravoExternalLink::secondaryAttributeDict() const {
    static const std::optional<platform::Value> kNone;
    return rows_ ? rows_->secondary : kNone;
}

// Storing no value here amounts to forgetting: text() then goes back to the source.
std::optional<std::string>& PeravoExternalLink::slot(TextField field) const {
    if (!texts_) texts_ = std::make_unique<std::array<std::optional<std::string>, TextFieldCount>>();
    return (*texts_)[field];
}

std::optional<std::string> PeravoExternalLink::text(TextField field) const {
    if (texts_ && (*texts_)[field]) return (*texts_)[field];
    const TextKeys& keys = kTextKeys[field];
    std::optional<std::string> reading;
    // The first source that exists decides, with no falling through: when the map lacks "title",
    // the packed bytes and the JSON rows are not asked.
    if (rows_ && rows_->attributes) {
        if (const std::string* value = attributeString(*rows_->attributes, keys.attribute)) reading = trimmedOrNone(*value);
    } else if (packedAttributes_) {
        if (auto value = VQDPackedAttributes::value(packedAttributes_, keys.attribute)) reading = trimmedOrNone(*value);
    } else if (rows_) {
        const auto& row = keys.primary ? rows_->primary : rows_->secondary;
        if (row) reading = stringIn(*row, keys.row);
    }
    // Stored on success alone, so a missing text does not make the slot array.
    if (reading) slot(field) = reading;
    return reading;
}

bool PeravoExternalLink::flag(Flag which) const {
    // A flag's bit is its enum position: IsAPIHit is 3, so its bit is 1 << 3 = 8. flagsResolved_
    // separates a known false from an answer not yet worked out.
    const auto bit = static_cast<std::uint16_t>(1u << which);
    if (flagsResolved_ & bit) return (flagValues_ & bit) != 0;
    // Leans on the enum order: the flags up to IsTwitterAPIHit belong to the main action, those
    // after it to the fallback.
    bool primary = which <= IsTwitterAPIHit;
    auto hint = primary ? primaryURLBrowser() : secondaryURLBrowser();
    bool value = false;
    if (hint) {
        switch (which) {
        case UseExternalBrowser:
        // A prefix test, so "external_itunes" sets this flag together with the ITMS one, while
        // plain "external" sets this one alone.
        case FallbackUseExternalBrowser: value = beginsWith(*hint, "external"); break;
        case IsExternalITMSLink:
        case FallbackIsExternalITMSLink: value = *hint == "external_itunes"sv; break;
        case IsInternalITMSLink:
        case FallbackIsInternalITMSLink: value = *hint == "internal_itunes"sv; break;
        case IsAPIHit:
        case FallbackIsAPIHit: value = *hint == "api"sv; break;
        case IsTwitterAPIHit: value = *hint == "twitter_api"sv; break;
        default: break;
        }
    }
    if (value) flagValues_ |= bit;
    // Unlike a missing text, a false answer is remembered as well, so changing the hint after the
    // first read does not alter the flag.
    flagsResolved_ |= bit;
    return value;
}

std::optional<std::vector<std::string>> PeravoExternalLink::pixels(PixelList list) const {
    if (!rows_) return std::nullopt;
    auto& stored = rows_->pixels[list];
    if (stored) return stored;
    bool primary = list == DisplayPixels || list == TapPixels;
    const auto& row = primary ? rows_->primary : rows_->secondary;
    if (!row || !row->isDictionary()) return std::nullopt;
    // Both rows use the same two keys; the row chosen above makes the list a main or a fallback
    // one.
    const char* key = (list == DisplayPixels || list == FallbackDisplayPixels) ? "display_pixels" : "tap_pixels";
    stored = arrayOfStringsOrNil((*row)[key]);
    return stored;
}

// Reads texts_ directly, so printing a link does not set off the lazy reads; a text not asked for
// yet shows as "(null)".
std::string PeravoExternalLink::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<") + kClassName + ": " + address + ">" + "NOTE: lazy loading will make some of these nil. " +
           "Title: " + (texts_ ? (*texts_)[Title] : std::nullopt).value_or("(null)") + " " +
           "URL: " + (texts_ ? (*texts_)[ActionURL] : std::nullopt).value_or("(null)") + " " +
           "Section: " + std::to_string(static_cast<std::int64_t>(static_cast<std::int32_t>(section_))) + "\n";
}

void PeravoExternalLink::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                               const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                               const platform::XMLAttributes& attributes) {
    if (PeravoParserHandOver::named(PeravoParserHandOver::elementName(elementName, qualifiedName), "ad_tracking"sv))
        ad_ = VQFAdTracking::initWithXMLAttributes(attributes, &parser);
}

void PeravoExternalLink::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                             const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    // A link can come from either element, so both end tags give the parser back; the ends of
    // other elements are passed over.
    if (PeravoParserHandOver::named(name, "external_link"sv) || PeravoParserHandOver::named(name, "toolbar_player_option"sv))
        handOver_.giveBack(parser);
}

void PeravoExternalLink::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // Getters are used here, not members, because they work out the texts and flags not read so
    // far; the source itself is not archived.
    coder.encodeString(campaignName(), "campaignName");
    coder.encodeObject(ad_ ? platform::ArchiveNode(ad_) : platform::ArchiveNode(), "ad");
    coder.encodeString(browser_title(), "browser_title");
    coder.encodeString(title(), "title");
    coder.encodeString(subtitle(), "subtitle");
    coder.encodeString(actionURLString(), "urlStr");
    coder.encodeString(itemCountString(), "itemCount");
    coder.encodeBool(useExternalBrowser(), "useExternalBrowser");
    coder.encodeBool(isExternalITMSLink(), "isExternalItmsLink");
    coder.encodeBool(isInternalITMSLink(), "isInternalItmsLink");
    coder.encodeBool(isAPIHit(), "isApiHit");
    coder.encodeBool(isTwitterAPIHit(), "isTwitterApiHit");
    coder.encodeString(fallbackTitle(), "fallbackTitle");
    coder.encodeString(fallbackSubtitle(), "fallbackSubtitle");
    coder.encodeString(fallbackActionURLString(), "fallbackUrlStr");
    coder.encodeString(fallbackItemCountString(), "fallbackItemCount");
    coder.encodeBool(fallbackUseExternalBrowser(), "fallbackUseExternalBrowser");
    coder.encodeBool(fallbackIsExternalITMSLink(), "fallbackIsExternalItmsLink");
    coder.encodeBool(fallbackIsInternalITMSLink(), "fallbackIsInternalItmsLink");
    coder.encodeBool(fallbackIsAPIHit(), "fallbackIsApiHit");
    coder.encodeString(bgColor(), "bgColor");
    coder.encodeString(imageURL(), "imageUrl");
    coder.encodeInteger(static_cast<std::int64_t>(imageHeight_), "image_height");
    coder.encodeInteger(static_cast<std::int64_t>(imageWidth_), "image_width");
    coder.encodeInt32(static_cast<std::int32_t>(section_), "section");
    coder.encodeInt32(autoplayPreview_ ? 1 : 0, "autoplay");
    coder.encodeInt32(static_cast<std::int32_t>(presentationType_), "presentation_type");
    // Marks an archive that carries the pixel lists; initWithCoder reads them under this same
    // value.
    coder.encodeInt32(1, "revision");
    coder.encodeValue(pixelValue(displayPixels()), kPixelKeys[DisplayPixels]);
    coder.encodeValue(pixelValue(tapPixels()), kPixelKeys[TapPixels]);
    coder.encodeValue(pixelValue(fallbackDisplayPixels()), kPixelKeys[FallbackDisplayPixels]);
    coder.encodeValue(pixelValue(fallbackTapPixels()), kPixelKeys[FallbackTapPixels]);
}

void PeravoExternalLink::initWithCoder(platform::KeyedUnarchiver& coder) {
    auto decodeFlag = [&](Flag flag, const char* key) {
        const auto bit = static_cast<std::uint16_t>(1u << flag);
        flagValues_ = static_cast<std::uint16_t>(coder.decodeBool(key) ? flagValues_ | bit : flagValues_ & ~bit);
    };
    // Slots are filled directly, because a newly decoded link has no attributes or rows to read
    // texts from later.
    slot(CampaignName) = coder.decodeString("campaignName");
    ad_ = coder.decodeObjectOfClass<VQFAdTracking>("ad");
    slot(BrowserTitle) = coder.decodeString("browser_title");
    slot(Title) = coder.decodeString("title");
    slot(Subtitle) = coder.decodeString("subtitle");
    slot(ActionURL) = coder.decodeString("urlStr");
    slot(ItemCount) = coder.decodeString("itemCount");
    decodeFlag(UseExternalBrowser, "useExternalBrowser");
    decodeFlag(IsExternalITMSLink, "isExternalItmsLink");
    decodeFlag(IsInternalITMSLink, "isInternalItmsLink");
    decodeFlag(IsAPIHit, "isApiHit");
    decodeFlag(IsTwitterAPIHit, "isTwitterApiHit");
    slot(FallbackTitle) = coder.decodeString("fallbackTitle");
    slot(FallbackSubtitle) = coder.decodeString("fallbackSubtitle");
    slot(FallbackActionURL) = coder.decodeString("fallbackUrlStr");
    slot(FallbackItemCount) = coder.decodeString("fallbackItemCount");
    decodeFlag(FallbackUseExternalBrowser, "fallbackUseExternalBrowser");
    decodeFlag(FallbackIsExternalITMSLink, "fallbackIsExternalItmsLink");
    decodeFlag(FallbackIsInternalITMSLink, "fallbackIsInternalItmsLink");
    decodeFlag(FallbackIsAPIHit, "fallbackIsApiHit");
    // With nine flags this is 2^9 - 1 = 511, all of them resolved. Left unset, flag() would look
    // for the url_browser hints, which are not archived, and its first answer would be false
    // whatever was decoded.
    flagsResolved_ = static_cast<std::uint16_t>((1u << FlagCount) - 1);
    slot(BgColor) = coder.decodeString("bgColor");
    slot(ImageURL) = coder.decodeString("imageUrl");
    imageHeight_ = static_cast<std::uint64_t>(coder.decodeInteger("image_height"));
    imageWidth_ = static_cast<std::uint64_t>(coder.decodeInteger("image_width"));
    section_ = static_cast<std::uint32_t>(coder.decodeInt32("section"));
    autoplayPreview_ = coder.decodeInt32("autoplay") != 0;
    presentationType_ = static_cast<std::uint64_t>(coder.decodeInt32("presentation_type"));
    // Another revision leaves the pixel lists as they are, absent in a new link.
    if (coder.decodeInt32("revision") == 1) {
        for (int list = 0; list < PixelListCount; ++list)
            rows().pixels[list] = arrayOfStringsOrNil(coder.decodeValue(kPixelKeys[list]));
    }
}

VQUExternalRowLink PeravoExternalLink::externalRowLink() const {
    // The braces fill the fields by position: URL, ad, then four values that stay empty unless
    // there is an ad to supply them.
    VQUExternalRowLink row{actionURLString(), ad_, {}, {}, {}, {}};
    if (ad_) {
        row.campaignName = ad_->campaignName();
        row.campaignID = ad_->campaignId();
        row.adID = ad_->adId();
        row.adPosition = ad_->position();
    }
    return row;
}
