/*
 * The shared base of the header cards supplies a one-row table, the row's styling and the actions
 * behind its taps, and leaves the filling of the row to subclasses. The table asks for the row
 * class, then has row 0 prepared, which leads to the subclass's prepareHeaderRow. From there a
 * subclass can call takeRowTaps and finishHeaderRow, and answer taps with the bookmark, share and
 * push helpers. Actions that reach beyond the card go through VQUItemCardHooks, and an unset hook
 * turns its action into a no-op.
 */
#include "Classes/cardkinds/item/VQUItemHeaderCardController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQViewController.h"
#include "platform/ui/NavigationController.h"

namespace {

// Font and colour are taken by value so that they can be moved into the attributes. The three
// public text helpers differ only in what they pass here.
platform::AttributedString headerStyled(const std::string& text, platform::FontPtr font, platform::ColorPtr color) {
    platform::TextAttributes attributes;
    attributes.font = std::move(font);
    attributes.foregroundColor = std::move(color);
    return platform::AttributedString(text, attributes);
}

// The row class is looked up by name, so this code depends on the row interface alone and not on
// the class that implements it. The result is null while no class is known under that name.
const VQUCardRowClass* itemHeaderRowClass() {
    return VQUListCardPresenter::rowClassNamed(VQUItemHeaderInfoCardRowInterface::kRowClassName);
}

} // namespace

platform::AttributedString VQUItemHeaderCardController::greyText(const std::string& text) {
    return headerStyled(text, VQUIAppearanceFontColorClass::font(0, 0), platform::Color::colorWithWhite(1.0, 0.6));
}

platform::AttributedString VQUItemHeaderCardController::linkText(const std::string& text) {
    return headerStyled(text, VQUIAppearanceFontColorClass::font(7, 6), VQUIAppearanceFontColorClass::color(12));
}

platform::AttributedString VQUItemHeaderCardController::plainText(const std::string& text, int sizeClass) {
    return headerStyled(text, VQUIAppearanceFontColorClass::font(1, sizeClass),
                        VQUIAppearanceFactory::cardSystemColorPageSubtitleAttribution());
}

// Checking the same lookup that later supplies the row class keeps the table from being handed a
// null class for a card that was presented.
bool VQUItemHeaderCardController::canBePresented() { return itemHeaderRowClass() != nullptr; }

// The base class fills the descriptor first; the settings after that call replace its values and
// would be lost if the order were reversed.
void VQUItemHeaderCardController::customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) {
    VQUCardController::customizeAppearanceDescriptor(descriptor);
    descriptor.setGapFromLeftEdge(0);
    descriptor.setGapFromRightEdge(0);
    descriptor.setBackgroundColorWithHexString(std::string("00000000"));
}

long VQUItemHeaderCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                     const VQFCardIdentifierPtr&) {
    return 1;
}

const VQUCardRowClass* VQUItemHeaderCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                       const VQFCardRowIdentifierPtr&,
                                                                                       const VQFCardIdentifierPtr&) {
    return itemHeaderRowClass();
}

std::optional<bool> VQUItemHeaderCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                              Card) {
    // An explicit false is an answer, unlike an empty optional, which would leave the question
    // open.
    return false;
}

bool VQUItemHeaderCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long index, Row, Card) {
    // The row arrives as a plain VQUCardRow, so the header interface is found by a cast across to
    // it. A row of another class, or an index other than 0, is left untouched and still reported
    // as prepared.
    if (auto* header = dynamic_cast<VQUItemHeaderInfoCardRowInterface*>(&row); header && index == 0)
        prepareHeaderRow(row, *header);
    return true;
}

// The controller must already be owned by a shared_ptr, because shared_from_this needs an owner;
// this cannot be called from a constructor.
void VQUItemHeaderCardController::takeRowTaps(VQUItemHeaderInfoCardRowInterface& header) {
    std::weak_ptr<VQUItemHeaderCardController> weakSelf =
        std::static_pointer_cast<VQUItemHeaderCardController>(shared_from_this());
    // The handler holds the controller weakly. The row stores the handler, so a strong pointer
    // would let a row keep its card alive, and a tap arriving after the card is gone now does
    // nothing.
    header.setSelectHandler([weakSelf](VQUItemHeaderInfoCardRowInterface& tapped, long item) {
        if (auto self = weakSelf.lock()) self->itemHeaderInfoCardRowDidSelectItem(tapped, item);
    });
}

