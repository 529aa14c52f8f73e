/*
 * Shows one artist or album as a picture row and a footer row, and reports display and taps to the
 * log. The constructor picks the log names for title, picture and footer from the item's class,
 * and the display and tap methods use them later. The row methods answer by index, and the prepare
 * method fills the two rows from the content source. Title and row taps both end in openItem,
 * which logs first and then pushes the item's page. The item is looked up afresh through the
 * content source; this class stores just the names and a mask flag.
 */
#include "Classes/cardkinds/feed/VQUFeedPeravoItemCardController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/cardkinds/feed/VQFFeedPeravoItemCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedImageCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/system/Device.h"
#include "platform/ui/Label.h"

namespace {
bool feedItemCardOnPad() { return platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad; }
} // namespace

VQUFeedPeravoItemCardController::VQUFeedPeravoItemCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUFeedCardController(std::move(content)) {
    // The base constructor has taken over the pointer by now and the moved-from parameter may be
    // empty, so the item is read through the stored content. An item that is neither artist nor
    // album leaves the three names unset, and the log calls then receive nullopt.
    const auto shown = item();
    if (std::dynamic_pointer_cast<PeravoArtist>(shown)) {
        titleRowName_ = "feedArtistTitle";
        bodyRowName_ = "feedArtistBody";
        footerRowName_ = "feedArtistFooter";
    } else if (std::dynamic_pointer_cast<PeravoAlbum>(shown)) {
        titleRowName_ = "feedAlbumTitle";
        bodyRowName_ = "feedAlbumBody";
        footerRowName_ = "feedAlbumFooter";
    }
}

void VQUFeedPeravoItemCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another class is refused with null, so a controller made by this factory
            // starts with content that itemContent() can cast.
            if (!std::dynamic_pointer_cast<VQFFeedPeravoItemCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUFeedPeravoItemCardController>(content);
        });
}

std::shared_ptr<VQFFeedPeravoItemCardContentDataSource> VQUFeedPeravoItemCardController::itemContent() const {
    // Null stands both for missing content and for content of another class, so callers test the
    // result before using it.
    return std::dynamic_pointer_cast<VQFFeedPeravoItemCardContentDataSource>(contentDataSource());
}

std::shared_ptr<PeravoItem> VQUFeedPeravoItemCardController::item() const {
    const auto content = itemContent();
    return content ? content->item() : nullptr;
}

std::optional<std::string> VQUFeedPeravoItemCardController::destinationForItemType(std::uint64_t itemType) {
    switch (itemType) {
    case PeravoDataTypeTrack: return "track";
    case PeravoDataTypeArtist: return "artist";
    case PeravoDataTypeAlbum: return "album";
    // Any other type has no name, and openItem then logs the tap with an empty destination.
    default: return std::nullopt;
    }
}

std::shared_ptr<PeravoItem> VQUFeedPeravoItemCardController::logGAEventItem() const { return item(); }

void VQUFeedPeravoItemCardController::cardWillAppear() {
    VQUFeedCardController::cardWillAppear();
    logTagDisplay(item());
}

void VQUFeedPeravoItemCardController::cardTitleWillAppear() {
    VQUFeedCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType(titleRowName_);
}

const VQUCardRowClass* VQUFeedPeravoItemCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                           const VQFCardRowIdentifierPtr&,
                                                                                           const VQFCardIdentifierPtr&) {
    // The same two row indexes steer class, height, filling and logging. A third row would need a
    // branch in those methods as well as a higher row count.
    if (row == kBodyRow) return &cardRowClass<VQUFeedImageCardRow>();
    if (row == kFooterRow) return &cardRowClass<VQUFeedContentTitleTextCardRow>();
    return nullptr;
}

std::optional<std::string> VQUFeedPeravoItemCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    // The picture row is reused under this card's own identifier, apart from rows of the same
    // class with another one; the footer asks for no special identifier.
    if (row == kBodyRow) return kImageRowReuseIdentifier;
    return std::nullopt;
}

std::optional<double> VQUFeedPeravoItemCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                          double, Card) {
    if (row == kBodyRow) return VQUFeedImageCardRow::estimatedHeight();
    if (row == kFooterRow) return VQUFeedContentTitleTextCardRow::estimatedHeight();
    return 0.0;
}

bool VQUFeedPeravoItemCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long rowIndex, Row,
                                                                  Card) {
    const auto content = itemContent();
    // Without content the row stays as it came, and the table still gets true.
    if (!content) return true;
    const auto shown = content->item();
    const auto artist = std::dynamic_pointer_cast<PeravoArtist>(shown);
    const auto album = std::dynamic_pointer_cast<PeravoAlbum>(shown);
    // Class and index must both match. An item that is neither artist nor album leaves the url
    // unset but still gets size, tint and blur.
    if (auto* body = dynamic_cast<VQUFeedImageCardRow*>(&row); body && rowIndex == kBodyRow) {
        const auto& picture = body->imageView();
        std::optional<std::string> url;
        if (artist) {
            url = content->imageURL();
            if (!maskAdded_) {
                // The radius is half of the side set below, which turns the square into a circle:
                // 170 of 340 on a pad, 68 of 136 elsewhere. Change the two pairs together.
                picture->maskRoundCorners(VQURectCornerAllCorners, feedItemCardOnPad() ? 170 : 68);
                maskAdded_ = true;
            }
        } else if (album) {
            // The album's own picture wins, and a blank or missing address falls back to the
            // content's. An artist card uses the content's picture straight away.
            url = hasText_vqf(album->albumImageUrl()) ? album->albumImageUrl() : content->imageURL();
        }
        body->setShowBackgroundBlurImageAfterImageDownload(true);
        const double side = feedItemCardOnPad() ? 340 : 136;
        body->setImageViewSize({side, side});
        body->setBlurTintColor(content->blurColor());
        // The width passed on is the row's, not the picture's side, and its fraction is cut off:
        // 375.5 becomes 375.
        picture->setImageURL(url, static_cast<long>(body->bounds().width()));
        return true;
    }
    auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row);
    if (!footer || rowIndex != kFooterRow) return true;
    // Both texts are written below even when empty, so an artist's footer clears a subtitle that a
    // reused row may still hold.
    std::string title, subtitle;
    if (artist) {
        title = artist->name().value_or("");
    } else if (album) {
        title = album->name().value_or("");
        subtitle = album->artistName().value_or("");
    }
    footer->titleLabel()->setText(title);
    footer->subtitleLabel()->setText(subtitle);
    // The item is part of the test because the store button is built from it.
    const bool offersStore = content->buyDestination() && content->cardType() == kFeedAlbumCardType && shown;
    // Null takes away a button that a reused footer may still carry.
    footer->setAccessoryView(offersStore ? storeButton(shown, content->buyDestination()) : nullptr);
    return true;
}

bool VQUFeedPeravoItemCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    if (row == kBodyRow) logInternalRowItemDisplayWithType(bodyRowName_);
    if (row == kFooterRow) logInternalRowItemDisplayWithType(footerRowName_);
    return true;
}

void VQUFeedPeravoItemCardController::openItem(const std::optional<std::string>& rowName) {
    const auto shown = item();
    // The null check is needed to read the type; without an item the tap is logged with no
    // destination.
    logInternalRowItemTapWithType(rowName, shown ? destinationForItemType(shown->itemType()) : std::nullopt);
    logTagTap(shown);
    VQUCardPageHooks::pushViewControllerForPeravoItem(shown);
}

bool VQUFeedPeravoItemCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    openItem(titleRowName_);
    return true;
}

bool VQUFeedPeravoItemCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                             Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    // The card has two rows, so whatever is not the picture counts as the footer.
    openItem(row == kBodyRow ? bodyRowName_ : footerRowName_);
    return true;
}

void VQUFeedPeravoItemCardController::buy() {
    const auto content = itemContent();
    VQUFeedCardController::buy(content ? content->buyDestination() : nullptr);
}
