/*
 * Builds a card's appearance from element attributes, from separate colour texts or from an
 * archive. The attribute route reads its slots in one pass and hands them to
 * initWithCardBackgroundColorHex(), which normalises each colour text before storing it. The
 * archive route stores the texts as decoded, without normalising them again. A colour object is
 * made only on request, in cardBackgroundColor().
 */
#include "Classes/cards/VQFCardAppearanceDataSource.h"

#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFCardAppearanceDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFCardAppearanceDataSource>(VQFCardAppearanceDataSource::kClassName);

std::optional<std::string> normalised(const std::optional<std::string>& text) {
    return VQFDataXMLServerClientUtility::colorHexStringFromServerPassedColorHexString(text);
}

// The appearance attributes of a card element, read in one pass. The sponsor background
// attribute is spelt "bumbper_bg_color" by the server.
enum AppearanceKey : std::size_t {
    // The enumerators index the names in appearanceSlots(), so both lists must keep the same
    // order: kBackground is 0 and reads "bg_color", kBorder is 6 and reads "border". The last
    // enumerator is the number of slots and must stay last.
    kBackground,
    kTitleBackground,
    kTitleText,
    kSubtitleText,
    kSponsorBackground,
    kSponsorText,
    kBorder,
    kAppearanceKeyCount
};

const PeravoAttributeSlots<kAppearanceKeyCount>& appearanceSlots() {
    // Built on first use and then shared by every card that is read.
    static const PeravoAttributeSlots<kAppearanceKeyCount> slots{
        "bg_color",          "title_bg_color", "title_text_color", "subtitle_text_color", "bumbper_bg_color",
        "bumper_text_color", "border"};
    return slots;
}
} // namespace

std::shared_ptr<VQFCardAppearanceDataSource> VQFCardAppearanceDataSource::initWithXMLAttributes(const platform::Dictionary& a) {
    const auto t = appearanceSlots().read(a);
    // Six arguments in a row have the same type, so the compiler cannot notice two swapped ones.
    // The "text" slots fill the foreground parameters, and the "bumper" ones the sponsor's.
    return initWithCardBackgroundColorHex(
        slotText(t[kBackground]), slotText(t[kTitleBackground]), slotText(t[kTitleText]), slotText(t[kSubtitleText]),
        slotText(t[kSponsorBackground]), slotText(t[kSponsorText]),
        VQFDataXMLServerClientUtility::cardBorderStyleFromServerPassedBorderStyle(slotText(t[kBorder])));
}

std::shared_ptr<VQFCardAppearanceDataSource> VQFCardAppearanceDataSource::initWithCardBackgroundColorHex(
    const std::optional<std::string>& cardBackground, const std::optional<std::string>& titleBackground,
    const std::optional<std::string>& titleForeground, const std::optional<std::string>& subtitleForeground,
    const std::optional<std::string>& sponsorBackground, const std::optional<std::string>& sponsorForeground,
    VQFCardBorderStyle borderStyle) {
    auto appearance = std::make_shared<VQFCardAppearanceDataSource>();
    appearance->cardBackground_ = normalised(cardBackground);
    appearance->titleBackground_ = normalised(titleBackground);
    appearance->titleForeground_ = normalised(titleForeground);
    appearance->subtitleForeground_ = normalised(subtitleForeground);
    appearance->sponsorBackground_ = normalised(sponsorBackground);
    appearance->sponsorForeground_ = normalised(sponsorForeground);
    appearance->borderStyle_ = borderStyle;
    return appearance;
}

platform::ColorPtr VQFCardAppearanceDataSource::cardBackgroundColor() const {
    // An empty text counts as no background, as the prefix would otherwise be passed on with
    // nothing behind it. A stored "ff0000" is looked up as "ch,ff0000".
    if (!cardBackground_ || cardBackground_->empty()) return nullptr;
    return vqf_colorFromString("ch," + *cardBackground_);
}

// The archive keys differ from the member names and have to match those in initWithCoder();
// renaming a member is harmless, renaming a key loses the stored value.
void VQFCardAppearanceDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(cardBackground_, "backgroundColorHexString");
    coder.encodeString(titleBackground_, "titleBackgroundColorHexString");
    coder.encodeString(titleForeground_, "titleForegroundColorHexString");
    coder.encodeString(subtitleForeground_, "subtitleForegroundColorHexString");
    coder.encodeString(sponsorBackground_, "sponsorBackgroundColorHexString");
    coder.encodeString(sponsorForeground_, "sponsorForegroundColorHexString");
    coder.encodeInteger(static_cast<std::int64_t>(borderStyle_), "borderStyle");
}

void VQFCardAppearanceDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    cardBackground_ = coder.decodeString("backgroundColorHexString");
    titleBackground_ = coder.decodeString("titleBackgroundColorHexString");
    titleForeground_ = coder.decodeString("titleForegroundColorHexString");
    subtitleForeground_ = coder.decodeString("subtitleForegroundColorHexString");
    sponsorBackground_ = coder.decodeString("sponsorBackgroundColorHexString");
    sponsorForeground_ = coder.decodeString("sponsorForegroundColorHexString");
    const std::int64_t border = coder.decodeInteger("borderStyle");
    // Any number other than the to-edge value becomes the default style, so a value unknown to the
    // enum never reaches borderStyle_.
    borderStyle_ = border == VQFCardBorderStyleToEdge ? VQFCardBorderStyleToEdge : VQFCardBorderStyleDefault;
}
