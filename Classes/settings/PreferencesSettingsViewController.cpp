/*
 * Builds the main settings table from the current account, streaming and hook state, and acts on
 * its taps and switches. A reload first rebuilds a catalog of section and row IDs; the methods
 * that draw, log or react then turn index paths into those IDs, because positions shift as
 * sections come and go. Switches carry a tag that handleSwitchChanged reads. Work that ends later,
 * such as connecting, signing out or an alert, holds the controller weakly, returns to the main
 * queue where needed and usually ends in another reload.
 */
#include "Classes/settings/PreferencesSettingsViewController.h"

#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/FeedbackFormNavigationController.h"
#include "Classes/settings/PreferencesAdvancedViewController.h"
#include "Classes/settings/PreferencesButtonRowView.h"
#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"
#include "Classes/settings/PreferencesPrivacyLegalViewController.h"
#include "Classes/settings/PreferencesSearchSettingsViewController.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/settings/PreferencesSwitchRowView.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "Classes/ui/VQUCustomActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "library/VQFoundation/VQFRevision.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"
#include "platform/system/CrashReporter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cctype>

namespace {

std::string settingsText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }
platform::UserDefaults& settingsDefaults() { return platform::UserDefaults::standardUserDefaults(); }

// A connection that found no way to the server: said as such, not as a refusal of the link.
bool settingsServerUnreachable(const platform::Error& error) {
    using namespace platform::URLError;
    // Error codes have a meaning just within their domain, so the domain is compared before the
    // codes.
    if (error.domain != kDomain) return false;
    return error.code == NotConnectedToInternet || error.code == CannotConnectToHost || error.code == CannotFindHost ||
           error.code == TimedOut || error.code == NetworkConnectionLost;
}

// Calls a hook if one is installed and otherwise returns the fallback. Calling an empty
// std::function would throw, so hooks that return a value are read through this helper. The
// fallback has the hook's own return type, which is why callers pass std::string() where a string
// is expected.
template <typename F>
auto settingsHook(const F& hook, decltype(hook()) fallback) {
    return hook ? hook() : fallback;
}

// The player type each song-playback row stands for.
std::int64_t settingsPlayerTypeForRow(long row) {
    // The row IDs are those prepareTableCatalog gives the playback section: 0 YouTube, 1 previews,
    // 2 Spotify, 3 Apple Music. They are not player types, so row 2 selects type 5, for example.
    // markedSongPlaybackRow uses the same mapping in the other direction.
    switch (row) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 5;
    default: return 6;
    }
}

} // namespace

PreferencesSettingsViewController::PreferencesSettingsViewController() = default;

PreferencesSettingsViewController::~PreferencesSettingsViewController() = default;

void PreferencesSettingsViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    setTitle(settingsText("settingsPageTitleStringKey"));
    auto& center = platform::NotificationCenter::defaultCenter();
    // The hook's list is copied and then extended, so the shared hooks stay unchanged. It is read
    // once, when the view loads: names installed after that are not observed by this screen.
    std::vector<std::string> names = PreferencesSettingsHooks::current().streamingNotificationNames;
    names.push_back("kVQVarnelloAccountServiceChangeEmailDidFinishNotification");
    names.push_back(kVQDDefaultPlayerTypeChangedNotification);
    // The observers are stored in this controller, so a strong reference in their callbacks would
    // keep the controller alive through itself. shared_from_this also requires that a shared_ptr
    // already owns the controller.
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    for (const auto& name : names)
        observers_.emplace_back(center, center.addObserver(name, nullptr, [weak](const platform::Notification&) {
            // A notification may be posted from another thread while the table belongs to the main
            // one. The weak reference is tried again on the main queue, since the screen may close
            // in between.
            platform::DispatchQueue::main()->async([weak] {
                if (auto self = weak.lock()) self->reloadData();
            });
        }));
    reloadData();
}

void PreferencesSettingsViewController::viewWillAppear(bool animated) {
    PreferencesViewController::viewWillAppear(animated);
    // The session may have changed while another screen was on top, so the sign-in offer is
    // checked on each appearance and not just at load.
    showOrHideSignInOfferViewIfNecessary();
}

void PreferencesSettingsViewController::viewDidAppear(bool animated) {
    PreferencesViewController::viewDidAppear(animated);
    if (auto selected = tableView()->indexPathForSelectedRow()) tableView()->deselectRowAtIndexPath(*selected, false);
    // The sharing state is written at each appearance; without the hook it counts as not linked
    // and "None" is stored.
    const bool social = settingsHook(PreferencesSettingsHooks::current().socialIsAuthorizedForShare, false);
    settingsDefaults().setObject(platform::Value(social ? "Twitter" : "None"), "localytics_custom_dimension_2");
}

void PreferencesSettingsViewController::reloadData() {
    // An account change can ask for a reload before the view is loaded, when there is no table
    // yet.
    if (tableView()) tableView()->reloadData();
}

void PreferencesSettingsViewController::checkSocialLink() {
    const auto& check = PreferencesSettingsHooks::current().socialCheckLink;
    if (!check || socialLinkChecked_) return;
    // Set before the call, not after the reply. The reply reloads the table, which builds the
    // Twitter row and comes back here; without the flag each reply would start another check.
    socialLinkChecked_ = true;
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    check([weak] {
        platform::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->reloadData();
        });
    });
}

namespace {

// A streamingAccount hook replaces the session's account entirely. Without a hook and without a
// Spotify manager the result is a default account: logged out, not premium, with no name. Callers
// therefore need no null check.
PreferencesSettingsHooks::StreamingAccount settingsStreamingAccount() {
    if (const auto& hook = PreferencesSettingsHooks::current().streamingAccount) return hook();
    auto manager = VQSession::sharedInstance()->spotifyAccountManager();
    if (!manager) return {};
    return {manager->isLoggedIn(), manager->premiumUser(), manager->displayName()};
}

} // namespace

bool PreferencesSettingsViewController::signedInToSpotify() const { return settingsStreamingAccount().isLoggedIn; }

int PreferencesSettingsViewController::activeStreamingType() const {
    return settingsHook(PreferencesSettingsHooks::current().activeStreamingServiceType, 0);
}

