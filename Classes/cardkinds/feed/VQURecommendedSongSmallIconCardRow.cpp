/*
 * Fills a song row from a track, with two text lines or, for a tagged track, three. setUp fixes
 * the spacing and the image size once; setTrack then sets the texts, line styles and image on each
 * call. Both of its branches set every line style, so a reused row keeps nothing from the track
 * before. A null track leaves empty texts and the placeholder.
 */
#include "Classes/cardkinds/feed/VQURecommendedSongSmallIconCardRow.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
VQUSegmentedLabelAttributesPtr oneLine(platform::FontPtr font) {
    return std::make_shared<VQUSegmentedLabelAttributes>(std::move(font), 1, true, 0);
}
} // namespace

VQURecommendedSongSmallIconCardRow::AttributesPtr VQURecommendedSongSmallIconCardRow::classSubtitleAttributes() {
    static const auto attributes = oneLine(VQUIAppearanceFactory::cardSystemFontListRowSubtitle());
    return attributes;
}

void VQURecommendedSongSmallIconCardRow::setUp() {
    // Has to come first: the image view is used below without a check, and the spacings must be
    // written last.
    VQUTitleSubtitleLeftImageCardRow::setUp();
    horizontalSpacing_ = {9, 9, 9};
    textElementVerticalPadding_ = {4, 4};
    imageViewSize_ = {kImageSide, kImageSide};
    imageView()->setResizeAndAlignImage(true);
}

void VQURecommendedSongSmallIconCardRow::setTrack(const std::shared_ptr<PeravoTrack>& track,
                                                  const std::optional<std::string>& /*cardName*/) {
    titleLabel()->setText(track ? track->title().value_or("") : "");
    subtitleLabel()->setText(track ? track->artistDisplayName().value_or("") : "");
    // A tagged track shows its artist in the title's font and the tag on a third line.
    if (track && track->tag()) {
        static const auto tagged = oneLine(VQUIAppearanceFactory::cardSystemFontListRowTitle());
        static const auto tagLine = oneLine(platform::Font::systemFontOfSize(12));
        setTitleAttributes(tagged);
        setSubtitleAttributes(tagged);
        setOtherLabelAttributes({tagLine});
        // Asked for only after the attributes above have defined the third line.
        if (auto label = otherLabelAtIndex(0)) {
            const auto& tag = *track->tag();
            label->setText(tag.text().value_or(""));
            // A tag without a colour of its own takes the subtitle colour.
            label->setTextColor(hasText_vqf(tag.textColor()) ? vqf_colorFromHexString(tag.textColor())
                                                             : VQUIAppearanceFactory::cardSystemColorListRowSubtitle());
        }
    } else {
        setTitleAttributes(classTitleAttributes());
        setSubtitleAttributes(classSubtitleAttributes());
        // The empty list removes the tag line that an earlier track may have left.
        setOtherLabelAttributes({});
    }
    const auto placeholder = platform::Image::imageNamed(kPlaceholderImageName);
    imageView()->setFallbackImage(placeholder);
    // Replaces the previous track's cover at once, before the new image is requested.
    imageView()->setImage(placeholder);
    std::optional<std::string> url = track ? track->albumImageUrl() : std::nullopt;
    // An empty album URL counts as missing, so the artist's image is tried next.
    if (!hasText_vqf(url) && track) url = track->artistImageUrl();
    imageView()->setImageURL(url, static_cast<long>(kImageSide));
    setImageViewSize({kImageSide, kImageSide});
}
