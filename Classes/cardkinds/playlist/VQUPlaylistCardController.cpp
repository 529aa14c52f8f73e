/*
 * Loads a playlist, shows its items as rows and keeps those rows in step with artwork, playback
 * and catalogue matches. startCard takes the page's playlist or fetches one by URI; both lead to
 * bindPlaylist, which asks the service for the items, and itemsDidArrive then fills the table,
 * starts any playback the assistant asked for and queues the lookups. The title, subtitle and item
 * list read by the table are changed only inside blocks given to setNeedsReloadDataWithDataBlock.
 * Callbacks hold the card weakly and do nothing once it is gone.
 */
#include "Classes/cardkinds/playlist/VQUPlaylistCardController.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/cardkinds/playlist/NSObject+Varnello.h"
#include "Classes/cardkinds/playlist/VQFPlaylistCardContentDataSource.h"
#include "Classes/cardkinds/playlist/VQUPlaylistLargeTitleSubtitleLeftImageCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerPlaylist.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlayerStubService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDReverseLookupID.h"
#include "PlayerSDK/VQDReverseLookupIDsGrabberOperation.h"
#include "library/VQFoundation/VQFLocalizedFormat.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties a button's view to its row: cardTableViewPrepareCardRow writes the index under this key,
// and didChangeAudioPlayerState reads it back through rowIndexOf.
constexpr const char* kRowIndexKey = "VQUPlaylistCardRowIndex";
constexpr std::int64_t kStoppedState = 2;
constexpr std::int64_t kPlayingState = 4;

// Finds the button an earlier pass left in the image view, so that a reused row is set up again
// and does not gain a second one. The tag alone is not enough: the subview must also be a play
// button.
std::shared_ptr<VQDPlayerPlayPauseButtonInterface> playButtonIn(const platform::View& imageView) {
    for (const auto& subview : imageView.subviews())
        if (subview && subview->tag() == VQUPlaylistCardController::kPlayButtonTag)
            if (auto button = std::dynamic_pointer_cast<VQDPlayerPlayPauseButtonInterface>(subview)) return button;
    return nullptr;
}

std::optional<long> rowIndexOf(const platform::View& button) {
    // The cast is unchecked, so whatever is stored under kRowIndexKey must be a shared long.
    auto stored = std::static_pointer_cast<long>(button.attachedObject(kRowIndexKey));
    return stored ? std::optional<long>(*stored) : std::nullopt;
}

std::optional<std::string> nowPlayingText(const VQDPlaylistItem& item, const char* key) {
    const auto& info = item.nowPlayingInfo();
    if (!info) return std::nullopt;
    auto found = info->find(key);
    if (found == info->end()) return std::nullopt;
    // A value of another type counts as no text, the same as a missing key.
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// None, stopped: the switcher goes; any other state shows it.
platform::ViewPtr accessoryForButtonState(VQDPlayerPlayPauseButtonInterface& button) {
    return button.state() == kStoppedState ? nullptr : button.playerSwitcherButton();
}

} // namespace

VQUPlaylistCardController::VQUPlaylistCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUPlaylistRowsCardController(std::move(content)) {}

// bindPlaylist registers its observer with this card as the owner, so removal by owner ends it
// here.
VQUPlaylistCardController::~VQUPlaylistCardController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void VQUPlaylistCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of any other kind gives no controller, which lets playlistContent find the
            // expected type on cards made here.
            if (!std::dynamic_pointer_cast<VQFPlaylistCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUPlaylistCardController>(content);
        });
}

std::shared_ptr<VQFPlaylistCardContentDataSource> VQUPlaylistCardController::playlistContent() const {
    return std::dynamic_pointer_cast<VQFPlaylistCardContentDataSource>(contentDataSource());
}

// Texts.