// Decides which sections and rows the table has and fills songPlaybackRows_ and
// audioStreamingRows_ with what makeRow draws. The catalog stores IDs in display order, and the
// rest of the class switches on these IDs. A row can thus be left out without renumbering the
// others: About lists {0, 2}, so its second row has ID 2. A new row needs an ID here and a
// matching case in makeRow, willDisplayCell, shouldHighlightRowAtIndexPath and
// didSelectRowAtIndexPath.
VQFTableSectionRowCatalog PreferencesSettingsViewController::prepareTableCatalog() {
    auto& hooks = PreferencesSettingsHooks::current();
    // A missing hook means that no service is available, so the streaming section disappears.
    const auto available = [&](int type) { return hooks.isStreamingServiceAvailable && hooks.isStreamingServiceAvailable(type); };
    const bool streaming = available(1) || available(2);
    const bool voice = settingsHook(hooks.quilloEnabledByServer, false);
    // The order of this list is the order on screen. The optional sections go in before the fixed
    // tail, so Help stays directly under About, which matters because Help has no header of its
    // own.
    VQFTableSectionRowCatalog::Identifiers sections = {Social, SongPlayback};
    if (streaming) sections.push_back(AudioStreaming);
    if (voice) sections.push_back(Voice);
    sections.insert(sections.end(), {Settings, About, Help, AccountHistory});
    VQFTableSectionRowCatalog catalog(sections);

    const bool social = settingsHook(hooks.socialIsAuthorizedForShare, false);
    // Sharing the location and the auto-share screen make sense just for a linked account, so an
    // unlinked one shows the connect row alone.
    catalog.setArrayOfRowIDsForSectionID(
        social ? VQFTableSectionRowCatalog::Identifiers{0, 1, 2} : VQFTableSectionRowCatalog::Identifiers{0}, Social);

    const int active = activeStreamingType();
    // Old entries must go first: markedSongPlaybackRow walks this map and could otherwise mark a
    // row that is no longer listed.
    songPlaybackRows_.clear();
    VQFTableSectionRowCatalog::Identifiers playback;
    if (settingsDefaults().boolForKey("youtube_enabled")) {
        playback.push_back(0);
        songPlaybackRows_[0] = {"Youtube", settingsText("listenToFullSongYoutubeSubtitle"),
                                settingsText("settingsYoutubeButtonAccessibiltyLabelStringKey"), "ic_settings_youtube_connected",
                                true};
    }
    // Previews need no account and no setting, so this row is listed in each case;
    // markedSongPlaybackRow relies on it as the fallback.
    playback.push_back(1);
    songPlaybackRows_[1] = {
        settingsText("songPlaybackDefaultPlayerPreviewsTitle"), settingsText("listenToFullSongPreviewSubtitle"),
        settingsText("settingsPreviewsButtonAccessibiltyLabelStringKey"), "ic_settings_preview_connected", true};
    const auto spotify = settingsStreamingAccount();
    // Being logged in is enough to list Spotify, but the last field, showSwitch, follows the
    // premium flag. Without premium the row appears with the "not connected" image and no check
    // mark, and shouldHighlightRowAtIndexPath refuses to highlight it.
    if (spotify.isLoggedIn) {
        playback.push_back(2);
        const bool premium = spotify.premiumUser;
        songPlaybackRows_[2] = {"Spotify", settingsText("listenToFullSongSpotifySubtitle"), "",
                                premium ? "ic_settings_spotify_connected" : "ic_settings_spotify_not_connected", premium};
    }
    if (active == 2) {
        playback.push_back(3);
        songPlaybackRows_[3] = {"Apple Music", settingsText("listenToFullSongAppleMusicSubtitle"), "",
                                "ic_settings_applemusic_connected", true};
    }
    catalog.setArrayOfRowIDsForSectionID(playback, SongPlayback);

    audioStreamingRows_.clear();
    VQFTableSectionRowCatalog::Identifiers streamingRows;
    // Service types and row IDs differ: type 2 is row 2, type 1 is row 0, and row 1 is the
    // auto-add switch, placed right after the active service. With both services available the
    // rows are {2, 1, 0} when type 2 is active, {2, 0, 1} when type 1 is, and {2, 0} when neither
    // is. There is one active type, so the switch cannot appear twice.
    if (available(2)) {
        streamingRows.push_back(2);
        audioStreamingRows_[2] = {"Apple Music", "", "", "ic_settings_applemusic_connected", false};
        if (active == 2) streamingRows.push_back(1);
    }
    if (available(1)) {
        streamingRows.push_back(0);
        audioStreamingRows_[0] = {"Spotify", spotify.isLoggedIn ? spotify.displayName : "", "", "ic_settings_spotify_connected",
                                  false};
        if (active == 1) streamingRows.push_back(1);
    }
    catalog.setArrayOfRowIDsForSectionID(streamingRows, AudioStreaming);
    catalog.setArrayOfRowIDsForSectionID({0, 1}, Voice);
    catalog.setArrayOfRowIDsForSectionID({0, 1, 2}, Settings);
    catalog.setArrayOfRowIDsForSectionID({0, 2}, About);
    catalog.setArrayOfRowIDsForSectionID({0, 1}, Help);

    // The profile row needs a session the server still accepts and an account that signs in by
    // password. An account authorised through Facebook, for example, gets {1, 2, 3, 4} without row
    // 0.
    auto controller = varnelloController();
    auto account = controller->account();
    const bool signedIn = controller->isLoggedIn();
    VQFTableSectionRowCatalog::Identifiers history;
    if (showPUSView_ && signedIn && controller->isAuthorized() && account && account->isPasswordAuthorized &&
        !account->isFacebookAuthorized)
        history.push_back(0);
    history.insert(history.end(), {1, 2, 3});
    // Signing out asks just for a login, not for isAuthorized, so a user whose session was refused
    // can still leave the account.
    if (showPUSView_ && signedIn) history.push_back(4);
    catalog.setArrayOfRowIDsForSectionID(history, AccountHistory);
    return catalog;
}

long PreferencesSettingsViewController::numberOfSectionsInTableView(platform::TableView&) {
    // The catalog is rebuilt here and stored. numberOfRowsInSection reads the stored copy instead
    // of building its own, so the section and row counts come from the same moment even if an
    // account changes in between.
    tableCatalog_ = prepareTableCatalog();
    return tableCatalog_.numberOfSections();
}

long PreferencesSettingsViewController::numberOfRowsInSection(platform::TableView&, long section) {
    return tableCatalog_.numberOfRowsForSectionWithIndex(section);
}

platform::ViewPtr PreferencesSettingsViewController::disclosureRow(const std::string& text, const platform::Rect& frame) {
    // The result is a PreferencesRowView behind a plain view pointer; makeRow relies on that type
    // when it casts the result back to set a sub-label.
    auto row = std::make_shared<PreferencesRowView>(frame);
    row->label()->setText(text);
    row->setRightView(disclosureChevron(platform::ContentMode::Left));
    return row;
}

platform::ViewPtr PreferencesSettingsViewController::switchRow(const std::string& text, long tag, bool on,
                                                               const platform::Rect& frame) {
    auto row = std::make_shared<PreferencesSwitchRowView>(frame);
    row->label()->setText(text);
    // The tag is what handleSwitchChanged uses to tell the switches apart, so it must be one of
    // the tags handled there. State and tag are set before the switch is wired up, so building a
    // row does not look like a change by the user.
    row->rowSwitch()->setTag(tag);
    row->rowSwitch()->setOn(on);
    sendSwitchChanges(*row->rowSwitch());
    return row;
}

// Makes the right-hand control of a service row: a 40 by 40 close image when connected, a titled
// button otherwise. The frame has to be final here, because the row's layout takes the width of
// its end view as it finds it when it works out the space for the text.
platform::ViewPtr PreferencesSettingsViewController::connectionButton(bool connected, std::function<void()> action) {
    std::shared_ptr<platform::Button> button;
    if (connected) {
        button = std::make_shared<platform::Button>(platform::Rect{0, 0, 40, 40}, platform::ButtonType::System);
        button->setImage(platform::Image::imageNamed("ios7_close"), platform::ControlStateNormal);
    } else {
        button = platform::Button::buttonWithType(platform::ButtonType::System);
        button->setTitle(settingsText("settingsAccountConnectButtonTitleStringKey"), platform::ControlStateNormal);
        button->sizeToFit();
        platform::Rect f = button->frame();
        // The translated title decides the width, with 24 added as room around it: a fitted width
        // of 60 becomes 84.
        f.size.width += 24;
        button->setFrame(f);
    }
    button->addTarget(
        this, [action = std::move(action)](platform::Control&) { action(); }, platform::ControlEventTouchUpInside);
    return button;
}

