/*
 * One controller serves two artist lists, similar artists and an item's several artists, and the
 * content's card name picks between them. That choice runs through cardName into the log names,
 * the titles and the full list page of the configuration. The base list controller owns the table,
 * while this class supplies the configuration, the data list and the filling of each row.
 */
#include "Classes/cardkinds/item/VQUMultipleArtistCardController.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/item/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
constexpr const char* kNoArtistImage = "ios7_no-artist-image-big-cardartist-big";
constexpr double kArtistImageSide = 65;
constexpr const char* kSimilarArtists = "similar_artists";
} // namespace

VQUMultipleArtistCardController::VQUMultipleArtistCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUTableListCardController(std::move(content)) {
    // Virtual calls made while a base constructor runs do not reach this class's overrides, so
    // configure is called here, once the base is complete. Content of another type leaves the list
    // unset.
    configure();
    if (auto artists = multipleArtistContent()) setDataObjectList(artists->artists());
}

std::shared_ptr<VQFMultipleArtistCardContentDataSource> VQUMultipleArtistCardController::multipleArtistContent() const {
    return std::dynamic_pointer_cast<VQFMultipleArtistCardContentDataSource>(contentDataSource());
}

// Gives 1 for similar artists and 0 for everything else, including absent content.
// configureListCardController relies on the 1.
std::int32_t VQUMultipleArtistCardController::cardName() const {
    const auto& content = contentDataSource();
    return content && content->cardName() == kSimilarArtists ? 1 : 0;
}

void VQUMultipleArtistCardController::configureListCardController(VQFTableListCardControllerConfiguration& configuration) {
    const bool similar = cardName() == 1;
    configuration.cardName = similar ? "artistSimilarArtists" : "multipleArtist";
    configuration.cardRowClass = &cardRowClass<VQUTitleSubtitleLeftImageCardRow>();
    configuration.titleRowName = similar ? "similarArtistsTitle" : "multipleArtistTitle";
    configuration.itemRowName = similar ? "similarArtistsArtist" : "multipleArtistArtist";
    configuration.rowHeight = 83;
    configuration.separatorStyle = 1;
    configuration.maximumVisibleItems = 3;
    // The two full list pages are fed differently: the similar artists page gets an artist id as a
    // page parameter, the other gets a ready title as page data.
    if (similar) {
        configuration.fullListPageManagerPageName = "similar_artist_list_page";
        const auto& content = contentDataSource();
        auto artist = content ? content->artistInContext(nullptr) : nullptr;
        // Without an artist or an id the parameter is left out, but the page name stays
        // configured.
        if (artist && artist->itemId())
            configuration.fullListPageManagerPageParameters["artist_id"] = platform::Value(*artist->itemId());
    } else {
        configuration.fullListPageManagerPageName = "multiple_artist_list_page";
        configuration.dataForFullListPage["page_title"] = VQULocalizedString::localizedStringForKey("artistsPageTitleStringKey");
    }
}

void VQUMultipleArtistCardController::prepareCardRow(VQUCardRow& row, long, const std::shared_ptr<platform::Archivable>& item) {
    auto* artistRow = dynamic_cast<VQUTitleSubtitleLeftImageCardRow*>(&row);
    auto artist = std::dynamic_pointer_cast<PeravoArtist>(item);
    // A row or item of another class is skipped without any change to the row.
    if (!artistRow || !artist) return;
    if (auto title = artistRow->titleLabel()) title->setText(artist->name().value_or(""));
    artistRow->setImageViewSize({kArtistImageSide, kArtistImageSide});
    const auto& image = artistRow->imageView();
    image->setResizeAndAlignImage(true);
    auto placeholder = platform::Image::imageNamed(kNoArtistImage);
    image->setFallbackImage(placeholder);
    // The placeholder goes in before the URL is set, so a reused row does not show the previous
    // artist's picture while the new one loads. It is also the fallback image.
    image->setImage(placeholder);
    image->setImageURL(artist->primaryImage(), long(kArtistImageSide));
    // A radius of half the side turns the square into a circle: 65 / 2 gives 32.5.
    image->maskRoundCorners(VQURectCornerAllCorners, kArtistImageSide / 2);
    artistRow->setHorizontalSpacing({9, 9, 9});
    auto subtitle = artistRow->subtitleLabel();
    // A tag without text counts as no tag. Both branches write the subtitle, since a reused row
    // would otherwise keep the text of the artist it showed before.
    if (const auto& tag = artist->tag(); tag && tag->text()) {
        if (subtitle) subtitle->setText(*tag->text());
    } else {
        if (subtitle) subtitle->setText("");
        setTagPlacement(*image, nullptr);
    }
}