std::string VQUPlaylistCardController::summaryText(std::size_t count, std::int64_t totalSeconds) {
    // With 3 items and 7500 seconds, the hours are 7500 / 3600 = 2 and the minutes (7500 / 60) %
    // 60 = 125 % 60 = 5. Leftover seconds are dropped, so 59 seconds reads as 0 minutes.
    std::string text = VQFLocalizedFormat::withCount(
        count == 1 ? "playlistCardSingleTrack" : "playerNumberOfItemsInPlaylistTitle", static_cast<long long>(count));
    // An empty list has no duration worth telling, so the count stands alone.
    if (count == 0) return text;
    text += ", ";
    if (totalSeconds >= 3600)
        text += VQFLocalizedFormat::withCount("playlistCardTotalPlaybackDurationHours", totalSeconds / 3600) + " ";
    text += VQFLocalizedFormat::withCount("playlistCardTotalPlaybackDurationMinutes", (totalSeconds / 60) % 60);
    return text;
}

std::optional<std::string> VQUPlaylistCardController::quilloPlaylistIDFromURI(const std::string& uri) {
    static const std::string user = "spotify:user:";
    static const std::string playlist = ":playlist:";
    const auto userAt = uri.find(user);
    if (userAt == std::string::npos) return std::nullopt;
    const auto ownerStart = userAt + user.size();
    // The search starts after the user marker, so what lies between the two markers is the owner.
    // "spotify:user:ann:playlist:42" has its owner at 13 and the second marker at 16, which gives
    // "ann 42".
    const auto playlistAt = uri.find(playlist, ownerStart);
    if (playlistAt == std::string::npos) return std::nullopt;
    return uri.substr(ownerStart, playlistAt - ownerStart) + " " + uri.substr(playlistAt + playlist.size());
}

std::string VQUPlaylistCardController::quilloServiceName(std::int64_t playerType) {
    return VQDPlayerStubService::displayNameForType(playerType);
}

void VQUPlaylistCardController::presentAlertWithMessage(const std::string& message) {
    VQUIAlertView::initWithTitle("", message, {}, VQULocalizedString::generalOKButtonTitleStringKey(), {})->show();
}

std::shared_ptr<VQDPlayerPlaylist> VQUPlaylistCardController::playerPlaylistFromPageObject(const VQFPageObject& object) {
    // The page may hold the object under either pointer type. The second attempt narrows a general
    // playlist and gives null when it is not a service playlist.
    if (auto playlist = VQFPageObjectAs<VQDPlayerPlaylist>(object)) return playlist;
    return std::dynamic_pointer_cast<VQDPlayerPlaylist>(VQFPageObjectAs<VQDPlaylist>(object));
}

// Life.

bool VQUPlaylistCardController::canBePresented() {
    // The content must name a known service in either case. After that a URI is enough, and
    // without one the page must already hold a usable playlist.
    const auto content = playlistContent();
    if (!content || !content->playerType()) return false;
    if (content->playlistID()) return true;
    const auto owner = ownerPageController();
    return owner && playerPlaylistFromPageObject(owner->pageSharedObjectForKey(kPlaylistObjectKey));
}

// A playlist shared by the page wins over the URI in the content, and binding it needs no fetch.
// When neither can be used the card returns without setting loading_, so it does not report itself
// busy.
void VQUPlaylistCardController::startCard() {
    sequence_.checkCalledOnValidSequence();
    if (const auto owner = ownerPageController()) {
        if (auto shared = playerPlaylistFromPageObject(owner->pageSharedObjectForKey(kPlaylistObjectKey))) {
            bindPlaylist(std::move(shared));
            return;
        }
    }
    const auto content = playlistContent();
    if (!content || !content->playerType() || !content->playlistID()) return;
    // Only the streaming service is asked for a playlist by URI, and the text must parse as a URL
    // first.
    if (*content->playerType() != VQDPlayerServiceTypeSpotify || !platform::URL::URLWithString(*content->playlistID())) return;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    // Set before the request: if the completion ran at once, setting the flag afterwards would
    // leave the card busy for good.
    loading_ = true;
    VQDPlayerCoordinator::sharedInstance()
        ->playerServiceOfType(VQDPlayerServiceTypeSpotify)
        ->loadPlaylistWithURI(*content->playlistID(), [weak](std::shared_ptr<VQDPlayerPlaylist> loaded) {
            auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock());
            if (!self) return;
            // A playlist of another service is treated like a failed load.
            if (loaded && loaded->playerType() == VQDPlayerServiceTypeSpotify)
                self->bindPlaylist(std::move(loaded));
            else
                self->playlistDidFailToLoad();
        });
}