// Finds the listed row that stands for the default player. Rows without a check mark are passed
// over, so the result can differ from the stored choice: with player type 5 chosen but no premium
// account, Spotify has no mark and the preview row, 1, is returned. The same happens when the
// chosen service is no longer listed. It needs songPlaybackRows_ as prepareTableCatalog left it.
long PreferencesSettingsViewController::markedSongPlaybackRow() const {
    const auto player = VQDPlayerCoordinator::sharedInstance()->defaultPlayer();
    for (const auto& [rowID, data] : songPlaybackRows_)
        if (data.showSwitch && settingsPlayerTypeForRow(rowID) == player) return rowID;
    return 1;
}

// Builds the content of one row from its section and row ID. The view is made anew for each
// request and reads the current hooks, defaults and account, so a reload is enough to bring the
// table up to date. Section AccountHistory shares the default branch, which means a view is
// returned for unknown sections as well.
platform::ViewPtr PreferencesSettingsViewController::makeRow(long section, long rowID, const platform::Rect& frame) {
    auto& hooks = PreferencesSettingsHooks::current();
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    // Turns a member function into a callback that does nothing once the controller is gone. The
    // buttons that store it sit in this controller's own table, so a strong reference would make
    // the two keep each other alive.
    const auto later = [weak](void (PreferencesSettingsViewController::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };
    // Leaves a gap at the right end, since x stays the same: a row 320 wide narrowed by 11 becomes
    // 309.
    const auto narrower = [&](double by) { return platform::Rect{frame.x(), frame.y(), frame.width() - by, frame.height()}; };
    switch (section) {
    case Social:
        if (rowID == 0) {
            auto row = std::make_shared<PreferencesRowView>(frame);
            row->label()->setText(settingsText("twitterServiceNameStringKey"));
            row->setIsLabelBold(true);
            const bool authorised = settingsHook(hooks.socialIsAuthorizedForShare, false);
            if (authorised) {
                // The hook supplies the account's name; without it the sub-label stays empty and
                // the label is centred alone.
                const std::string name = settingsHook(hooks.socialProfileUserID, std::string());
                row->subLabel()->setText(name);
                // The network is asked once a screen whether it still takes the link, and for the
                // account's name: a link reinstated from the account names none yet, and the
                // network may have ended the link since.
                checkSocialLink();
            } else if (settingsHook(hooks.socialLinkRejected, false)) {
                // Shown just while the account is unlinked, so that a link the network ended looks
                // different from one that was not made.
                row->subLabel()->setText(settingsText("settingsTwitterLinkEndedStringKey"));
            }
            row->setLeftView(std::make_shared<platform::ImageView>(
                platform::Image::imageNamed(authorised ? "ios7_icon-profile-tw-on" : "ios7_icon-profile-tw-off")));
            // The button looks at the state once, when the row is built. handleToggleTwitterLogin
            // asks the hook again at the tap, so it acts on the link as it is then.
            row->setRightView(connectionButton(authorised, later(&PreferencesSettingsViewController::handleToggleTwitterLogin)));
            return row;
        }
        if (rowID == 1)
            return switchRow(settingsText("settingShareSearchLocationStringKey"), kShareLocationTag,
                             settingsDefaults().boolForKey("locShareEnabled"), narrower(11));
        return disclosureRow(settingsText("settingsAutoShareSettingsCellTitle"), frame);
    case SongPlayback: {
        const auto& data = songPlaybackRows_[rowID];
        auto row = std::make_shared<PreferencesRowView>(narrower(6));
        row->label()->setText(data.title);
        row->subLabel()->setText(data.subtitle);
        auto image = std::make_shared<platform::ImageView>(platform::Rect{0, 0, 29, 29});
        image->setImage(platform::Image::imageNamed(data.image));
        row->setLeftView(image);
        if (data.showSwitch) {
            auto mark = std::make_shared<platform::Button>(platform::Rect{0, 0, 36, 36}, platform::ButtonType::Custom);
            // The mark is a button for its look alone. With interaction off, a tap on it goes to
            // the row, and didSelectRowAtIndexPath makes the choice. chooseDefaultPlayerAtRow
            // later finds the mark again as the row's right view.
            mark->setUserInteractionEnabled(false);
            mark->setAccessibilityLabel(data.accessibilityLabel);
            mark->setImage(platform::Image::imageNamed(rowID == markedSongPlaybackRow() ? "ic_btn_connect_check_small"
                                                                                        : "ic_btn_connect_uncheck_small"),
                           platform::ControlStateNormal);
            row->setRightView(mark);
        }
        return row;
    }
    case AudioStreaming: {
        if (rowID == 1) {
            const std::string service = signedInToSpotify() ? "Spotify" : "Apple Music";
            std::string label = settingsText("audioStreamingAutoAddToPlaylistValueStringKey");
            // The translated text holds a "%@" placeholder for the service name. The first one is
            // replaced by hand, and a translation without it is shown unchanged.
            if (auto at = label.find("%@"); at != std::string::npos) label.replace(at, 2, service);
            const int active = activeStreamingType();
            // The switch reads as on just when type 1 or 2 is active and the hook agrees; a stored
            // preference without an active service shows as off.
            return switchRow(label, kAutoAddSwitchTag,
                             (active == 1 || active == 2) && settingsHook(hooks.autoAddToPlaylist, false), narrower(11));
        }
        const auto& data = audioStreamingRows_[rowID];
        auto row = std::make_shared<PreferencesRowView>(narrower(6));
        row->setIsLabelBold(true);
        row->label()->setText(data.title);
        row->subLabel()->setText(data.subtitle);
        auto image = std::make_shared<platform::ImageView>(platform::Rect{0, 0, 29, 29});
        image->setImage(platform::Image::imageNamed(data.image));
        row->setLeftView(image);
        const int active = activeStreamingType();
        // The button shows whether this service is the active one, which is a narrower state than
        // being logged in to it.
        const bool connected = rowID == 2 ? active == 2 : active == 1;
        row->setRightView(connectionButton(connected, rowID == 2
                                                          ? later(&PreferencesSettingsViewController::handleToggleAppleMusicLogin)
                                                          : later(&PreferencesSettingsViewController::handleToggleSpotifyLogin)));
        return row;
    }
    case Voice:
        if (rowID == 0) return disclosureRow(settingsText("settingsQuillonetStringKey"), frame);
        // The switch means "mute", the opposite of the stored setting, so the value is inverted
        // here and again in handleSwitchChanged. Without a hook, spoken responses count as enabled
        // and the switch is off.
        return switchRow(settingsText("settingsMuteQuilloSpokenResponseStringKey"), kMuteSpokenResponseTag,
                         !settingsHook(hooks.spokenResponseEnabled, true), narrower(11));
    case Settings:
        if (rowID == 0) return disclosureRow(settingsText("settingsSearchSettingsStringKey"), frame);
        if (rowID == 1) return disclosureRow(settingsText("settingsAdvancedSettingsStringKey"), frame);
        return switchRow(settingsText("settingsUseBluetoothStringKey"), kBluetoothTag,
                         settingsDefaults().boolForKey("use_bt_input"), narrower(11));
    case About: {
        if (rowID == 2) return disclosureRow(settingsText("settingsPrivacyAndLegal"), frame);
        auto row = std::make_shared<PreferencesButtonRowView>(frame);
        row->label()->setText(settingsText("settingsAppVersionStringKey"));
        row->setShowActionTriangle(false);
        // The three trailing spaces are padding for the button. updateAppVersionButtonText strips
        // them before it compares titles, then adds them again.
        row->setButtonTitle(VQFRevision::revisionFromAppBundle().stringRepresentationWithBuild(false, true, false) + "   ");
        // The row owns the button and the button owns this callback, so the callback may hold the
        // row just weakly; otherwise the row could not be released.
        std::weak_ptr<PreferencesButtonRowView> weakRow = row;
        row->button()->addTarget(
            this,
            [weak, weakRow](platform::Control&) {
                auto self = weak.lock();
                auto versionRow = weakRow.lock();
                if (self && versionRow) self->updateAppVersionButtonText(*versionRow);
            },
            platform::ControlEventTouchUpInside);
        return row;
    }
    case Help:
        return disclosureRow(
            rowID == 0 ? settingsText("settingsHelpButtonTitleStringKey") : VQULocalizedString::feedbackFormTitle(), frame);
    case AccountHistory:
    default:
        if (rowID == 0) {
            // The cast is valid because disclosureRow creates a PreferencesRowView. It is needed
            // to reach the sub-label, which shows the e-mail address or stays empty when the
            // account has none.
            auto row =
                std::static_pointer_cast<PreferencesRowView>(disclosureRow(settingsText("editProfilePageTitleStringKey"), frame));
            auto account = varnelloController()->account();
            row->subLabel()->setText(account && account->emailAddress ? *account->emailAddress : "");
            return row;
        }
        if (rowID == 1) return disclosureRow(settingsText("settingsHistoryEmailMyFavoritesTextStringKey"), frame);
        auto row = std::make_shared<PreferencesRowView>(frame);
        row->label()->setText(settingsText(rowID == 2   ? "settingsHistoryClearHistoryTextStringKey"
                                           : rowID == 3 ? "settingsHistoryClearMyFavoritesTextStringKey"
                                                        : "generalSignOutButtonTitleStringKey"));
        return row;
    }
}

platform::TableViewCellPtr PreferencesSettingsViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                    const platform::IndexPath& indexPath) {
    // An index path the catalog does not know gives -1, which matches none of the section cases
    // and is passed on instead of a missing value.
    const long section = sectionAt(indexPath.section).value_or(-1);
    const std::string identifier = section == Help ? "HelpSectionCell" : "prefscell";
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, identifier);
        // The selection background stays with the cell when it is reused, so it is set just when
        // the cell is created.
        auto selected = std::make_shared<platform::View>();
        selected->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("595959"));
        cell->setSelectedBackgroundView(selected);
    }
    prepareCell(*cell);
    const platform::Rect content = cell->contentView()->bounds();
    const double inset = cellViewXInset();
    // The inset shifts the row to the right and shortens it by the same amount, so the right edge
    // stays put: 320 wide with an inset of 10 gives x 10 and width 310.
    const platform::Rect frame{content.x() + inset, 0, content.width() - inset, content.height()};
    // Reused cells get a new row as well. What a row shows depends on its ID and on the current
    // state, so an old row view would carry the wrong tag, text or button.
    auto row = makeRow(section, rowAt(indexPath).value_or(-1), frame);
    addRowToCell(*cell, row);
    return cell;
}

