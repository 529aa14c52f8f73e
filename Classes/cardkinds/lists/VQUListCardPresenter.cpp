/*
 * Decides what a list card shows and does for the kinds of item it knows: the row's class, height
 * and contents, what is logged, and what a tap opens. Row classes and presenter variants are found
 * by class name in two process-wide tables. The card is held weakly and locked at each use, and
 * its content's card type switches between a compact and a normal look. Fetching more items runs
 * apart from the rows, on a queue made on demand, and answers through the caller's completion.
 */
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQDDataObjectListGrabberOperation.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailAlbumCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUItemTextHTML.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "library/VQFoundation/NSNumberFormatter+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <map>

namespace {

constexpr VQFCardType kCustomItemsCard = 48;
constexpr long kImageRequestWidth = 65;

// Built on first use, so code that registers during static initialisation finds a table whatever
// the order. It is never deleted, so it stays usable while other statics are destroyed.
std::map<std::string, VQUListCardPresenter::Maker, std::less<>>& presenterMakers() {
    static auto* table = new std::map<std::string, VQUListCardPresenter::Maker, std::less<>>;
    return *table;
}

// Holds plain pointers, so a registered row class has to outlive its entry. The transparent
// comparator lets rowClassNamed search with a string_view without building a std::string.
std::map<std::string, const VQUCardRowClass*, std::less<>>& listRowClasses() {
    static auto* table = new std::map<std::string, const VQUCardRowClass*, std::less<>>;
    return *table;
}

[[maybe_unused]] const bool kListCardPresenterReset = platform::ResetRegistry::add(&VQUListCardPresenter::resetForTesting);

bool presenterHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Rows of the image-title-subtitle family: title, subtitle and image.
void fillFamilyRow(VQUCardRow& row, const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                   const std::optional<std::string>& imageURL, double side, const char* fallback) {
    // A row of another class is left untouched. Missing text is written as an empty string rather
    // than skipped, so a reused row does not keep the previous item's title or subtitle.
    auto* family = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
    if (!family) return;
    family->setOtherLabelAttributes({});
    if (auto label = family->titleLabel()) label->setText(title.value_or(""));
    if (auto label = family->subtitleLabel()) label->setText(subtitle.value_or(""));
    family->setImageViewSize({side, side});
    if (const auto& image = family->imageView()) {
        image->setResizeAndAlignImage(true);
        auto placeholder = platform::Image::imageNamed(fallback);
        image->setFallbackImage(placeholder);
        // A row prepared again for the same item keeps its request.
        if (presenterHasText(imageURL))
            image->setImageURL(imageURL, kImageRequestWidth);
        else
            image->setImage(placeholder);
    }
    // A row that last showed a video still holds the player prepareVideoRow gave it; clearing the
    // accessory takes it out.
    family->setAccessoryView(nullptr);
}

// "Posted on DATE", a line break, "N views": the parts the video has.
std::string videoSubtitle(const PeravoVideo& video) {
    // Grows by the parts present: a date and 5 views give two lines, 5 views without a date give
    // one line with no leading break, a date with 0 views gives the date line alone, and neither
    // gives an empty string.
    std::string text;
    if (auto date = video.createdDate())
        text = VQULocalizedString::videosListCardPostedOn() + " " +
               vqf_mediumLenientGregorianDateFormatterWithLocale()->stringFromDate(*date);
    if (video.viewCount() != 0) {
        if (!text.empty()) text += '\n';
        text +=
            VQUItemTextHTML::filledTemplate(VQULocalizedString::videosListCardViews(),
                                            {vqf_decimalNumberFormatterWithLocale().stringFromNumber(double(video.viewCount()))});
    }
    return text;
}

} // namespace

VQUListCardPresenter::VQUListCardPresenter(std::weak_ptr<VQUListCardController> parent) : parent_(std::move(parent)) {}

