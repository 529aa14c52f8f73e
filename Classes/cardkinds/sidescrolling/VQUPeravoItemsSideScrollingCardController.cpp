/*
 * Runs a card built around a sideways scrolling strip of items, with an optional image row and an
 * optional text row. The constructor settles which optional rows the content calls for, and the
 * table callbacks then test the row's kind to choose its class, height, contents and logging. A
 * presenter picked by card type supplies the title, log names, cell size and complete list; it is
 * made on first use and kept. Taps on the title, image row or text row are logged and then lead to
 * the complete list.
 */
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUInnerCardCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

namespace {
// An absent text and an empty one count the same.
bool sideScrollingHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Used for both the display and the tap of the image row, so the two log entries carry the same
// name.
constexpr const char* kMiniMastheadLogType = "customMiniMasthead";
} // namespace

// The row flags are set once here, from the content as it is at creation. An image with a zero
// side gets no row, which also keeps the height calculation from dividing by zero. Content of
// another type skips this block.
VQUPeravoItemsSideScrollingCardController::VQUPeravoItemsSideScrollingCardController(
    std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {
    if (auto side = sideScrollingContent()) {
        const auto& mini = side->miniMastHead();
        hasMinimastheadRow_ = mini && mini->image_height() != 0 && mini->image_width() != 0;
        hasContentTitleSubtitleRow_ = sideScrollingHasText(side->contentTitle()) || sideScrollingHasText(side->contentSubtitle());
    }
}

void VQUPeravoItemsSideScrollingCardController::install() {
    // Content of another type yields null instead of a controller. The controller has to be made
    // with make_shared or the like, because presenter() calls shared_from_this().
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            if (!std::dynamic_pointer_cast<VQFPeravoItemsSideScrollingCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUPeravoItemsSideScrollingCardController>(content);
        });
}

std::string VQUPeravoItemsSideScrollingCardController::presenterClassNameForCardType(VQFCardType type,
                                                                                     const std::optional<std::string>& variant) {
    // The variant matters for type 54 alone, and there an absent variant gives the plain
    // presenter. An unlisted type returns an empty name, which presenter() turns into null.
    switch (type) {
    case 15:
    case 52:
    case 53: return "VQUSideScrollingCollectionViewPeravoItemsPresenter";
    case 54:
        return variant == "large_icon_playable" ? "VQUSideScrollingCollectionViewExternalLinksPlayablePresenter"
                                                : "VQUSideScrollingCollectionViewExternalLinksPresenter";
    case 55: return "VQUSideScrollingCollectionViewItemsPresenter";
    default: return {};
    }
}

std::shared_ptr<VQFPeravoItemsSideScrollingCardContentDataSource>
VQUPeravoItemsSideScrollingCardController::sideScrollingContent() const {
    return std::dynamic_pointer_cast<VQFPeravoItemsSideScrollingCardContentDataSource>(contentDataSource());
}

// Can return null, so callers check it. It can't be called from the constructor, where
// shared_from_this() doesn't work yet.
std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter> VQUPeravoItemsSideScrollingCardController::presenter() {
    auto content = sideScrollingContent();
    if (!content) return nullptr;
    const VQFCardType type = content->cardType();
    // The card type is the whole key, so a presenter once made for a type is returned again even
    // if the variant string differs by then.
    auto cached = cardTypeToPresenterMap_.find(type);
    if (cached != cardTypeToPresenterMap_.end()) return cached->second;
    const auto className = presenterClassNameForCardType(type, content->cardTypeVariantString());
    if (className.empty()) return nullptr;
    auto self = std::static_pointer_cast<VQUPeravoItemsSideScrollingCardController>(shared_from_this());
    auto made = VQUSideScrollingCollectionViewDefaultPresenter::presenterWithClassName(className, content, self,
                                                                                       presentingViewController());
    // A failed creation isn't stored, so the next call tries again.
    if (made) cardTypeToPresenterMap_[type] = made;
    return made;
}

