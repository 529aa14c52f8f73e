/*
 * Builds a card of at most one row from the artist in its content source. The constructor applies
 * the list configuration first, then hands over a list of zero or one artist. When the row is
 * prepared, prepareCardRow copies name, biography, picture and tag from that artist into a
 * VQUSingleArtistCardRow. A row can be prepared more than once, so absent values are written as
 * empty ones and do not leave old content standing.
 */
#include "Classes/cardkinds/item/VQUSingleArtistCardController.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFSingleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardRow.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/ui/Image.h"

namespace {
// Width passed along with the image URL; it is larger than the 68-point circle the picture is
// shown in.
constexpr long kSingleArtistImageWidth = 100;
// Half of the row's 68-point kCircularImageViewWidth, so rounding all four corners gives a full
// circle; the two must change together.
constexpr double kSingleArtistCircleRadius = 34;
} // namespace

VQUSingleArtistCardController::VQUSingleArtistCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUTableListCardController(std::move(content)) {
    // Called here because virtual calls made during the base constructor would not yet reach this
    // class's overrides.
    configure();
    // Without an artist the list is empty and the card is not shown.
    std::vector<std::shared_ptr<platform::Archivable>> objects;
    if (auto single = singleArtistContent(); single && single->artist()) objects.push_back(single->artist());
    setDataObjectList(VQFDataObjectList::initWithArray(std::move(objects)));
}

// Null when there is no content or it is of another type; the constructor then ends up with an
// empty list.
std::shared_ptr<VQFSingleArtistCardContentDataSource> VQUSingleArtistCardController::singleArtistContent() const {
    return std::dynamic_pointer_cast<VQFSingleArtistCardContentDataSource>(contentDataSource());
}

void VQUSingleArtistCardController::configureListCardController(VQFTableListCardControllerConfiguration& configuration) {
    configuration.cardName = "singleArtist";
    // Must stay the class that prepareCardRow casts to, otherwise the rows are left unfilled.
    configuration.cardRowClass = &cardRowClass<VQUSingleArtistCardRow>();
    configuration.itemRowName = "singleArtist";
    configuration.rowHeight = static_cast<float>(VQUSingleArtistCardRow::estimatedHeight());
    configuration.separatorStyle = 1;
    configuration.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    configuration.maximumVisibleItems = 1;
}

void VQUSingleArtistCardController::prepareCardRow(VQUCardRow& row, long, const std::shared_ptr<platform::Archivable>& item) {
    auto* artistRow = dynamic_cast<VQUSingleArtistCardRow*>(&row);
    auto artist = std::dynamic_pointer_cast<PeravoArtist>(item);
    if (!artistRow || !artist) return;
    artistRow->setLayoutStyle(VQUSingleArtistCardRow::LayoutStyleTrack);
    artistRow->setArtistImageViewShape(VQUSingleArtistCardRow::ImageShapeCircle);
    artistRow->setArtistName(artist->name().value_or(""));
    const auto& image = artistRow->artistImageView();
    // The placeholder has two uses: as the fallback handed over before any URL, and as the picture
    // itself when the artist has no URL or an empty one.
    auto placeholder = platform::Image::imageNamed(kNoArtistImageName);
    image->setFallbackImage(placeholder);
    image->maskRoundCorners(VQURectCornerAllCorners, kSingleArtistCircleRadius);
    // A row prepared again for the same artist keeps its request.
    if (const auto& url = artist->primaryImage(); url && !url->empty())
        image->setImageURL(url, kSingleArtistImageWidth);
    else
        image->setImage(placeholder);
    artistRow->setDescriptionText(artist->biography().value_or(""));
    if (const auto& tag = artist->tag()) {
        auto placement = tagPlacementFromTag(*tag);
        placement->setCorner(VQUTagPlacement::BottomLeft);
        placement->setInsets({0, 25, 12, 0});
        setTagPlacement(row, std::move(placement));
    } else {
        // Clears the tag that the row may still carry from an earlier artist.
        setTagPlacement(row, nullptr);
    }
}