// Cancelled operations stay in the list until their completion reaches reverseLookupFinished,
// which removes them and ignores their results.
void VQUPlaylistCardController::stopCard() {
    sequence_.checkCalledOnValidSequence();
    for (const auto& operation : reverseLookupIDsOperations_) operation->cancel();
    auto page = presentingViewController();
    // A page that is not a VQUPageViewController holds the IDs directly. They are cleared only if
    // this card has IDs of its own, so a card that never had any leaves the page's value alone.
    if (auto cards = std::dynamic_pointer_cast<VQUPageViewController>(page))
        cards->refreshQuilloPlaylistIDs(this);
    else if (page && quilloPlaylistIDs())
        setQuilloPlaylistIDs(*page, std::nullopt);
}

// Nothing to bind: the spinner stops on an empty list, and the user hears why once.
void VQUPlaylistCardController::playlistDidFailToLoad() {
    loading_ = false;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    setNeedsReloadDataWithDataBlock([weak] {
        auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock());
        if (!self) return;
        // The list is set but empty, not nullopt, because cardTableViewConfigureCardTitle adds its
        // accessory for as long as playlistItems_ has no value.
        self->playlistItems_ = Items{};
        self->cardSubtitle_ = summaryText(0, 0);
    });
    // Nothing resets this flag, so one card instance shows the alert at most once, however many
    // loads fail.
    if (retrievalErrorShown_) return;
    retrievalErrorShown_ = true;
    presentAlertWithMessage(VQULocalizedString::playlistRetrievalError());
}

void VQUPlaylistCardController::bindPlaylist(std::shared_ptr<VQDPlayerPlaylist> playlist) {
    playlist_ = std::move(playlist);
    loading_ = true;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Binding may happen more than once. Without this removal, each further bind would add another
    // observer and the artwork would be applied several times per change.
    center.removeObserver(this, kVQDPlaylistItemNowPlayingInfoChangedNotification);
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    // No sender is named, so the handler itself checks whether the item belongs to this card.
    center.addObserver(
        kVQDPlaylistItemNowPlayingInfoChangedNotification, nullptr,
        [weak](const platform::Notification& note) {
            if (auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock()))
                self->playlistItemNowPlayingInfoChanged(note.object);
        },
        nullptr, this);
    const auto name = playlist_->name();
    // A missing or empty name becomes a single space, the same value the title has before anything
    // is loaded.
    const std::string title = name && !name->empty() ? *name : std::string(" ");
    setNeedsReloadDataWithDataBlock([weak, title] {
        if (auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock())) self->cardTitle_ = title;
    });
    // Must come after playlist_ is set, because quilloPlaylistIDs reads the bound playlist and
    // gives none without it.
    publishQuilloPlaylistIDs();

    const auto type = playlist_->playerType();
    // A failure has been told by the service's alert: the card shows what it has.
    auto arrived = [weak](const Items& items, std::optional<double> totalDuration, const auto&) {
        if (auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock()))
            self->itemsDidArrive(items, totalDuration);
    };
    // Only these two services list a playlist's items; asking another is a programming error.
    if (type != VQDPlayerServiceTypeSpotify && type != VQDPlayerServiceTypeLibrary) {
        // Ending through the same path clears loading_ and shows a count of zero, so the card does
        // not stay busy.
        arrived({}, std::nullopt, std::nullopt);
        return;
    }
    VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(type)->loadPlaylistItems(*playlist_, arrived);
}