platform::ViewPtr PreferencesSettingsViewController::viewForHeaderInSection(platform::TableView& table, long index) {
    // An unknown index is treated as Help, which has no header and so falls through to the null
    // result below.
    const long section = sectionAt(index).value_or(Help);
    std::string key;
    switch (section) {
    case Social: key = "settingsSocialSectionTitleStringKey"; break;
    case AccountHistory:
        // The title matches the rows beneath it: the sign-out row is listed under the same two
        // conditions.
        key = showPUSView_ && varnelloController()->isLoggedIn() ? "settingsHistorySectionTitleStringKey"
                                                                 : "settingsHistorySectionTitleNoPUSStringKey";
        break;
    case Settings: key = "settingsSettingsSectionTitleStringKey"; break;
    case About: key = "settingsAboutSectionTitleStringKey"; break;
    case AudioStreaming: key = "settingsAudioStreamingSectionTitle"; break;
    case SongPlayback: key = "settingsSongsPlaybackSectionTitle"; break;
    case Voice: key = "settingsOKQuilloSectionTitle"; break;
    default: return nullptr;
    }
    return sectionHeaderView(table, settingsText(key));
}

std::optional<double> PreferencesSettingsViewController::heightForHeaderInSection(platform::TableView&, long index) {
    // Help gets no header view and no header height, so its rows continue directly from the
    // section above.
    return sectionAt(index) == Help ? 0 : 30;
}

// Reports to analytics which row came on screen, together with its current state where it has one.
// The names must agree with those logged on a tap, so that displays and taps can be compared. Rows
// left with an empty type, such as the Bluetooth switch or the streaming services, log nothing.
void PreferencesSettingsViewController::willDisplayCell(platform::TableView&, platform::TableViewCell& cell,
                                                        const platform::IndexPath& indexPath) {
    const long section = sectionAt(indexPath.section).value_or(-1);
    const long row = rowAt(indexPath).value_or(-1);
    auto& hooks = PreferencesSettingsHooks::current();
    std::string type;
    switch (section) {
    case Social:
        if (row == 0)
            type = settingsHook(hooks.socialIsAuthorizedForShare, false) ? "disconnectTwitter" : "connectTwitter";
        else if (row == 1)
            type = settingsDefaults().boolForKey("locShareEnabled") ? "shareSearchLocationOn" : "shareSearchLocationOff";
        else
            type = "shareSocial";
        break;
    case AccountHistory: {
        // Indexed by row ID, not by position: with the profile row left out, the first visible row
        // has ID 1 and is still logged as "historyEmailFavorites". The range check drops the -1 of
        // an unknown row.
        static const char* const types[] = {"accountEdit", "historyEmailFavorites", "historyDeleteSearches",
                                            "historyDeleteFavorites", "signOut"};
        if (row >= 0 && row < 5) type = types[row];
        break;
    }
    case Settings:
        if (row == 0) type = "searchSettings";
        if (row == 1) type = "advancedSettings";
        break;
    case Help:
        // Help goes through the common call below, while the feedback row is logged directly as a
        // page event and leaves type empty. shouldLogEventDisplay decides whether that event is
        // sent.
        if (row == 0)
            type = "help";
        else if (shouldLogEventDisplay("userFeedback"))
            LOG_GAEvent_UiEvent::logPageName(platform::Value(logGAEventPageIdentity().value_or("")),
                                             platform::Value("userFeedback"), platform::Value("display"));
        break;
    case SongPlayback: {
        static const char* const types[] = {"youTubePlayback", "previewPlayback", "spotifyPlayback", "applemusicPlayback"};
        if (row >= 0 && row < 4) type = types[row];
        break;
    }
    case Voice:
        if (row == 0)
            type = "quillonetHelp";
        else
            type = settingsHook(hooks.spokenResponseEnabled, true) ? "muteSpokenResponseOff" : "muteSpokenResponseOn";
        break;
    default: break;
    }
    (void)cell;
    if (!type.empty()) logInternalRowItemDisplayWithType(type);
}