void VQUItemHeaderCardController::placeHeaderTag(VQUCardRow& row, const std::shared_ptr<VQFTag>& tag) {
    if (!tag) return;
    auto placement = tagPlacementFromTag(*tag);
    placement->setCorner(VQUTagPlacement::TopRight);
    // The first inset is negative, which moves the ribbon up past the row's edge; the other three
    // leave it flush with the corner.
    placement->setInsets({-20, 0, 0, 0});
    setTagPlacement(row, std::move(placement));
}

void VQUItemHeaderCardController::finishHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header,
                                                  std::optional<platform::AttributedString> primary,
                                                  std::optional<platform::AttributedString> secondary,
                                                  const std::shared_ptr<VQFTag>& tag) {
    // Both subtitles are handed over even when empty, so a row used before for another item does
    // not keep its old lines.
    header.setItemPrimarySubtitle(std::move(primary));
    header.setItemSecondarySubtitle(std::move(secondary));
    header.setBookmarkButtonCardName(logGAEventCardName());
    placeHeaderTag(row, tag);
}

void VQUItemHeaderCardController::handleBookmarksButton(VQUItemHeaderInfoCardRowInterface& row) {
    // The argument is the wanted state, not the current one: a row already bookmarked submits
    // false, one not yet bookmarked submits true. The row itself is not changed here.
    if (const auto& submit = VQUItemCardHooks::current().submitBookmarksAlert) submit(!row.isBookmarked());
}

void VQUItemHeaderCardController::shareItem(const std::shared_ptr<PeravoItem>& item) {
    const auto& share = VQUItemCardHooks::current().shareItem;
    // Nothing is shared without both a hook and an item, so the request built below always carries
    // an item.
    if (!share || !item) return;
    VQUItemShareRequest request;
    request.item = item;
    // Share texts are optional: without content the request goes out with that field unset.
    if (const auto& content = contentDataSource()) request.shareMessages = content->sharedObjectForKey("share_messages");
    request.pageName = logGAEventPageName();
    request.cardName = logGAEventCardName();
    request.positionOnPage = positionOnPage();
    request.useContext = useContext();
    request.tapSource = "share_icon";
    share(request);
}

// The list is taken by value and moved into a new PeravoItemList, so callers can give up their
// vector without a copy.
void VQUItemHeaderCardController::pushArtistListPage(std::vector<std::shared_ptr<PeravoItem>> artists, bool titled) {
    auto page = std::dynamic_pointer_cast<VQUPageViewController>(
        VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("multiple_artist_list_page", {}));
    auto navigation = navigationController();
    // Both the page and a navigation controller are required; if either is absent the tap has no
    // effect. The dynamic cast also turns a page of another class into null, since setPageData is
    // needed below.
    if (!page || !navigation) return;
    if (titled) page->setPageData(VQULocalizedString::localizedStringForKey("artistsPageTitleStringKey"), "page_title");
    // The title and list are set before the push, so the page already has its data when it is
    // shown.
    page->setPageData(std::static_pointer_cast<platform::Archivable>(PeravoItemList::initWithArray(std::move(artists))),
                      "detail_list");
    navigation->pushViewController(page, true);
}

// Unlike the artist list, this accepts a page of whatever class the map returns. Only the page
// name depends on the class being VQViewController.
void VQUItemHeaderCardController::pushTextPage(const TextPage& request, const std::shared_ptr<PeravoItem>& item) {
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(request.mapPageName, {});
    auto navigation = navigationController();
    if (!page || !navigation) return;
    if (const auto& setItem = VQUItemCardHooks::current().setReviewPageItem) setItem(page, item);
    // An unset page name leaves the page's own name in place, whereas the three analytics values
    // below are written even when they are empty.
    if (auto named = std::dynamic_pointer_cast<VQViewController>(page); named && request.pageName)
        named->setPageName(request.pageName);
    setLogGAEventPageIdentity(*page, request.identity);
    setLogPageItemID(*page, request.itemID);
    setLogPageItemIDType(*page, request.itemIDType);
    navigation->pushViewController(page, true);
}