void VQUPlaylistCardController::itemsDidArrive(const Items& items, std::optional<double> totalDuration) {
    sequence_.checkCalledOnValidSequence();
    loading_ = false;
    // A missing, infinite, NaN, zero or negative duration becomes 0. The check has to come before
    // the cast, since converting NaN or infinity to an integer is undefined. A duration of 185.7
    // becomes 185 seconds, shown as 3 minutes.
    const auto seconds =
        totalDuration && std::isfinite(*totalDuration) && *totalDuration > 0 ? static_cast<std::int64_t>(*totalDuration) : 0;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    setNeedsReloadDataWithDataBlock([weak, items, seconds] {
        auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock());
        if (!self) return;
        self->cardSubtitle_ = summaryText(items.size(), seconds);
        self->playlistItems_ = items;
        // Playback waits for this point so that the list is already in place when the play buttons
        // ask for it through playlist().
        if (self->playPlaylistAfterLoading_) self->playItems(items);
    });
    // The copies of the list share their item objects, so a match written to an item later also
    // reaches the rows.
    startReverseLookups(items);
}

// The assistant's flags serve one load: a later load of the same card does not play again.
void VQUPlaylistCardController::playItems(const Items& items) {
    // Copied before the members are cleared, because the load call and its completion still need
    // them.
    const bool shuffle = shufflePlaylist_;
    const auto repeat = repeatMode_;
    playPlaylistAfterLoading_ = false;
    shufflePlaylist_ = false;
    repeatMode_.reset();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    coordinator->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems(items, std::nullopt), shuffle, false, [repeat] {
        auto shared = VQDPlayerCoordinator::sharedInstance();
        // Without a repeat wish the player's loop mode is left as it is; a raw value the
        // coordinator does not know turns looping off. Both this and the start of playback wait
        // until the new playlist is loaded.
        if (repeat)
            shared->setLoopMode(VQDPlayerCoordinator::loopModeFromRawValue(*repeat).value_or(VQDPlayerCoordinator::LoopModeOff));
        shared->playItemAtIndex(0, nullptr);
    });
}

// Catalogue matching.

void VQUPlaylistCardController::startReverseLookups(const Items& items) {
    if (!playlist_) return;
    const auto idType = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playlist_->playerType())->playerTypeString();
    // Items are looked up in blocks of kLookupBlockSize. With 23 items the blocks start at 0, 10
    // and 20, and the last one holds three items.
    for (std::size_t start = 0; start < items.size(); start += kLookupBlockSize) {
        std::vector<std::string> ids;
        std::vector<std::shared_ptr<VQDPlaylistItem>> requestItems;
        for (std::size_t i = start; i < std::min(items.size(), start + kLookupBlockSize); ++i) {
            const auto lookup = items[i] ? VQDPlayerItemReverseLookupID(items[i]->item()) : nullptr;
            // An item without a lookup identity is left out of both lists. ids and requestItems
            // must keep the same length and order, because reverseLookupFinished pairs result i
            // with requestItems[i].
            if (!lookup) continue;
            ids.push_back(lookup->reverseLookupID().value_or(""));
            requestItems.push_back(items[i]);
        }
        // A block in which no item can be looked up queues no operation.
        if (ids.empty()) continue;
        auto operation = VQDReverseLookupIDsGrabberOperation::initWithIDs(std::move(ids), idType);
        // Recorded before it is queued, so that stopCard can cancel it and its completion finds it
        // in the list.
        reverseLookupIDsOperations_.push_back(operation);
        std::weak_ptr<VQUCardController> weak = weak_from_this();
        // The operation owns its completion block, so a strong reference inside that block would
        // keep the operation alive in a cycle.
        std::weak_ptr<VQDReverseLookupIDsGrabberOperation> weakOperation = operation;
        operation->setCompletionBlock([weak, weakOperation, requestItems] {
            auto self = std::static_pointer_cast<VQUPlaylistCardController>(weak.lock());
            if (self) self->reverseLookupFinished(weakOperation.lock(), requestItems);
        });
        VQDGrabberOperation::operationQueue()->addOperation(operation);
    }
}