VQUListCardPresenter::~VQUListCardPresenter() {
    // Requests not yet finished are cancelled with the presenter. Their completion block captures
    // no pointer to it, so it can still run afterwards; for a cancelled operation it answers no
    // items and a total of 0.
    if (operationQueue_) operationQueue_->cancelAllOperations();
}

void VQUListCardPresenter::registerPresenterClass(const std::string& className, Maker maker) {
    if (maker)
        presenterMakers()[className] = std::move(maker);
    else
        presenterMakers().erase(className);
}

std::shared_ptr<VQUListCardPresenter>
VQUListCardPresenter::presenterWithClassName(const std::string& className, const std::weak_ptr<VQUListCardController>& parent) {
    auto found = presenterMakers().find(className);
    std::shared_ptr<VQUListCardPresenter> presenter;
    // Both an unknown name and a maker that returns null end in the base presenter, so the caller
    // gets an object either way.
    if (found != presenterMakers().end()) presenter = found->second(parent);
    return presenter ? presenter : std::make_shared<VQUListCardPresenter>(parent);
}

void VQUListCardPresenter::registerRowClass(const std::string& className, const VQUCardRowClass* rowClass) {
    if (rowClass)
        listRowClasses()[className] = rowClass;
    else
        listRowClasses().erase(className);
}

const VQUCardRowClass* VQUListCardPresenter::rowClassNamed(std::string_view className) {
    // The album row is built in and answered before the table is searched: it needs no
    // registration, survives resetForTesting, and cannot be replaced by registering another class
    // under its name.
    if (className == VQUDefaultDetailAlbumCardRow::kClassName) return &cardRowClass<VQUDefaultDetailAlbumCardRow>();
    auto found = listRowClasses().find(className);
    return found == listRowClasses().end() ? nullptr : found->second;
}

void VQUListCardPresenter::resetForTesting() {
    presenterMakers().clear();
    listRowClasses().clear();
}

bool VQUListCardPresenter::isCustomItemsCard() const {
    auto parent = parentCardController();
    // A controller that has gone, or one without a content source, counts as an ordinary card, so
    // the larger sizes apply.
    return parent && parent->contentDataSource() && parent->contentDataSource()->cardType() == kCustomItemsCard;
}

double VQUListCardPresenter::imageSide() const { return isCustomItemsCard() ? 48 : 65; }

const VQUCardRowClass* VQUListCardPresenter::rowClassForItem(const std::shared_ptr<PeravoItem>& item) {
    // Asked for every row on each update: the item's kind is looked at without taking a share.
    const PeravoItem* kind = item.get();
    // An album has its row at all times; for the other kinds the result is null until their class
    // is registered. A null item fails each cast and ends in null too.
    if (dynamic_cast<const PeravoAlbum*>(kind)) return rowClassNamed(VQUDefaultDetailAlbumCardRow::kClassName);
    if (dynamic_cast<const PeravoVideo*>(kind)) return rowClassNamed("VQUDefaultDetailVideoCardRow");
    if (dynamic_cast<const PeravoArtist*>(kind)) return rowClassNamed("VQUDefaultDetailArtistCardRow");
    if (dynamic_cast<const PeravoTrack*>(kind)) return rowClassNamed("VQUDefaultDetailTrackCardRow");
    return nullptr;
}

double VQUListCardPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    // Asks the virtual rowClassForItem, so a variant that supplies a class for an item also gives
    // it a height. With its class installed, a track is 60 high on a custom items card and 83
    // elsewhere; without it, 0.
    if (!rowClassForItem(item)) return 0;
    // Videos skip the compact height, because their player is 65 high on either kind of card and
    // would not fit in 60.
    if (dynamic_cast<const PeravoVideo*>(item.get())) return 83.0;
    return isCustomItemsCard() ? 60.0 : 83.0;
}

void VQUListCardPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long, long) {
    const double side = imageSide();
    if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item)) {
        const auto subtitle = isCustomItemsCard()
                                  ? album->artistName()
                                  : std::optional(VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(album));
        fillFamilyRow(row, album->name(), subtitle, album->albumImageUrl(), side, "ios7_no-album-art-cardalbum");
        if (auto* family = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row))
            family->setTextElementVerticalPadding({0, 0});
    } else if (auto video = std::dynamic_pointer_cast<PeravoVideo>(item)) {
        prepareVideoRow(row, video);
    } else if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(item)) {
        fillFamilyRow(row, artist->name(), std::nullopt, artist->primaryImage(), side, "ios7_no-artist-image-big-cardartist-big");
    } else if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) {
        // No album art: the artist's image.
        const auto image = presenterHasText(track->albumImageUrl()) ? track->albumImageUrl() : track->artistImageUrl();
        fillFamilyRow(row, track->title(), track->artistDisplayName(), image, side, "ios7_no-album-art-cardalbum");
    }
}

// Does not go through fillFamilyRow, because that clears the accessory view, which is where the
// player sits.
void VQUListCardPresenter::prepareVideoRow(VQUCardRow& row, const std::shared_ptr<PeravoVideo>& video) {
    auto* family = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
    if (!family) return;
    family->setOtherLabelAttributes({});
    // The video's thumbnail and play button stand where other rows have their picture.
    auto player = std::dynamic_pointer_cast<VQUYouTubePlayerView>(family->accessoryView());
    // A row that already shows a video keeps its player and is given the new video, which spares
    // building a view at each preparation.
    if (!player) {
        player = VQUYouTubePlayerView::create({0, 0, 115, 65}, 0.71);
        family->setAccessoryView(player);
    }
    player->setVideo(video);
    // Copies the whole playlist into a new immutable vector, so a later setCompletePlaylist does
    // not reach this player until its row is prepared again.
    player->setCompletePlaylist(std::make_shared<const Items>(completePlaylist_), playlistName_);
    std::shared_ptr<VQUTagPlacement> placement;
    if (video->tag()) {
        placement = tagPlacementFromTag(*video->tag());
        placement->setCorner(VQUTagPlacement::BottomLeft);
    }
    // Runs for an untagged video too, with a null placement, since a kept player may have shown a
    // tagged video before.
    setTagPlacement(*player, placement);
    if (auto label = family->titleLabel()) label->setText(video->title().value_or(""));
    if (auto label = family->subtitleLabel()) label->setText(videoSubtitle(*video));
}

void VQUListCardPresenter::logCardRowDisplayWithItem(const std::shared_ptr<PeravoItem>& item, long index,
                                                     const std::optional<std::string>& name) {
    auto card = parentCardController();
    if (!card || !item) return;
    card->logInternalRowItemDisplayWithType(name, item->itemId(), index);
    if (item->tag() && item->tag()->ad()) card->logTagDisplay(item);
    VQUUiEvent event;
    event.pageName = card->logGAEventPageName();
    event.impression = "display";
    event.positionOnPage = 0;
    event.positionInCard = 0;
    event.adPosition = "0";
    if (auto owner = card->ownerPageController(); owner && owner->pageAttributes())
        event.layoutName = owner->pageAttributes()->pageLayoutId();
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item); track && presenterHasText(track->previewUrl())) {
        event.uiElement = "preview";
        event.itemIDType = "track";
        event.itemID = track->trackId();
        event.cardName = card->logGAEventCardName();
        VQUUiEventRecorder::record(event);
    } else if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item);
               album && showBuyButton_ && presenterHasText(album->itmsUrl()) &&
               card->shouldLogEventDisplay("LOG_GAEvent_Buy", album->itemId())) {
        // shouldLogEventDisplay comes last in the condition above, so it is asked only for an
        // album with a store link while the buy button is on.
        event.uiElement = "buy";
        event.itemIDType = PeravoItem::itemIDTypeForPeravoDataType(album->itemType());
        event.itemID = album->itemId();
        event.extraParams = platform::Dictionary{{"buyStoreName", platform::Value("iTunes")}};
        VQUUiEventRecorder::record(event);
    }
}