// Rows whose work is done by a switch or a button refuse the highlight, so a touch beside the
// control does not look like a choice. That covers Social 0 and 1, Settings 2, Voice 1 and the
// whole streaming section. Spotify as a player, row 2, can be highlighted just when it has a check
// mark, which needs a premium account.
bool PreferencesSettingsViewController::shouldHighlightRowAtIndexPath(platform::TableView&,
                                                                      const platform::IndexPath& indexPath) {
    const long row = rowAt(indexPath).value_or(-1);
    switch (sectionAt(indexPath.section).value_or(-1)) {
    case Social: return row == 2;
    case Settings: return row != 2;
    case SongPlayback: return row != 2 || songPlaybackRows_[2].showSwitch;
    case Voice: return row == 0;
    case AudioStreaming: return false;
    default: return true;
    }
}

void PreferencesSettingsViewController::pushScreen(const platform::ViewControllerPtr& screen) {
    // Hooks that make screens may return null; passing their result straight in is therefore fine.
    if (!screen) return;
    // The app's main navigation controller comes first, then the one that holds this screen.
    // Without either the screen is dropped.
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) navigation = navigationController();
    if (navigation) navigation->pushViewController(screen, true);
}

// Sends a tap to the action for the row's ID. Screens that belong to other areas come from hooks,
// and a tap whose hook is not installed does nothing beyond clearing the selection. Rows run by a
// switch or button have no case here, so their work stays in handleSwitchChanged and in the button
// callbacks.
void PreferencesSettingsViewController::didSelectRowAtIndexPath(platform::TableView& table,
                                                                const platform::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const long row = rowAt(indexPath).value_or(-1);
    auto& hooks = PreferencesSettingsHooks::current();
    switch (sectionAt(indexPath.section).value_or(-1)) {
    case Social:
        if (row == 2 && hooks.makeAutoShareSettingsScreen) pushScreen(hooks.makeAutoShareSettingsScreen());
        break;
    case AccountHistory:
        if (row == 0 && hooks.makeEditAccountScreen) pushScreen(hooks.makeEditAccountScreen());
        if (row == 1) handleEmailAllBookmarks();
        // Rows 2 and 3 share one flow; the flag is true for row 3, the favourites.
        if (row == 2 || row == 3) clearHistory(row == 3);
        if (row == 4) handleSignOutButton();
        if (auto selected = table.indexPathForSelectedRow()) table.deselectRowAtIndexPath(*selected, false);
        break;
    case Settings:
        if (row == 0) {
            logInternalRowItemTapWithType("searchSettings", std::string("settingsSearch"));
            pushScreen(std::make_shared<PreferencesSearchSettingsViewController>());
        } else if (row == 1) {
            logInternalRowItemTapWithType("advancedSettings", std::string("settingsAdvanced"));
            pushScreen(std::make_shared<PreferencesAdvancedViewController>());
        }
        break;
    case About:
        if (row == 0) {
            // A tap beside the version button should act like the button. The row view is found
            // through its tag in the cell; the cell can be null when the row is not on screen, and
            // then nothing changes.
            auto cell = table.cellForRowAtIndexPath(indexPath);
            auto versionRow =
                cell ? std::dynamic_pointer_cast<PreferencesButtonRowView>(cell->contentView()->viewWithTag(kPreferencesRowTag))
                     : nullptr;
            if (versionRow) updateAppVersionButtonText(*versionRow);
        } else if (row == 2) {
            pushScreen(std::make_shared<PreferencesPrivacyLegalViewController>());
        }
        break;
    case Help:
        if (row == 0) {
            logInternalRowItemTapWithType("help", std::string("help"));
            handleHelpButton();
        } else {
            handleContactUsButton();
        }
        break;
    case SongPlayback: chooseDefaultPlayerAtRow(row); break;
    case Voice:
        if (row == 0) handleQuillonetHelpButton();
        break;
    default: break;
    }
}

// Shows an alert and passes the index of the chosen button to the handler. The first entry of
// buttons becomes the cancel button and the rest follow it, so {Cancel, Disconnect} gives 0 for
// Cancel and 1 for Disconnect; callers with two buttons test for 1. An empty list gives a single
// OK button. A null handler is allowed and suits plain messages. The alert is kept in alert_,
// which the next alert replaces.
void PreferencesSettingsViewController::presentAlert(const std::string& title, const std::string& message,
                                                     const std::vector<std::string>& buttons, std::function<void(long)> handler) {
    class SettingsAlertDelegate : public platform::AlertViewDelegate {
    public:
        explicit SettingsAlertDelegate(std::function<void(long)> handler) : handler_(std::move(handler)) {}
        void alertViewDidDismissWithButtonIndex(platform::AlertView&, long index) override {
            if (handler_) handler_(index);
        }

    private:
        std::function<void(long)> handler_;
    };
    auto delegate = std::make_shared<SettingsAlertDelegate>(std::move(handler));
    const std::string cancel = buttons.empty() ? settingsText("generalOKButtonTitleStringKey") : buttons.front();
    // With an empty list, begin() + 1 would lie past the end, so that case builds an empty range
    // instead.
    std::vector<std::string> others(buttons.empty() ? buttons.begin() : buttons.begin() + 1, buttons.end());
    alert_ = std::make_shared<platform::AlertView>(title, message, delegate, &cancel, others);
    // Attaching the delegate ties its lifetime to the alert's, since the local pointer ends with
    // this method while the answer comes later.
    alert_->setAttachedObject("settingsAlertDelegate", delegate);
    alert_->show();
}

// Makes the tapped service the default player. The check marks move at once, before the player
// coordinator has answered, so the tap feels immediate; the choice is then logged and passed on.
// If the coordinator reports failure, a message appears and the reload draws the marks again from
// the player that is really set. Rows off screen need no update here, as makeRow works out their
// mark when they are built.
void PreferencesSettingsViewController::chooseDefaultPlayerAtRow(long rowID) {
    // The ID indexes the four-entry tables below, so -1 from an unknown row has to stop here.
    if (rowID < 0 || rowID > 3) return;
    for (const auto& visible : tableView()->indexPathsForVisibleRows()) {
        if (sectionAt(visible.section) != SongPlayback) continue;
        auto cell = tableView()->cellForRowAtIndexPath(visible);
        auto row =
            cell ? std::dynamic_pointer_cast<PreferencesRowView>(cell->contentView()->viewWithTag(kPreferencesRowTag)) : nullptr;
        // A row without a mark, such as Spotify without premium, has no right view; the cast then
        // gives null and the row is passed over.
        auto mark = row ? std::dynamic_pointer_cast<platform::Button>(row->rightView()) : nullptr;
        if (mark)
            mark->setImage(platform::Image::imageNamed(rowAt(visible) == rowID ? "ic_btn_connect_check_small"
                                                                               : "ic_btn_connect_uncheck_small"),
                           platform::ControlStateNormal);
    }
    static const char* const youtube[] = {"Yes", "No", "No", "No"};
    static const char* const playback[] = {"YouTube", "Preview", "Spotify", "AppleMusic"};
    static const char* const logged[] = {"youTubePlayback", "previewPlayback", "spotifyPlayback", "applemusicPlayback"};
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value(youtube[rowID]), "youTubeEnabled");
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value(playback[rowID]), "playback settings");
    settingsDefaults().setObject(platform::Value(playback[rowID]), "playback settings");
    logInternalRowItemTapWithType(logged[rowID], std::nullopt);
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    // The answer may come after the screen has closed, hence the weak reference. A success needs
    // no more work here because the marks already show the new choice.
    VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(settingsPlayerTypeForRow(rowID), true, [weak](bool success) {
        auto self = weak.lock();
        if (!self || success) return;
        self->presentAlert(settingsText("changeDefaultPlayerFailureMessage"), "", {settingsText("generalOKButtonTitleStringKey")},
                           nullptr);
        self->reloadData();
    });
}