void VQUPlaylistCardController::reverseLookupFinished(const std::shared_ptr<VQDReverseLookupIDsGrabberOperation>& operation,
                                                      const std::vector<std::shared_ptr<VQDPlaylistItem>>& requestItems) {
    sequence_.checkCalledOnValidSequence();
    if (!operation) return;
    // Removed before the outcome is examined, so that failed, cancelled and unmatched operations
    // leave the list too.
    std::erase(reverseLookupIDsOperations_, operation);
    if (operation->isCancelled() || operation->operationFailed() || operation->matchedTracks().empty()) return;
    const auto matched = operation->matchedTracks();
    setNeedsReloadDataWithDataBlock([matched, requestItems] {
        // The loop stops at the shorter list, and an empty match leaves its item unchanged. A
        // result list of 8 for 10 requests updates at most the first 8 items.
        for (std::size_t i = 0; i < matched.size() && i < requestItems.size(); ++i) {
            if (!matched[i] || !requestItems[i]) continue;
            // The item object is changed in place. Its position in playlistItems_ stays the same,
            // so row indexes kept by the buttons remain valid.
            requestItems[i]->setItem(std::static_pointer_cast<PeravoItem>(matched[i]));
            requestItems[i]->setIgnoreItemType(true);
        }
    });
}

// Assistant.

void VQUPlaylistCardController::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void(bool)> completionBlock) {
    // Play is the one command handled here; any other is answered with false and changes nothing.
    if (command.type() != VQFQuilloCommandType::DoPlayerCommand || command.subtype() != VQFQuilloCommandSubtype::play) {
        if (completionBlock) completionBlock(false);
        return;
    }
    auto argument = [&command](const char* name) -> std::optional<std::string> {
        auto arg = command.argWithName(name);
        return arg ? arg->stringValue() : std::nullopt;
    };
    // The wish is only recorded here, and itemsDidArrive acts on it when the items come.
    playPlaylistAfterLoading_ = true;
    const auto shuffle = argument("option_shuffle");
    shufflePlaylist_ = shuffle && platform::Value(*shuffle).boolValue();
    if (const auto repeat = argument("option_repeat"); repeat && !repeat->empty())
        repeatMode_ = VQDPlayerCoordinator::loopModeFromString(*repeat);
    // True means that the command was accepted, not that playback has begun.
    if (completionBlock) completionBlock(true);
}

std::optional<platform::Dictionary> VQUPlaylistCardController::quilloPlaylistIDs() const {
    const auto content = playlistContent();
    // There are no IDs until bindPlaylist has run, even when the content already names a URI.
    if (!content || !content->playerType() || !playlist_) return std::nullopt;
    // A device-library playlist has no ID the assistant knows.
    if (playlist_->playerType() != VQDPlayerServiceTypeSpotify) return std::nullopt;
    const auto uri = playlist_->uriString();
    const auto id = uri ? quilloPlaylistIDFromURI(*uri) : std::nullopt;
    if (!id) return std::nullopt;
    return platform::Dictionary{{"MusicService", platform::Value(platform::Dictionary{
                                                     {"Name", platform::Value(quilloServiceName(*content->playerType()))}})},
                                {"ID", platform::Value(*id)}};
}

// The page tells the assistant what it shows while this card is on it.
void VQUPlaylistCardController::publishQuilloPlaylistIDs() {
    auto page = presentingViewController();
    // A VQUPageViewController is asked to refresh its IDs; on another page this card writes its
    // own, and only when it has some, so an existing value is not replaced by none.
    if (auto cards = std::dynamic_pointer_cast<VQUPageViewController>(page))
        cards->refreshQuilloPlaylistIDs();
    else if (auto ids = quilloPlaylistIDs(); page && ids)
        setQuilloPlaylistIDs(*page, std::move(ids));
}

std::shared_ptr<PeravoItem> VQUPlaylistCardController::logGAEventItemForRow(long row) const {
    // Gives null for a row out of range and for an item that is not a track.
    auto item = itemAtIndex(row);
    return item ? std::static_pointer_cast<PeravoItem>(VQDPlayerItemTrack(item->item())) : nullptr;
}

// Null before the items have arrived and for an index outside the list. Callers must check the
// result, since rows can be asked about at either time.
std::shared_ptr<VQDPlaylistItem> VQUPlaylistCardController::itemAtIndex(long index) const {
    if (!playlistItems_ || index < 0 || index >= static_cast<long>(playlistItems_->size())) return nullptr;
    return (*playlistItems_)[static_cast<std::size_t>(index)];
}

