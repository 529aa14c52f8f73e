/*
 * Builds and fills the list rows of catalogue items and keeps the table that maps a row class name
 * to its maker and height. An item's type gives a class name, the name gives a maker, and a
 * title-only row stands in when no maker delivers. A new row first fixes its feature flags in
 * setup, and setupSubviews then creates just the views those flags ask for, so later code checks
 * the views for null. After that setItem feeds the row, and prepareForReuse clears it for the next
 * item.
 */
#include "Classes/pages/VQUPeravoTableCell.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

using namespace platform;

namespace {

struct PeravoCellKind {
    VQUPeravoTableCell::Maker maker;
    double preferredHeight = 61;
};

// Created on first use, so registrations made during static initialisation work in whatever order
// the source files are initialised.
std::map<std::string, PeravoCellKind>& peravoCellMakers() {
    static auto* makers = new std::map<std::string, PeravoCellKind>;
    return *makers;
}

[[maybe_unused]] const bool kPeravoCellMakersReset = ResetRegistry::add(&VQUPeravoTableCell::resetForTesting);

// Tracks and web sites give their own title, even an empty one. Other kinds use their logging
// string, then their id, and end with an empty text.
std::string peravoCellFallbackTitle(const PeravoItem& item) {
    if (auto* track = dynamic_cast<const PeravoTrack*>(&item)) return track->title().value_or("");
    if (auto* site = dynamic_cast<const PeravoWebSite*>(&item)) return site->title().value_or("");
    if (auto text = item.GALoggerItemString()) return *text;
    return item.itemId().value_or("");
}

// Shown for an item whose kind has no row: its title, so the list keeps its place.
class VQUPeravoTitleOnlyCell : public VQUPeravoTableCell {
public:
    using VQUPeravoTableCell::VQUPeravoTableCell;
    // The base returns early for an unchanged item, but the label is still written, so a title
    // that changed inside the same item shows up.
    void setItem(const std::shared_ptr<PeravoItem>& item) override {
        VQUPeravoTableCell::setItem(item);
        if (label()) label()->setText(item ? peravoCellFallbackTitle(*item) : "");
    }
};

} // namespace

VQUPeravoTableCell::VQUPeravoTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier,
                                       TableViewCellStyle style)
    : VQUDarkTableCell(style, std::move(reuseIdentifier)), host_(std::move(host)) {
    auto selected = std::make_shared<View>(bounds());
    selected->setBackgroundColor(grey(64));
    setSelectedBackgroundView(selected);
}

// The names are plain strings, so this class needs no knowledge of the row classes. A name
// returned here does not mean that a maker is registered for it.
std::optional<std::string> VQUPeravoTableCell::cellClassForType(std::uint64_t type) {
    switch (type) {
    case PeravoDataTypeTrack:
    case PeravoDataTypeRecording:
    case PeravoDataTypeChart:
    case PeravoDataTypeLyricsMatch: return "VQUTrackTableCell";
    case PeravoDataTypeArtist: return "VQUArtistTableCell";
    case PeravoDataTypeAlbum: return "VQUAlbumTableCell";
    case PeravoDataTypeUser: return "VQUUserTableCell";
    case PeravoDataTypeVideo: return "VQUVideoTableCell";
    case PeravoDataTypeFeedback: return kClassName;
    case PeravoDataTypeQuery: return "PRVQueryTableCell";
    case PeravoDataTypeSearchTerm: return "VQUSearchTermTableCell";
    case PeravoDataTypeWebsite: return "VQUWebsiteTableCell";
    case PeravoDataTypeSocial: return "VQUSocialTableCell";
    case PeravoDataTypeMapMarker: return "VQUMapMarkerTableCell";
    default: return std::nullopt;
    }
}

// Stations share the web site type, so they must be picked out before the lookup by type, which
// would give them the web site row.
std::optional<std::string> VQUPeravoTableCell::cellClassForItem(const PeravoItem& item) {
    if (item.itemType() == PeravoDataTypeWebsite)
        if (auto* site = dynamic_cast<const PeravoWebSite*>(&item); site && site->isStation()) return "VQUStationTableCell";
    return cellClassForType(item.itemType());
}