// The content holds its objects either as a plain vector or as an item list, and both are handled
// here. A negative row, a row past the end, a null list or another kind of content gives null.
std::shared_ptr<platform::Archivable> VQUPeravoItemsSideScrollingCardController::itemForRow(long row) const {
    auto content = sideScrollingContent();
    if (!content || !content->items() || row < 0) return nullptr;
    const auto& objects = content->items()->dataObjects();
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&objects))
        return std::size_t(row) < array->size() ? (*array)[std::size_t(row)] : nullptr;
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&objects))
        return *list && std::size_t(row) < (*list)->count() ? (*list)->objectAtIndex(std::size_t(row)) : nullptr;
    return nullptr;
}

// An entry that isn't a PeravoItem gives null here, though itemForRow() returns it.
std::shared_ptr<PeravoItem> VQUPeravoItemsSideScrollingCardController::logGAEventItemForRow(long row) const {
    return std::dynamic_pointer_cast<PeravoItem>(itemForRow(row));
}

void VQUPeravoItemsSideScrollingCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    if (auto shown = presenter()) logInternalRowItemDisplayWithType(shown->logEventTitle());
}

// Decides whether the title and the text row highlight when touched. Without a presenter the
// answer is no.
bool VQUPeravoItemsSideScrollingCardController::shouldShowAll() {
    auto shown = presenter();
    return shown && shown->isCardTitleTappable();
}

void VQUPeravoItemsSideScrollingCardController::showAllList() {
    if (auto shown = presenter()) shown->showCompleteList();
}

// Goes through the strip's row in section 0, which must be visible at the moment. If it is not, or
// the cell isn't in its collection view, the result is kNotFound.
long VQUPeravoItemsSideScrollingCardController::indexForSideScrollingCell(const platform::View& cell) const {
    auto row =
        std::dynamic_pointer_cast<VQUPeravoItemsSideScrollingCardRow>(visibleCardRowForIndexPath({0, sideScrollingRowIndex()}));
    if (!row) return kNotFound;
    auto path = row->collectionView()->indexPathForCell(cell);
    return path ? path->item() : kNotFound;
}

// The strip row's height is worked out from this size, so the fallback gives the row a usable
// height even without a presenter.
platform::Size VQUPeravoItemsSideScrollingCardController::cellContentSize() {
    auto shown = presenter();
    return shown ? shown->cellContentSize() : platform::Size{122, 176};
}

const VQUCardRowClass* VQUPeravoItemsSideScrollingCardController::cardTableViewCardRowClassInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    if (isMinimastheadRow(row)) return &cardRowClass<VQUImageCardRow>();
    if (isSideScrollingRow(row)) return &cardRowClass<VQUPeravoItemsSideScrollingCardRow>();
    if (isContentTitleSubtitleRow(row)) return &cardRowClass<VQUFeedContentTitleTextCardRow>();
    return nullptr;
}

// The strip row alone names a reuse identifier of its own; the other rows return none.
std::optional<std::string> VQUPeravoItemsSideScrollingCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    if (isSideScrollingRow(row)) return std::string(kStripReuseIdentifier);
    return std::nullopt;
}

bool VQUPeravoItemsSideScrollingCardController::cardTableViewConfigureCardRowSeparator(
    VQUCardTableView&, VQUCardRowSeparatorConfiguration& separator, long, long row, Row, Card) {
    const auto& content = contentDataSource();
    const bool titled = content && (sideScrollingHasText(content->title()) || sideScrollingHasText(content->subtitle()));
    // The text row always has a line. The strip has one only when the card has a title or subtitle
    // and no image row: a titled card with an image row gets no line at the strip.
    const bool line = isContentTitleSubtitleRow(row) || (isSideScrollingRow(row) && !hasMinimastheadRow_ && titled);
    separator.separatorStyle = line ? 1 : 0;
    // Colour and inset are set only along with a line; otherwise the style of 0 is the one field
    // written.
    if (line) {
        separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
        separator.separatorInset = {0, 6, 0, 6};
    }
    return true;
}

bool VQUPeravoItemsSideScrollingCardController::cardTableViewConfigureCardTitle(VQUCardTableView&,
                                                                                VQUCardTitleConfiguration& title, Card) {
    // Without a presenter the title configuration stays as it was passed in.
    if (auto shown = presenter()) shown->configureCardTitle(title);
    return true;
}