// Rows.

long VQUPlaylistCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                   const VQFCardIdentifierPtr&) {
    return playlistItems_ ? static_cast<long>(playlistItems_->size()) : 0;
}

const VQUCardRowClass* VQUPlaylistCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                     const VQFCardRowIdentifierPtr&,
                                                                                     const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUPlaylistLargeTitleSubtitleLeftImageCardRow>();
}

bool VQUPlaylistCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    if (!playlistItems_) title.setAccessoryType(3);
    title.setTitleText(cardTitle_);
    title.setSubtitleText(cardSubtitle_);
    return true;
}

bool VQUPlaylistCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& cardRow, long, long rowIndex, Row,
                                                            Card) {
    auto* row = dynamic_cast<VQUPlaylistLargeTitleSubtitleLeftImageCardRow*>(&cardRow);
    if (!row || !row->imageView()) return true;
    const auto& imageView = row->imageView();
    const auto item = itemAtIndex(rowIndex);
    // A row can come back with the button from its earlier use. Creation and layout happen once,
    // while everything that depends on the row is set again below.
    auto button = playButtonIn(*imageView);
    if (!button) {
        // The player screens install the buttons' maker at launch; without it the row has none.
        button = VQDPlayerPlayPauseButtonInterface::makeWithStyle(VQDPlayerPlayPauseButtonStyleAudioSmall);
        if (button) {
            const auto view = button->view();
            view->setFrame(imageView->bounds());
            view->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
            view->setTag(kPlayButtonTag);
            imageView->addSubview(view);
            // The button lies inside the image view, and touches reach it only if that view
            // accepts them.
            imageView->setUserInteractionEnabled(true);
        }
    }
    if (button) {
        auto self = std::static_pointer_cast<VQUPlaylistCardController>(shared_from_this());
        // The button gets weak references, so it does not keep the card alive. shared_from_this
        // requires that the card itself is owned by a shared_ptr.
        button->setPlaylistDataSource(std::weak_ptr<VQDPlayerPlayPauseButtonPlaylistDataSource>(self));
        button->setDelegate(std::weak_ptr<VQDPlayerPlayPauseButtonDelegate>(self));
        button->view()->setAttachedObject(kRowIndexKey, std::make_shared<long>(rowIndex));
        // Done before the check for a missing item, so that a reused button does not keep the item
        // of the row it served before.
        button->setPlaylistItem(item, std::nullopt, cardTitle_);
        row->setAccessoryView(accessoryForButtonState(*button));
    }
    if (!item) return true;

    // Asked only while the item has no info yet. What is known at once is stored directly; later
    // values come through the callback, which holds the item weakly because the item may be gone
    // by then.
    if (const auto* info = VQDPlayerItemNowPlayingInfo(item->item()); info && !item->nowPlayingInfo()) {
        std::weak_ptr<VQDPlaylistItem> weakItem = item;
        if (auto now = info->nowPlayingInfo([weakItem](const VQDNowPlayingDictionary& later) {
                if (auto still = weakItem.lock()) still->setNowPlayingInfo(later);
            }))
            item->setNowPlayingInfo(now);
    }
    const auto title = nowPlayingText(*item, VQDNowPlayingPropertyTitle);
    const auto artist = nowPlayingText(*item, VQDNowPlayingPropertyArtist);
    // A missing text is written as empty, since a reused label would otherwise still show the
    // previous track.
    if (auto label = row->titleLabel()) label->setText(title.value_or(""));
    if (auto label = row->subtitleLabel()) label->setText(artist.value_or(""));
    applyArtwork(*row, *item);
    return true;
}

