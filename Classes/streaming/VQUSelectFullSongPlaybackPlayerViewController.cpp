/*
 * Builds the list of players from the saved service switches, shows one row for each, and turns
 * the confirmed row into the default player. A row tap only moves the mark and selectedPlayer_;
 * btnConnectTapped() acts on that value, either setting the player and closing at once or going
 * through connectStreamingService() first. The connection's callback then closes the chooser or
 * makes it usable again. A Spotify account without premium switches the chooser to a state where
 * that row is disabled and YouTube is marked.
 */
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerViewController.h"

#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerTableViewCell.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/UIViewController+Varnello.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// Registered during static initialization, so a replaced account reader does not leak from one
// test into the next.
[[maybe_unused]] const bool registeredVQUSelectFullSongPlaybackPlayerViewController =
    platform::ResetRegistry::add(&VQUSelectFullSongPlaybackPlayerViewController::resetForTesting);

// A function-local static is built on first use, so it does not depend on the order in which
// source files are initialized. Empty means the session's account is read.
std::function<VQUSelectFullSongPlaybackPlayerViewController::SpotifyAccount()>& chooserAccountReader() {
    static std::function<VQUSelectFullSongPlaybackPlayerViewController::SpotifyAccount()> reader;
    return reader;
}

// Reads the account afresh on each call, which matters because a connection can change both flags
// while the chooser is open. Without an account manager both come back false, so the Spotify
// choice then takes the sign-in path.
VQUSelectFullSongPlaybackPlayerViewController::SpotifyAccount chooserSpotifyAccount() {
    if (const auto& reader = chooserAccountReader()) return reader();
    auto account = VQSession::sharedInstance()->spotifyAccountManager();
    if (!account) return {};
    return {account->isLoggedIn(), account->premiumUser()};
}

constexpr const char* kChooserPageName = "fullSongSelectPopup";

UserDefaults& chooserDefaults() { return UserDefaults::standardUserDefaults(); }

std::string chooserText(const std::string& key) { return Bundle::mainBundle()->localizedString(key, ""); }

// A null service sends no extra dictionary at all, as for the popup's display event; the check
// also keeps a null pointer from being turned into a Value.
void chooserEvent(const char* element, const char* impression, const char* service) {
    const Dictionary extra = service ? Dictionary{{"streamingService", Value(service)}} : Dictionary{};
    LOG_GAEvent_UiEvent::logPageName(Value(kChooserPageName), Value(element), Value(impression), Value("none"), {}, {}, {}, {},
                                     {}, {}, {}, {}, {}, {}, Value(""), service ? &extra : nullptr);
}

} // namespace

void VQUSelectFullSongPlaybackPlayerViewController::setSpotifyAccountReader(std::function<SpotifyAccount()> reader) {
    chooserAccountReader() = std::move(reader);
}

void VQUSelectFullSongPlaybackPlayerViewController::resetForTesting() { chooserAccountReader() = nullptr; }

// The base of 340 already covers the two rows that are present in every case, so count is only the
// streaming services: none gives 340, one 421, both 502.
double VQUSelectFullSongPlaybackPlayerViewController::heightForOfferedStreamingServices(int count) {
    return 340 + (VQUSelectFullSongPlaybackPlayerTableViewCell::kRowHeight * count);
}

// The switches are read once, here, so the rows and their order stay fixed for the chooser's
// lifetime. With only Spotify on, the rows are Spotify, YouTube, Previews, and Spotify starts out
// selected.
VQUSelectFullSongPlaybackPlayerViewController::VQUSelectFullSongPlaybackPlayerViewController()
    : spotifyEnabled_(chooserDefaults().boolForKey(VQUSpotifyStreamingService::kEnabledDefaultsKey)),
      appleMusicEnabled_(chooserDefaults().boolForKey(VQUAppleMusicStreamingService::userDefaultAppleMusicEnabledKey)) {
    if (appleMusicEnabled_)
        options_.push_back({"Apple Music", "listenToFullSongAppleMusicSubtitle", "ic_popup_notification_applemusic",
                            VQDPlayerServiceTypeAppleMusic});
    if (spotifyEnabled_)
        options_.push_back(
            {"Spotify", "listenToFullSongSpotifySubtitle", "ic_popup_notification_spotify", VQDPlayerServiceTypeSpotify});
    // These two rows are added unconditionally, which keeps options_ from being empty and makes
    // front() below valid.
    options_.push_back(
        {"YouTube", "listenToFullSongYoutubeSubtitle", "ic_popup_notification_youtube", VQDPlayerServiceTypeYouTube});
    options_.push_back(
        {"Previews", "listenToFullSongPreviewSubtitle", "ic_popup_notification_preview", VQDPlayerServiceTypePreview});
    // The marked first row and the choice agree from the start, whichever row comes first.
    selectedPlayer_ = options_.front().playerType;
}