std::optional<std::string> VQUPeravoTableCell::reuseIdentifierForType(std::uint64_t type) {
    // Every row's identifier is its class name.
    return cellClassForType(type);
}

// Registering a name again replaces both its maker and its height.
void VQUPeravoTableCell::registerCellMaker(const std::string& className, Maker maker, double preferredHeight) {
    peravoCellMakers()[className] = {std::move(maker), preferredHeight};
}

double VQUPeravoTableCell::preferredHeightForClass(const std::string& className) {
    const auto& kinds = peravoCellMakers();
    auto found = kinds.find(className);
    return found == kinds.end() ? 61 : found->second.preferredHeight;
}

bool VQUPeravoTableCell::hasCellMaker(const std::string& className) { return peravoCellMakers().count(className) > 0; }

void VQUPeravoTableCell::resetForTesting() { peravoCellMakers().clear(); }

// A missing maker, an empty one and one that returns null all lead to the fallbacks. With nothing
// registered for "VQUVideoTableCell", the result is a title-only row that still carries that name
// as its reuse identifier, so it matches what reuseIdentifierForType gives for videos.
std::shared_ptr<VQUPeravoTableCell> VQUPeravoTableCell::makeCellOfClass(const std::string& className,
                                                                        const std::weak_ptr<PeravoItemListHost>& host) {
    const auto& makers = peravoCellMakers();
    if (auto found = makers.find(className); found != makers.end() && found->second.maker)
        if (auto row = found->second.maker(host)) return row;
    if (className == kClassName) return initWithItemListHost(host);
    return create<VQUPeravoTitleOnlyCell>(host, className);
}

std::shared_ptr<VQUPeravoTableCell> VQUPeravoTableCell::makeCellForItem(const PeravoItem& item,
                                                                        const std::weak_ptr<PeravoItemListHost>& host) {
    if (auto rowClass = cellClassForItem(item)) return makeCellOfClass(*rowClass, host);
    // A kind without a row still shows the item's title.
    return create<VQUPeravoTitleOnlyCell>(host, kClassName);
}

// These assignments overwrite the flags, so a subclass calls this first and then changes them with
// the AtSetup setters. They must be final before setupSubviews reads them.
void VQUPeravoTableCell::setup() {
    VQUDarkTableCell::setup();
    isPopularityEnabled_ = true;
    isBuyButtonSupported_ = false;
    isLabelSupported_ = true;
}

void VQUPeravoTableCell::setupSubviews() {
    VQUDarkTableCell::setupSubviews();
    const auto& content = contentView();
    const double w = content->bounds().width();
    const double h = content->bounds().height();
    // The button comes before the label because the label's width depends on whether a button
    // exists: in a content view 320 wide, the label gets 180 with a button and 230 without.
    if (isBuyButtonSupported_) {
        buyButton_ = VQUPeravoItemITMSButton::button();
        buyButton_->setLoggingEnabled(true);
        buyButton_->setITunesButtonType(0);
        const Size size = VQUPeravoItemITMSButton::sizeWithType(0);
        // A provisional place, corrected by doSubviewLayout. With content 320 by 61 the button
        // starts at x 259, and layout moves it to 320 - 65 = 255 so that its right edge meets the
        // content's edge.
        buyButton_->setFrame({w - h, 0, size.width, size.height});
        buyButton_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleHeight);
        buyButton_->setContentMode(ContentMode::ScaleAspectFit);
        content->addSubview(buyButton_);
    }
    if (isLabelSupported_) {
        label_ = std::make_shared<Label>(Rect{60, 9, w - (buyButton_ ? 140 : 90), 38});
        label_->setFont(Font::systemFontOfSize(16));
        label_->setTextColor(Color::whiteColor());
        label_->setBackgroundColor(Color::clearColor());
        label_->setAutoresizingMask(AutoresizingFlexibleWidth);
        content->addSubview(label_);
    }
    if (isPopularityEnabled_) {
        auto bars = Image::imageNamed("pop-bar-1");
        popularityView_ = std::make_shared<ImageView>(bars);
        const Size size = bars ? bars->size() : Size{};
        // Leaves 6 points below the bars: a picture 10 high in a row of 61 starts at y 45. If the
        // picture is missing, the size is zero and the view takes no room.
        popularityView_->setFrame({0, h - 6 - size.height, size.width, size.height});
        popularityView_->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleTopMargin);
        popularityView_->setContentMode(ContentMode::ScaleAspectFit);
        popularityView_->setAlpha(1);
        content->addSubview(popularityView_);
        // Hides the bars until a real count arrives.
        setPopularity(0);
    }
}