void VQUPlaylistCardController::applyArtwork(VQUPlaylistLargeTitleSubtitleLeftImageCardRow& row, const VQDPlaylistItem& item) {
    std::shared_ptr<const platform::Image> image;
    if (const auto& info = item.nowPlayingInfo()) {
        if (auto found = info->find(VQDNowPlayingPropertyArtwork); found != info->end())
            if (const auto* artwork = std::get_if<std::shared_ptr<const VQDNowPlayingArtwork>>(&found->second);
                artwork && *artwork)
                image = (*artwork)->imageWithSize({kArtworkSide, kArtworkSide});
    }
    // Used when the item has no info, no artwork or no image at this size. Setting an image in
    // these cases also replaces the one left over from a reused row.
    if (!image) image = platform::Image::imageNamed(kFallbackArtworkImageName);
    if (const auto& view = row.imageView()) view->setImage(std::move(image));
}

void VQUPlaylistCardController::playlistItemNowPlayingInfoChanged(const void* object) {
    if (!playlistItems_ || !object) return;
    const auto& items = *playlistItems_;
    // The notifying object is only compared by address and never dereferenced, so one that belongs
    // to another list does no harm here.
    auto found = std::find_if(items.begin(), items.end(), [object](const auto& item) { return item.get() == object; });
    if (found == items.end()) return;
    const long index = static_cast<long>(found - items.begin());
    // The position in the list is also the row index, as section 0 has one row per item. A row
    // that is not visible needs no update, because cardTableViewPrepareCardRow applies the artwork
    // when the row is next prepared.
    if (auto row =
            std::dynamic_pointer_cast<VQUPlaylistLargeTitleSubtitleLeftImageCardRow>(visibleCardRowForIndexPath({0, index})))
        applyArtwork(*row, **found);
}

bool VQUPlaylistCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long rowIndex, Row, Card) {
    if (auto item = itemAtIndex(rowIndex))
        logInternalRowItemDisplayWithType(std::string("trackRow"), loggingID(item->item()), rowIndex);
    return true;
}

bool VQUPlaylistCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long rowIndex, Row,
                                                                       Card card) {
    table.deselectCardRowAtIndexPath({section, rowIndex}, card, true);
    const auto item = itemAtIndex(rowIndex);
    auto track = item ? VQDPlayerItemTrack(item->item()) : nullptr;
    // An item without a catalogue track, such as one whose lookup has not matched, has no page to
    // open, so the user gets an alert.
    if (!track) {
        presentAlertWithMessage(VQULocalizedString::reverseLookupTrackUnavailable());
        return true;
    }
    logInternalRowItemDisplayWithType(std::string("trackRow"), loggingID(item->item()), rowIndex);
    VQUCardPageHooks::pushViewControllerForPeravoItem(track);
    return true;
}

// Play buttons.

void VQUPlaylistCardController::playlist(VQDPlayerPlayPauseButtonInterface&,
                                         std::function<void(std::optional<std::vector<VQDPlayerItem>>)> completionBlock) {
    if (!completionBlock) return;
    // nullopt says that the items are not there yet, while an empty vector says that the playlist
    // has none.
    if (!playlistItems_) {
        completionBlock(std::nullopt);
        return;
    }
    std::vector<VQDPlayerItem> items;
    // Empty entries are skipped, so the vector can be shorter than the table's row count.
    for (const auto& item : *playlistItems_)
        if (item) items.push_back(item->item());
    completionBlock(std::move(items));
}

void VQUPlaylistCardController::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t) {
    const auto view = button.view();
    // The index is the one stored when the row was last prepared, so a reused button reports for
    // the row it serves now.
    const auto index = view ? rowIndexOf(*view) : std::nullopt;
    if (!index) return;
    auto row = std::dynamic_pointer_cast<VQUPlaylistLargeTitleSubtitleLeftImageCardRow>(visibleCardRowForIndexPath({0, *index}));
    // The row may have scrolled out of view; its accessory is then set when it is prepared again.
    if (!row) return;
    // States other than stopped and playing leave the accessory as it is, so it does not change
    // during a passing state. Preparing a row differs: there any state but stopped shows the
    // switcher.
    if (button.state() == kStoppedState)
        row->setAccessoryView(nullptr);
    else if (button.state() == kPlayingState)
        row->setAccessoryView(button.playerSwitcherButton());
}