// Needs the controller to be owned by a shared_ptr already, since the table's data source and
// delegate are taken from shared_from_this().
void VQUSelectFullSongPlaybackPlayerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto root = view();
    // Taking off the YouTube and Previews rows leaves the number of streaming services: four
    // options give 2 and a height of 502.
    root->setFrame({0, 0, kWidth, heightForOfferedStreamingServices(static_cast<int>(options_.size()) - 2)});
    root->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());
    lblTitle_ = std::make_shared<Label>(Rect(20, 24, kWidth - 40, 60));
    lblTitle_->setText(chooserText("listenToFullSongSubtitle"));
    lblTitle_->setNumberOfLines(3);
    lblTitle_->setTextAlignment(TextAlignment::Center);
    lblTitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    root->addSubview(lblTitle_);

    // Starts with no height because the final one is worked out from the row height set next. With
    // four rows it becomes 4 * 80 = 320, so the table ends at 420, just above the button at 502 -
    // 76 = 426.
    tableView_ = std::make_shared<TableView>(Rect(0, 100, kWidth, 0));
    tableView_->setRowHeight(VQUSelectFullSongPlaybackPlayerTableViewCell::kRowHeight);
    // The rows overlap by their one-point separators.
    tableView_->setFrame({0, 100, kWidth, static_cast<double>(options_.size()) * (tableView_->rowHeight() - 1)});
    tableView_->registerCellFactory(
        kCellIdentifier, [] { return std::make_shared<VQUSelectFullSongPlaybackPlayerTableViewCell>(kCellIdentifier); });
    auto self = std::dynamic_pointer_cast<VQUSelectFullSongPlaybackPlayerViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    root->addSubview(tableView_);

    btnConnect_ = std::make_shared<Button>(Rect(20, root->bounds().height() - 76, kWidth - 40, 48));
    btnConnect_->setTitle(chooserText("listenToFullSongSelectButtonText"), ControlStateNormal);
    btnConnect_->setBackgroundColor(VQUIAppearanceFactory::globalTintColor());
    btnConnect_->setTitleColor(Color::whiteColor(), ControlStateNormal);
    // The controller owns the button and the button owns this handler, so a strong capture would
    // form a cycle and keep the chooser alive after it closes.
    std::weak_ptr<VQUSelectFullSongPlaybackPlayerViewController> weak = self;
    btnConnect_->addTarget(
        this,
        [weak](Control&) {
            if (auto chooser = weak.lock()) chooser->btnConnectTapped();
        },
        ControlEventTouchUpInside);
    root->addSubview(btnConnect_);
    // Comes after the data source is set, so the rows are asked for from this controller.
    tableView_->reloadData();
    chooserEvent("popup", "display", nullptr);
    // Texts still holding string-table keys take their translations.
    localizeXIB(*this);
}

TableViewCellPtr VQUSelectFullSongPlaybackPlayerViewController::cellForRowAtIndexPath(TableView& tableView,
                                                                                      const IndexPath& indexPath) {
    // Dequeued cells may have shown another row before, so each property that differs between rows
    // is set again below, including the hidden and enabled states.
    auto cell = std::dynamic_pointer_cast<VQUSelectFullSongPlaybackPlayerTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (!cell) cell = std::make_shared<VQUSelectFullSongPlaybackPlayerTableViewCell>(kCellIdentifier);
    const auto& option = options_.at(static_cast<std::size_t>(indexPath.row));
    cell->lblPlayerTitle()->setText(option.title);
    cell->lblPlayerSubtitle()->setText(chooserText(option.subtitleKey));
    const bool spotify = option.playerType == VQDPlayerServiceTypeSpotify;
    cell->playerImageView()->setImage(
        Image::imageNamed(spotify && shouldDisableSpotifyRow_ ? "ic_popup_notification_spotify_disabled" : option.image));
    // A disabled Spotify row ignores touches and loses its mark; didSelectRowAtIndexPath() refuses
    // the row as well, so selectedPlayer_ cannot return to it through the table.
    cell->setUserInteractionEnabled(!(spotify && shouldDisableSpotifyRow_));
    cell->btnPlayerSelected()->setHidden(spotify && shouldDisableSpotifyRow_);
    cell->btnPlayerSelected()->setSelected(false);
    // Once Spotify is disabled the mark goes to YouTube, matching the selectedPlayer_ set in
    // spotifyWithoutPremium(). Until then the next line overrides this one and the mark follows
    // the selected index.
    if (option.playerType == VQDPlayerServiceTypeYouTube) cell->btnPlayerSelected()->setSelected(shouldDisableSpotifyRow_);
    if (!shouldDisableSpotifyRow_) cell->btnPlayerSelected()->setSelected(indexPath.row == currentlySelectedPlayerIndex_);
    return cell;
}

void VQUSelectFullSongPlaybackPlayerViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    sequence_.checkCalledOnValidSequence();
    const auto& option = options_.at(static_cast<std::size_t>(indexPath.row));
    if (option.playerType == VQDPlayerServiceTypeSpotify && shouldDisableSpotifyRow_) return;
    currentlySelectedPlayerIndex_ = indexPath.row;
    // Moves the mark on the cells already on screen without a reload, clearing the old row and
    // setting the new one in the same pass.
    for (const auto& visible : tableView.indexPathsForVisibleRows()) {
        auto cell =
            std::dynamic_pointer_cast<VQUSelectFullSongPlaybackPlayerTableViewCell>(tableView.cellForRowAtIndexPath(visible));
        if (cell) cell->btnPlayerSelected()->setSelected(visible.row == indexPath.row);
    }
    selectedPlayer_ = option.playerType;
}

// The one place where the chooser hands a player type to the coordinator; the choices confirmed at
// once and the results of a connection both come through here.
void VQUSelectFullSongPlaybackPlayerViewController::setDefaultPlayer(std::int64_t type) {
    VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(type, true, nullptr);
}

void VQUSelectFullSongPlaybackPlayerViewController::btnConnectTapped() {
    sequence_.checkCalledOnValidSequence();
    // Blocks a second tap while a connection is running. Paths that close leave it disabled; those
    // that keep the chooser open must enable it again, or the user could not confirm anything
    // more.
    btnConnect_->setEnabled(false);
    switch (selectedPlayer_) {
    case VQDPlayerServiceTypeYouTube:
    case VQDPlayerServiceTypePreview: {
        const bool youtube = selectedPlayer_ == VQDPlayerServiceTypeYouTube;
        chooserEvent("select", "tap", youtube ? "youTube" : "preview");
        VQInAppAnalytics::setValueForProfileAttribute(Value(youtube ? "Yes" : "No"), "youTubeEnabled");
        // The profile attribute and the user default below share one key and take the same text,
        // so change them together.
        VQInAppAnalytics::setValueForProfileAttribute(Value(youtube ? "YouTube" : "Preview"), "playback settings");
        chooserDefaults().setObject(Value(youtube ? "YouTube" : "Preview"), "playback settings");
        setDefaultPlayer(selectedPlayer_);
        (void)chooserDefaults().synchronize();
        close();
        return;
    }
    case VQDPlayerServiceTypeAppleMusic:
        chooserEvent("select", "tap", "applemusic");
        VQInAppAnalytics::setValueForProfileAttribute(Value("No"), "youTubeEnabled");
        // Only a service that is not yet the active one has to be connected. The early return
        // leaves the closing to the connection's callback, as the chooser must stay available in
        // case the connection fails.
        if (VQUStreamingServiceManager::sharedInstance()->activeServiceType() != VQUStreamingServiceType::appleMusic) {
            connectStreamingService(VQDPlayerServiceTypeAppleMusic);
            (void)chooserDefaults().synchronize();
            return;
        }
        setDefaultPlayer(VQDPlayerServiceTypeAppleMusic);
        (void)chooserDefaults().synchronize();
        close();
        return;
    case VQDPlayerServiceTypeSpotify: {
        chooserEvent("select", "tap", "spotify");
        // Three outcomes follow: not signed in connects first, signed in without premium stays
        // open with YouTube marked, and premium sets the player and closes.
        const auto account = chooserSpotifyAccount();
        if (!account.isLoggedIn) {
            connectStreamingService(VQDPlayerServiceTypeSpotify);
            (void)chooserDefaults().synchronize();
            return;
        }
        if (!account.premiumUser) {
            // No connection is started on this path, so the button is enabled again right here;
            // the next tap confirms YouTube unless another row is picked first.
            spotifyWithoutPremium();
            btnConnect_->setEnabled(true);
            (void)chooserDefaults().synchronize();
            return;
        }
        setDefaultPlayer(VQDPlayerServiceTypeSpotify);
        (void)chooserDefaults().synchronize();
        close();
        return;
    }
    default: (void)chooserDefaults().synchronize(); close();
    }
}