// Fills a row that may have served another card. Each cast checks the row's class first, and a row
// of an unexpected class is left as it is.
bool VQUPeravoItemsSideScrollingCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long,
                                                                            long rowIndex, Row, Card) {
    auto content = sideScrollingContent();
    if (!content) return true;
    if (isMinimastheadRow(rowIndex)) {
        if (auto* image = dynamic_cast<VQUImageCardRow*>(&row)) image->setExternalLink(content->miniMastHead(), false);
    } else if (isSideScrollingRow(rowIndex)) {
        if (auto* strip = dynamic_cast<VQUPeravoItemsSideScrollingCardRow*>(&row)) {
            strip->setCardType(content->cardType());
            strip->setPresenter(presenter());
            strip->setCardController(weak_from_this());
            strip->setPresentingViewController(presentingViewController());
            // Comes last so that the reload runs with this card's type, presenter and controllers
            // in place, not those of the card the row showed before.
            strip->reloadItems();
        }
    } else if (isContentTitleSubtitleRow(rowIndex)) {
        if (auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row)) {
            // A missing text is written as an empty one, since a reused row would otherwise keep
            // the text of its previous card.
            if (auto label = footer->titleLabel()) label->setText(content->contentTitle().value_or(""));
            if (auto label = footer->subtitleLabel()) label->setText(content->contentSubtitle().value_or(""));
        }
    }
    return true;
}

// Logs the display of the image row and the text row. The strip row logs nothing here, and the
// title is logged in cardTitleWillAppear().
bool VQUPeravoItemsSideScrollingCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                         Card) {
    if (isMinimastheadRow(row))
        logInternalRowItemDisplayWithType(std::string(kMiniMastheadLogType));
    else if (isContentTitleSubtitleRow(row))
        if (auto shown = presenter()) logInternalRowItemDisplayWithType(shown->logEventFooter());
    return true;
}

std::optional<double> VQUPeravoItemsSideScrollingCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long,
                                                                                                    long row, Row,
                                                                                                    double rowWidth, Card) {
    if (isMinimastheadRow(row)) {
        const auto& mini = sideScrollingContent()->miniMastHead();
        // Scales the image to the row's width with its proportions kept: 640 by 160 in a row 320
        // wide gives 160 * 320 / 640 = 80. The constructor allowed the image row only for a
        // nonzero width, which this division depends on.
        return double(mini->image_height()) * rowWidth / double(mini->image_width());
    }
    if (isSideScrollingRow(row)) return VQUPeravoItemsSideScrollingCardRow::rowHeightForCellContentSize(cellContentSize());
    if (isContentTitleSubtitleRow(row)) return VQUFeedContentTitleTextCardRow::estimatedHeight();
    // A row of no known kind takes up no height.
    return 0.0;
}

// The strip row itself never highlights, the image row always does, and the text row follows
// shouldShowAll().
std::optional<bool> VQUPeravoItemsSideScrollingCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&,
                                                                                                            long, long row, Row,
                                                                                                            Card) {
    if (isMinimastheadRow(row)) return true;
    if (isContentTitleSubtitleRow(row)) return shouldShowAll();
    return false;
}

std::optional<bool> VQUPeravoItemsSideScrollingCardController::cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) {
    return shouldShowAll();
}

bool VQUPeravoItemsSideScrollingCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    // The tap is logged before the list opens, together with the destination the presenter names
    // for it. Without a presenter nothing is logged and showAllList() does nothing either.
    if (auto shown = presenter())
        logInternalRowItemTapWithType(shown->logEventTitle(), shown->showCompleteListDestinationString());
    showAllList();
    return true;
}

// Image row and text row both end in showAllList(); they differ in what is logged. The image row
// adds the destination's address when the content has one, the text row none.
bool VQUPeravoItemsSideScrollingCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section,
                                                                                       long row, Row, Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    if (isMinimastheadRow(row)) {
        const auto& destination = sideScrollingContent()->tapDestination();
        logInternalRowItemTapWithType(std::string(kMiniMastheadLogType),
                                      destination ? destination->actionURLString() : std::nullopt);
    } else if (isContentTitleSubtitleRow(row)) {
        if (auto shown = presenter()) logInternalRowItemTapWithType(shown->logEventFooter(), std::nullopt);
    } else {
        // A tap on the strip row leaves here, so it neither logs nor opens the complete list.
        return true;
    }
    showAllList();
    return true;
}