// Handles the switches of this table, told apart by the tag that switchRow gave them. Settings
// owned by another area go to its hook, the rest into user defaults, and the closing synchronize
// covers both. An unknown tag changes no setting.
void PreferencesSettingsViewController::handleSwitchChanged(platform::Switch& sender) {
    auto& hooks = PreferencesSettingsHooks::current();
    auto& defaults = settingsDefaults();
    const bool on = sender.isOn();
    const long tag = sender.tag();
    if (tag == kAutoAddSwitchTag) {
        // The service name becomes part of the event, for example "spotifyAutoAddEnable", and
        // follows the login state that also chose the name in the switch's label.
        if (logGAEventPageIdentity()) {
            const bool spotify = signedInToSpotify();
            logInternalRowItemTapWithType(
                std::string(spotify ? "spotify" : "applemusic") + (on ? "AutoAddEnable" : "AutoAddDisable"), std::nullopt);
        }
        if (hooks.setAutoAddToPlaylist) hooks.setAutoAddToPlaylist(on);
    } else if (tag == kMuteSpokenResponseTag) {
        // The switch says "mute" while the hook expects "enabled", so the value is inverted.
        if (hooks.setSpokenResponseEnabled) hooks.setSpokenResponseEnabled(!on);
        logInternalRowItemTapWithType(on ? "muteSpokenResponseOn" : "muteSpokenResponseOff", std::nullopt);
    } else if (tag == kShareLocationTag) {
        defaults.setBool(on, "locShareEnabled");
        logInternalRowItemTapWithType(on ? "shareSearchLocationOn" : "shareSearchLocationOff", std::nullopt);
        // Sharing needs the user's permission for location. The setting is stored as on first, and
        // the request that follows brings up the answer later. Turning the switch off needs no
        // permission and so makes no request.
        if (on) {
            std::weak_ptr<PreferencesSettingsViewController> weak =
                std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
            // The switch may be gone by the time the answer arrives, for instance after a reload.
            // shared_from_this gives a pointer to the base view, so it is cast back to a switch
            // before use.
            std::weak_ptr<platform::View> weakSwitch = sender.shared_from_this();
            PRVLocationManager::sharedPRVLocationManager()->requestLocationWithCompletionHandler([weak, weakSwitch](auto&&...) {
                platform::DispatchQueue::main()->async([weak, weakSwitch] {
                    auto self = weak.lock();
                    const int status = PRVLocationManager::authorizationStatus();
                    // The status is read when the answer is handled, not when the request was
                    // made. Values 1 and 2 count as a refusal; with others the setting stays on.
                    if (!self || (status != 1 && status != 2)) return;
                    if (auto shown = std::dynamic_pointer_cast<platform::Switch>(weakSwitch.lock())) shown->setOn(false);
                    // A refusal also stores "off", so the next reload does not show the switch on again.
                    settingsDefaults().setBool(false, "locShareEnabled");
                    // The synchronize at the end of handleSwitchChanged has long run by now, so
                    // the corrected value needs its own.
                    self->synchronize();
                    self->presentAlert(settingsText("shareLocationAlertTitleStringKey"),
                                       settingsText("shareLocationAlertMessageStringKey"),
                                       {settingsText("generalOKButtonTitleStringKey")}, nullptr);
                });
            });
        }
    } else if (tag == kBluetoothTag) {
        defaults.setBool(on, "use_bt_input");
        // The switch stays disabled until the audio manager reports back, so a second change
        // cannot start during the first. The new default is already stored when the manager is
        // told.
        sender.setEnabled(false);
        std::weak_ptr<platform::View> weakSwitch = sender.shared_from_this();
        VQDAudioManager::sharedInstance()->useBluetoothSettingChanged([weakSwitch] {
            platform::DispatchQueue::main()->async([weakSwitch] {
                if (auto shown = std::dynamic_pointer_cast<platform::Switch>(weakSwitch.lock())) shown->setEnabled(true);
            });
        });
    }
    synchronize();
}

// Links the Twitter account, or asks before ending the link. The state is read from the hook at
// the tap, not from the button. Linking has no question of its own and ends in a reload or a
// toast; unlinking happens just after the second button of the alert is chosen.
void PreferencesSettingsViewController::handleToggleTwitterLogin() {
    auto& hooks = PreferencesSettingsHooks::current();
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    if (!settingsHook(hooks.socialIsAuthorizedForShare, false)) {
        logInternalRowItemTapWithType("connectTwitter", std::nullopt);
        if (!hooks.socialAuthorizeForShare) return;
        hooks.socialAuthorizeForShare([weak](std::optional<platform::Error> error) {
            // The hook may finish on another thread, so the result is copied into a block on the
            // main queue before the interface is touched.
            platform::DispatchQueue::main()->async([weak, error] {
                auto self = weak.lock();
                if (!self) return;
                if (!error) {
                    self->synchronize();
                    self->reloadData();
                    return;
                }
                // This one error ends the attempt silently, with neither a toast nor a reload.
                if (error->domain == "VQSocialNetworkErrorDomain" && error->code == 1) return;
                // A missing connection gets its own text, so the user does not take it for a
                // refusal by the network.
                self->showToastMessage(settingsText(settingsServerUnreachable(*error)
                                                        ? "searchFailureCouldNotConnectAlertTitleStringKey"
                                                        : "shareBothFailedStringKey"),
                                       true);
            });
        });
        return;
    }
    logInternalRowItemTapWithType("disconnectTwitter", std::nullopt);
    presentAlert(settingsText("settingsAlertLogOutTitleTwitter"), "",
                 {settingsText("generalCancelButtonTitleStringKey"), settingsText("generalDisconnectButtonTitleStringKey")},
                 [weak](long index) {
                     auto self = weak.lock();
                     // Index 0 is Cancel, 1 is Disconnect. The hooks are fetched again below
                     // because the alert may have been open for a while.
                     if (!self || index != 1) return;
                     if (PreferencesSettingsHooks::current().socialDeauthorize)
                         PreferencesSettingsHooks::current().socialDeauthorize();
                     self->synchronize();
                     self->reloadData();
                 });
}

void PreferencesSettingsViewController::handleToggleSpotifyLogin() {
    // The kind is the start of the event names: "spotify" gives "spotifyConnect" and
    // "spotifyDisconnect".
    toggleStreamingService(signedInToSpotify(), "settingsAlertLogOutTitleSpotify", "spotify", 1);
}

void PreferencesSettingsViewController::handleToggleAppleMusicLogin() {
    // There is no login to ask about here, so being the active service counts as connected.
    toggleStreamingService(activeStreamingType() == 2, "settingsAlertLogoutTitleAppleMusic", "applemusic", 2);
}