// Expects the Apple Music or Spotify player type; any value other than Apple Music is treated as
// Spotify. The caller has already disabled the button.
void VQUSelectFullSongPlaybackPlayerViewController::connectStreamingService(std::int64_t playerType) {
    const bool appleMusic = playerType == VQDPlayerServiceTypeAppleMusic;
    std::shared_ptr<VQUStreamingService> service;
    if (appleMusic)
        service = VQUAppleMusicStreamingService::sharedInstance();
    else
        service = VQUSpotifyStreamingService::sharedInstance();
    // Held weakly because the connection may outlast the chooser. If the chooser is gone when the
    // result arrives, the callback returns without changing the default player.
    auto weak = std::weak_ptr<VQUSelectFullSongPlaybackPlayerViewController>(
        std::dynamic_pointer_cast<VQUSelectFullSongPlaybackPlayerViewController>(shared_from_this()));
    // The connection shows prompts of its own (sign in, the service's sheets): the chooser steps
    // back for them, and comes back when the connection did not give full songs.
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (window) window->holdAlertViewController(shared_from_this());
    // Undoes the hold above, and does nothing if the window or the chooser no longer exists. Both
    // are captured weakly so a pending connection keeps neither alive.
    auto back = [weak = std::weak_ptr<VQUWindowViewController>(window), self = weak] {
        auto chooser = self.lock();
        if (auto held = weak.lock(); held && chooser) held->releaseAlertViewController(chooser);
    };
    service->connectWithOptions(Dictionary{{VQUStreamingService::skipAddToPlaylistScreenConnectOptionKey, Value(true)}},
                                [weak, appleMusic, back](bool success) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // A successful Apple Music connection is enough by itself,
                                    // whereas Spotify needs the premium check below.
                                    if (success && appleMusic) {
                                        self->setDefaultPlayer(VQDPlayerServiceTypeAppleMusic);
                                        self->close();
                                        return;
                                    }
                                    if (success) {
                                        // The account is read again because sign-in may just have
                                        // happened: a user who was signed out at the tap can turn
                                        // out to have premium or not.
                                        if (chooserSpotifyAccount().premiumUser) {
                                            self->setDefaultPlayer(VQDPlayerServiceTypeSpotify);
                                            self->close();
                                            return;
                                        }
                                        self->spotifyWithoutPremium();
                                    } else {
                                        // A failed connection falls back to previews as the
                                        // default player, but selectedPlayer_ and the mark stay as
                                        // they were, so another tap tries the same service again.
                                        self->setDefaultPlayer(VQDPlayerServiceTypePreview);
                                    }
                                    // Reached only when the chooser stays open, after a failure or
                                    // without premium: the button works again before the chooser
                                    // is brought back.
                                    self->btnConnect_->setEnabled(true);
                                    back();
                                });
}

// The account cannot play full songs: previews by default, the video site marked instead.
void VQUSelectFullSongPlaybackPlayerViewController::spotifyWithoutPremium() {
    // Previews become the default immediately, so a default is in place even if the user confirms
    // nothing further.
    setDefaultPlayer(VQDPlayerServiceTypePreview);
    shouldDisableSpotifyRow_ = true;
    // Changed together with the flag and before the reload, so the redrawn mark and the player
    // that the next confirm uses are both YouTube.
    selectedPlayer_ = VQDPlayerServiceTypeYouTube;
    if (tableView_) tableView_->reloadData();
}

// Dismisses through the app-wide window, the same one that held the chooser during a connection;
// without that window the call does nothing.
void VQUSelectFullSongPlaybackPlayerViewController::close() {
    if (auto window = VQUWindowViewController::appWideWindowViewController())
        window->dismissAlertViewController(shared_from_this(), true, nullptr);
}