void VQUPeravoTableCell::doSubviewLayout() {
    VQUDarkTableCell::doSubviewLayout();
    if (!buyButton_) return;
    const Rect content = contentView()->bounds();
    const double width = buyButton_->frame().width();
    buyButton_->setFrame({content.width() - width, 0, width, content.height()});
}

// The count is stored even when there is no view or the bars are disabled, so
// setIsPopularityEnabled can apply it again later. A count of 3 shows "pop-bar-3", and zero hides
// the view without loading a picture.
void VQUPeravoTableCell::setPopularity(unsigned count) {
    popularity_ = count;
    if (!popularityView_) return;
    if (count == 0) {
        popularityView_->setHidden(true);
        return;
    }
    popularityView_->setImage(Image::imageNamed("pop-bar-" + std::to_string(count)));
    popularityView_->setHidden(!isPopularityEnabled_);
}

void VQUPeravoTableCell::setIsPopularityEnabled(bool enabled) {
    isPopularityEnabled_ = enabled;
    setPopularity(popularity_);
}

// Support has to be on before setupSubviews for a button to exist; switching it on here creates
// none.
void VQUPeravoTableCell::setIsBuyButtonSupported(bool supported) {
    isBuyButtonSupported_ = supported;
    if (buyButton_ && !supported) buyButton_->setHidden(true);
}

void VQUPeravoTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    sequenceChecker_.checkCalledOnValidSequence();
    // Compares pointers, not contents. prepareForReuse drops the item, so a reused row accepts the
    // same object again, whereas a video row that kept its item skips the image request and the
    // layout.
    if (item == item_) return;
    item_ = item;
    if (isBuyButtonSupported_ && buyButton_) {
        buyButton_->setItem(item);
        // Track rows log their impression once their store lookup is done.
        if (item && item->itemType() != PeravoDataTypeTrack && isVisible_) {
            const auto idType = PeravoItem::itemIDTypeForPeravoDataType(item->itemType());
            const auto id = item->itemId();
            LOG_GAEvent_UiEvent::logPageName({}, "buy", "display", idType ? Value(*idType) : Value(), id ? Value(*id) : Value(),
                                             {}, {}, {}, {}, 0, 0, {}, {}, 0);
        }
    }
    // Comes after item_ is replaced, so code that reads item() during the request gets the new
    // item.
    requestImage();
    setNeedsSubviewLayout();
}

// The row's own action runs before the host learns of the selection. If the host is already gone,
// the row is still marked selected.
void VQUPeravoTableCell::pressedCell(const IndexPath& indexPath) {
    handleCellWasPressed(*this);
    if (auto host = itemListHost()) host->setSelection(indexPath);
    setSelected(true);
}

// Does nothing unless there is a page, a live host, a controller and a navigation stack. The local
// host pointer keeps the host alive while its controller is used.
void VQUPeravoTableCell::pushItemPage() {
    const auto& pageFor = VQUCardPageHooks::current().viewControllerForPeravoItem;
    auto page = pageFor ? pageFor(item()) : nullptr;
    auto host = itemListHost();
    auto* controller = host ? host->controller() : nullptr;
    auto navigation = controller ? controller->navigationController() : nullptr;
    if (page && navigation) navigation->pushViewController(page, true);
}

void VQUPeravoTableCell::setEditing(bool editing, bool animated) {
    VQUDarkTableCell::setEditing(editing, animated);
    canProcessButtonActions_ = !editing;
}

void VQUPeravoTableCell::prepareForReuse() {
    VQUDarkTableCell::prepareForReuse();
    // A video row keeps its item: its player may still be showing it.
    if (!item_ || item_->itemType() != PeravoDataTypeVideo) item_.reset();
    // setItem without a visible argument leaves the flag alone, so without this reset a reused row
    // would inherit the previous item's value.
    isVisible_ = true;
}