// Connects the service of the type, or asks before disconnecting the active one.
void PreferencesSettingsViewController::toggleStreamingService(bool connected, const std::string& titleKey,
                                                               const std::string& kind, int type) {
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    auto& hooks = PreferencesSettingsHooks::current();
    // Connecting starts straight away. Its result matters just when it is a success, which reloads
    // the table to show the new rows; after a failure the table stays as it is and no message is
    // shown from here.
    if (!connected) {
        logInternalRowItemTapWithType(kind + "Connect", std::nullopt);
        if (hooks.connectStreamingService)
            hooks.connectStreamingService(type, [weak](bool success) {
                if (auto self = weak.lock(); self && success) self->reloadData();
            });
        return;
    }
    presentAlert(settingsText(titleKey), "",
                 {settingsText("generalCancelButtonTitleStringKey"), settingsText("generalDisconnectButtonTitleStringKey")},
                 [weak, kind](long index) {
                     auto self = weak.lock();
                     auto& current = PreferencesSettingsHooks::current();
                     if (!self || index != 1 || !current.disconnectActiveStreamingService) return;
                     current.disconnectActiveStreamingService([weak, kind](bool success) {
                         auto shown = weak.lock();
                         if (!shown) return;
                         // On failure the service still counts as connected, so the method leaves
                         // before the disconnect is logged and the table reloaded.
                         if (!success) {
                             shown->presentAlert(settingsText("disconnectionFailureMessage"), "",
                                                 {settingsText("generalOKButtonTitleStringKey")}, nullptr);
                             return;
                         }
                         shown->logInternalRowItemTapWithType(kind + "Disconnect", std::nullopt);
                         shown->synchronize();
                         shown->reloadData();
                     });
                 });
}

// Asks for confirmation, then signs out under an activity indicator. Once confirmed, the order
// matters: the indicator goes up, the start time and signingOut_ are set, the observer and the
// time limit are installed, and the logout begins after that. The end comes from one of two
// places: a change to user state 1, which leads to finishSignOut, or the limit, which just clears
// up. Both check signingOut_.
void PreferencesSettingsViewController::handleSignOutButton() {
    // Favourites or searches not yet synced could be lost to the user, so either one selects the
    // stronger warning.
    const bool unsynced =
        VQDBookSyncRepresentative().hasUnsyncedSyncableItems() || VQDSearchHistorySyncRepresentative().hasUnsyncedSyncableItems();
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    presentAlert(settingsText("settingsAlertLogOutTitleVarnello"),
                 settingsText(unsynced ? "settingsAlertLogOutUnsyncedDataMessageVarnello" : "settingsAlertLogOutMessageVarnello"),
                 {settingsText("generalCancelButtonTitleStringKey"), settingsText("generalSignOutButtonTitleStringKey")},
                 [weak](long index) {
                     auto self = weak.lock();
                     if (!self) return;
                     // Choosing the cancel button is logged too, and nothing has been changed by
                     // then.
                     if (index != 1) {
                         self->logInternalRowItemTapWithType("accountSkip", std::nullopt);
                         return;
                     }
                     // The analytics e-mail goes only once the user has confirmed.
                     VQInAppAnalytics::setCustomerEmail(std::nullopt);
                     // The navigation controller's view is preferred as host, so that the
                     // indicator covers the navigation bar as well and the user cannot leave by it
                     // meanwhile.
                     auto host = self->navigationController() ? self->navigationController()->view() : self->view();
                     self->activityIndicator_ = VQUCustomActivityIndicatorView::initWithFrame(host->bounds());
                     host->addSubview(self->activityIndicator_);
                     self->logOutStartDate_ = platform::Date::now();
                     self->signingOut_ = true;
                     auto& center = platform::NotificationCenter::defaultCenter();
                     // Installed before logout is called, so a state change posted during that
                     // call is not missed. Storing it in userStateObserver_ lets finishSignOut or
                     // the limit stop listening with a reset.
                     self->userStateObserver_ = platform::ScopedObserver(
                         center, center.addObserver(kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr,
                                                    [weak](const platform::Notification& note) {
                                                        auto to = note.userInfo.find(kVQDSyncVarnelloUserControllerToStateKey);
                                                        // Changes to other states, or notes that lack the
                                                        // key, are steps on the way and do not end the
                                                        // sign-out.
                                                        if (to == note.userInfo.end() || to->second.integerValue() != 1) return;
                                                        platform::DispatchQueue::main()->async([weak] {
                                                            if (auto shown = weak.lock()) shown->finishSignOut();
                                                        });
                                                    }));
                     // The indicator never outlives a sign-out that does not reach the default user.
                     self->signOutLimit_ = platform::DispatchQueue::main()->after(kSignOutIndicatorLimit, [weak] {
                         auto shown = weak.lock();
                         // If finishSignOut has already completed, signingOut_ is false and there
                         // is nothing left to clear. Otherwise the flag is lowered here, so a
                         // state change that arrives late is ignored by finishSignOut.
                         if (!shown || !shown->signingOut_) return;
                         shown->signingOut_ = false;
                         shown->userStateObserver_.reset();
                         if (shown->activityIndicator_) shown->activityIndicator_->removeFromSuperview();
                         shown->activityIndicator_.reset();
                         shown->reloadData();
                     });
                     settingsDefaults().setObject(platform::Value("Not Logged In"), "localytics_custom_dimension_0");
                     VQInAppAnalytics::setValueForProfileAttribute(platform::Value("No"), "Logged In");
                     auto controller = self->varnelloController();
                     (void)controller->logout();
                     auto account = controller->account();
                     if (account && account->isFacebookAuthorized)
                         (void)VQAccountsManager::sharedManager()->facebookService()->logout();
                     self->logInternalRowItemTapWithType("accountSignout", std::nullopt);
                 });
}

// Ends a sign-out once the user state has changed. The indicator is kept up for a moment longer,
// so a quick sign-out does not make it flash. signingOut_ stays true until that wait is over, and
// the delayed block takes the place of the time limit in signOutLimit_.
void PreferencesSettingsViewController::finishSignOut() {
    if (!signingOut_) return;
    userStateObserver_.reset();
    // The indicator shows for about 2 seconds in total, and for at least 0.3 more from here: after
    // 0.5 seconds the wait is 1.5, after 5 seconds it is 0.3.
    const double wait = std::max(2.0 - platform::Date::now().timeIntervalSince(logOutStartDate_), 0.3);
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    signOutLimit_ = platform::DispatchQueue::main()->after(wait, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->signingOut_ = false;
        if (self->activityIndicator_) self->activityIndicator_->removeFromSuperview();
        self->activityIndicator_.reset();
        // On device type 0 the user goes back to a new search, provided the account is really
        // logged out by then. Other types stay on this screen, so the sign-in offer has to be
        // brought up here.
        if (deviceType_vqf() != 0) {
            self->showOrHideSignInOfferViewIfNecessary();
        } else if (!self->varnelloController()->isLoggedIn()) {
            VarnelloController::sharedInstance()->doNewSearchAction();
        }
        self->reloadData();
    });
}