void VQUListCardPresenter::logCardRowTapWithItem(const std::shared_ptr<PeravoItem>& item, long index,
                                                 const std::optional<std::string>& name) {
    auto card = parentCardController();
    // Videos log no tap here; didSelectRowIndex starts them in place instead of opening a page.
    if (!card || !item || std::dynamic_pointer_cast<PeravoVideo>(item)) return;
    card->logInternalRowItemTapWithType(name, std::nullopt, index);
    if (card->contentDataSource()) card->adTrackingManager().trackAdForTap(card->contentDataSource()->cardAd());
    card->logTagTap(item);
}

void VQUListCardPresenter::didSelectRowIndex(long, long, const std::shared_ptr<PeravoItem>& item, VQUCardRow* row) {
    if (!item) return;
    if (!std::dynamic_pointer_cast<PeravoVideo>(item)) {
        VQUCardPageHooks::pushViewControllerForPeravoItem(item);
        return;
    }
    // A video plays where it is.
    auto* family = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(row);
    // Null when there is no row, the row is of another class, or its accessory is not a player;
    // the tap then does nothing.
    if (auto player = family ? std::dynamic_pointer_cast<VQUYouTubePlayerView>(family->accessoryView()) : nullptr)
        player->startPlayingVideo();
}

void VQUListCardPresenter::retrieveDataObjectListWithBaseURL(const std::string& baseQuery, std::uint64_t offset,
                                                             std::uint64_t length, ItemsCompletion completion) {
    // The answer is posted rather than given at once, so the completion does not run inside this
    // call and the caller can finish setting its own state first.
    if (baseQuery.empty()) {
        platform::DispatchQueue::main()->async([completion] {
            if (completion) completion(std::nullopt, 0);
        });
        return;
    }
    // The base query goes in unchanged: "a=b" with offset 20 and length 10 ends the address with
    // "?a=b&position=20&length=10".
    const std::string url = VQServerHosts::secureAPIBaseURL() + "?" + baseQuery + "&position=" + std::to_string(offset) +
                            "&length=" + std::to_string(length);
    auto operation = VQDDataObjectListGrabberOperation::initWithURL(url);
    // Held by its own completion until that runs (the queue lets it go before).
    auto held = std::make_shared<std::shared_ptr<VQDDataObjectListGrabberOperation>>(operation);
    operation->setCompletionBlock([held, completion = std::move(completion)] {
        // Emptying the holder breaks the cycle in which the operation owns this block and the
        // block owns the operation; otherwise neither would be freed. The local share keeps the
        // operation alive while its result is read.
        auto op = std::exchange(*held, nullptr);
        if (!completion) return;
        // A cancelled operation and one without a list are answered alike, with no items and a
        // total of 0. That differs from an empty vector, which means a list did arrive.
        const auto list = op && !op->isCancelled() ? op->dataObjectList() : nullptr;
        if (!list) return completion(std::nullopt, 0);
        if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects()); items && *items)
            return completion((*items)->array(), list->totalCount());
        if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects())) {
            // Objects that are not PeravoItems are dropped while the total is passed on as
            // received, so 10 objects with 2 of another type give 8 items. Paging by the number of
            // items delivered would then fall behind the server's positions.
            Items items;
            for (const auto& object : *array)
                if (auto item = std::dynamic_pointer_cast<PeravoItem>(object)) items.push_back(std::move(item));
            return completion(items, list->totalCount());
        }
        completion(std::nullopt, 0);
    });
    // Made on the first request: most list cards never ask for more, and each queue has a thread.
    if (!operationQueue_) operationQueue_ = platform::OperationQueue::create("com.varnello.list_card_items");
    // Added last, after the completion block is set, because the queue may start the operation at
    // once.
    operationQueue_->addOperation(operation);
}

bool VQUListCardPresenter::hasPendingRequests() const { return operationQueue_ && operationQueue_->operationCount() > 0; }