// Asks, then deletes either the favourites or the search history. The tap and the confirmation are
// logged as two events: the first carries a count of 0 because nothing has been removed yet, the
// second the number that really was.
void PreferencesSettingsViewController::clearHistory(bool favourites) {
    logInternalRowItemTapWithType(favourites ? "historyDeleteFavorites" : "historyDeleteSearches", std::nullopt,
                                  "numberOfResults=0");
    const bool signedIn = varnelloController()->isLoggedIn();
    const std::string title = favourites ? "historyAllRemovedAlertTitleBookmarks" : "historyAllRemovedAlertTitleSearches";
    // The key is put together from two parts and must match an entry in the string table:
    // favourites while signed in give "historyAllRemovedAlertMessageBookmarksCloudSingedIn".
    const std::string message =
        std::string(favourites ? "historyAllRemovedAlertMessageBookmarksCloud" : "historyAllRemovedAlertMessageSearchesCloud") +
        (signedIn ? "SingedIn" : "SingedOut");
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    presentAlert(
        settingsText(title), settingsText(message),
        {settingsText("generalCancelButtonTitleStringKey"), settingsText("generalDeleteButtonTitleStringKey")},
        [weak, favourites](long index) {
            auto self = weak.lock();
            if (!self || index != 1) return;
            platform::CrashReporter::log(
                favourites ? "reloadDataSourceWithCallbackBlock was called because the user tapped on Clear All Favorites."
                           : "reloadDataSourceWithCallbackBlock was called because the user tapped on Clear Search History.");
            const auto removed = favourites ? VQDBookSyncRepresentative().removeAllBookmarks()
                                            : VQDSearchHistorySyncRepresentative().removeAllSearches();
            // A removal that returns no count is logged as 0.
            const std::size_t count = removed ? *removed : 0;
            self->logInternalRowItemTapWithType(favourites ? "historyDeleteFavoritesConfirm" : "historyDeleteSearchesConfirm",
                                                std::nullopt, "numberOfResults=" + std::to_string(count));
        });
}

// Starts the export of favourites and blocks further taps until it ends. The flag is lowered by
// the completion alone, so the hook has to call it on failure and cancellation too; otherwise the
// row stays without effect on this screen.
void PreferencesSettingsViewController::handleEmailAllBookmarks() {
    auto& hooks = PreferencesSettingsHooks::current();
    // The hook is tested before the flag is raised, since without a hook there would be no
    // completion to lower it.
    if (exporting_ || !hooks.emailAllBookmarks) return;
    exporting_ = true;
    std::weak_ptr<PreferencesSettingsViewController> weak =
        std::static_pointer_cast<PreferencesSettingsViewController>(shared_from_this());
    hooks.emailAllBookmarks(navigationController(), [weak] {
        if (auto self = weak.lock()) self->exporting_ = false;
    });
}

void PreferencesSettingsViewController::handleHelpButton() {
    auto& hooks = PreferencesSettingsHooks::current();
    if (!hooks.makeBrowser) return;
    // The address comes from the "help_url" default rather than from a constant, so it can change
    // without a change here.
    pushScreen(
        hooks.makeBrowser(settingsDefaults().stringForKey("help_url").value_or(""), settingsText("aboutPageTitleStringKey")));
}

void PreferencesSettingsViewController::handleQuillonetHelpButton() {
    auto& hooks = PreferencesSettingsHooks::current();
    // Logged before the hook is tested, so the tap is recorded even when there is no page to show.
    logInternalRowItemTapWithType("quillonetHelp", std::nullopt);
    if (hooks.makeQuillonetHelpPage) pushScreen(hooks.makeQuillonetHelpPage());
}

void PreferencesSettingsViewController::handleContactUsButton() {
    LOG_GAEvent_UiEvent::logPageName(platform::Value(logGAEventPageIdentity().value_or("")), platform::Value("userFeedback"),
                                     platform::Value("tap"));
    auto form = std::make_shared<PreferencesFeedbackFormTableViewController>();
    auto navigation = FeedbackFormNavigationController::initWithRootViewController(form);
    // The form opens over the whole navigation stack when there is one, and over this screen
    // otherwise. It is presented rather than pushed because it brings its own navigation
    // controller.
    if (auto presenter = navigationController())
        presenter->presentViewController(navigation, true);
    else
        presentViewController(navigation, true);
}

// Switches the version button between two texts: the version string and the bare build. The title
// on the button is the state, so no flag is needed. A new row shows the version string, which
// differs from the build; the first tap therefore shows the build, and the second finds the build
// and goes back.
void PreferencesSettingsViewController::updateAppVersionButtonText(PreferencesButtonRowView& row) {
    const VQFRevision revision = VQFRevision::revisionFromAppBundle();
    std::string title = row.buttonTitle();
    // The padding has to go before the comparison, or the title would not equal the build. A title
    // of blanks ends up empty: find_last_not_of returns npos, and adding 1 wraps to 0.
    title.erase(title.find_last_not_of(" \t") + 1);
    title.erase(0, title.find_first_not_of(" \t"));
    row.setButtonTitle(
        (title == revision.build() ? revision.stringRepresentationWithBuild(false, true, false) : revision.build()) + "   ");
}

// Brings the table header into line with the session. offerView_ records whether the offer is up,
// so repeated calls change nothing and both viewWillAppear and account changes may call this
// freely. When showPUSView_ is off no offer is added, though one already up is still removed once
// there is a session.
void PreferencesSettingsViewController::showOrHideSignInOfferViewIfNecessary() {
    // An account whose session the server no longer accepts is offered the sign-in again, as one
    // signed out is: it syncs nothing until then.
    const auto controller = varnelloController();
    const bool hasSession = controller->isLoggedIn() && controller->isAuthorized();
    if (hasSession && offerView_) {
        tableView()->setTableHeaderView(nullptr);
        offerView_.reset();
    } else if (!hasSession && !offerView_ && showPUSView_) {
        auto offer = VQUPreferencesSettingsOfferView::create({0, 0, tableView()->bounds().width(), 0});
        offer->setBackgroundColor(tableView()->backgroundColor());
        offer->setDelegate(std::dynamic_pointer_cast<VQUPreferencesSettingsOfferViewDelegate>(shared_from_this()));
        tableView()->setTableHeaderView(offer);
        offerView_ = offer;
        // Logged where the offer is put up, so coming back to a screen that still shows it does
        // not count as another display.
        logInternalRowItemDisplayWithType("accountCreate");
        logInternalRowItemDisplayWithType("accountSignIn");
    }
}

// The offer lives in the table header, so it is touched just when the view is loaded. A change
// that comes with a logout is skipped here; finishSignOut and viewWillAppear bring the offer up
// instead. reloadData does its own check for a missing table.
void PreferencesSettingsViewController::accountControllerIsAuthorizedChanged(VQAccountController& controller) {
    if (controller.isLoggedIn() && isViewLoaded()) showOrHideSignInOfferViewIfNecessary();
    reloadData();
}

void PreferencesSettingsViewController::preferencesSettingsOfferViewDidChooseSignIn(VQUPreferencesSettingsOfferView&) {
    logInternalRowItemTapWithType("accountSignIn", std::nullopt);
    // The argument is createAccount: false opens the flow for an existing account. The tap is
    // logged even if no flow is installed.
    if (const auto& start = PreferencesSettingsHooks::current().startSignInFlow) start(false);
}

void PreferencesSettingsViewController::preferencesSettingsOfferViewDidChooseRegister(VQUPreferencesSettingsOfferView&) {
    logInternalRowItemTapWithType("accountCreate", std::nullopt);
    // Here true starts the same flow with the creation of a new account.
    if (const auto& start = PreferencesSettingsHooks::current().startSignInFlow) start(true);
}
