#pragma once

#include "Classes/cards/VQFTableSectionRowCatalog.h"
#include "Classes/settings/PreferencesViewController.h"
#include "Classes/settings/VQUPreferencesSettingsOfferView.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class AlertView;
class Switch;
class Timer;
} // namespace platform
class PreferencesButtonRowView;

// The main settings screen: one table rebuilt from the accounts, services, voice assistant and
// player every time it reloads; its rows connect services, choose the default player, switch
// settings, open the other settings screens, help and the contact form, clear or mail the
// history and favourites, and sign out. Main thread only.
class PreferencesSettingsViewController : public PreferencesViewController, public VQUPreferencesSettingsOfferViewDelegate {
public:
    enum Section : long {
        Social = 0,
        AccountHistory = 1,
        Settings = 2,
        About = 3,
        Help = 4,
        AudioStreaming = 5,
        SongPlayback = 6,
        Voice = 7
    };
    static constexpr long kAutoAddSwitchTag = 1;
    static constexpr long kMuteSpokenResponseTag = vqu_fourCharCode("tmsr");
    static constexpr long kShareLocationTag = vqu_fourCharCode("tssl");
    static constexpr long kBluetoothTag = vqu_fourCharCode("tubb");
    // The longest the sign-out indicator stays when the sync user never reaches the default user.
    static constexpr double kSignOutIndicatorLimit = 15;

    struct SongPlaybackRowData {
        std::string title;
        std::string subtitle;
        std::string accessibilityLabel;
        std::string image;
        bool showSwitch = false;
    };

    PreferencesSettingsViewController();
    ~PreferencesSettingsViewController() override;
    std::string className() const override { return "PreferencesSettingsViewController"; }

    bool showPUSView() const { return showPUSView_; }
    void setShowPUSView(bool show) { showPUSView_ = show; }
    const VQFTableSectionRowCatalog& tableCatalog() const { return tableCatalog_; }
    // The sections and rows as things stand now.
    VQFTableSectionRowCatalog prepareTableCatalog();
    void reloadData();
    const std::map<long, SongPlaybackRowData>& songPlaybackSectionRowDataDictionary() const { return songPlaybackRows_; }
    // The song-playback row whose mark is ticked: the default player's, or the previews' when the
    // default player has no row that can be chosen (a service not connected plays previews).
    long markedSongPlaybackRow() const;
    bool isExportingFavourites() const { return exporting_; }
    const platform::ViewPtr& customActivityIndicatorView() const { return activityIndicator_; }
    const platform::ViewPtr& preferencesOfferView() const { return offerView_; }

    // Actions.
    void handleSwitchChanged(platform::Switch& sender) override;
    void handleToggleTwitterLogin();
    void handleToggleSpotifyLogin();
    void handleToggleAppleMusicLogin();
    void handleSignOutButton();
    void handleEmailAllBookmarks();
    void handleHelpButton();
    void handleContactUsButton();
    void handleQuillonetHelpButton();
    void updateAppVersionButtonText(PreferencesButtonRowView& row);
    void chooseDefaultPlayerAtRow(long rowID);
    void clearHistory(bool favourites);
    void showOrHideSignInOfferViewIfNecessary();
    void preferencesSettingsOfferViewDidChooseSignIn(VQUPreferencesSettingsOfferView&) override;
    void preferencesSettingsOfferViewDidChooseRegister(VQUPreferencesSettingsOfferView&) override;

    void accountControllerIsBusyChanged(VQAccountController&) override { reloadData(); }
    void accountControllerIsLoggedInChanged(VQAccountController&) override { reloadData(); }
    // A session lost or regained while signed in brings the sign-in offer or takes it away.
    void accountControllerIsAuthorizedChanged(VQAccountController& controller) override;

    long numberOfSectionsInTableView(platform::TableView&) override;
    long numberOfRowsInSection(platform::TableView&, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView& table, long section) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    void willDisplayCell(platform::TableView&, platform::TableViewCell& cell, const platform::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    std::optional<std::string> logGAEventPageIdentity() const override { return "settings"; }

private:
    std::optional<long> sectionAt(long index) const { return tableCatalog_.sectionIDWithSectionIndex(index); }
    std::optional<long> rowAt(const platform::IndexPath& indexPath) const {
        return tableCatalog_.rowIDForSectionIndex(indexPath.section, indexPath.row);
    }
    platform::ViewPtr makeRow(long section, long row, const platform::Rect& frame);
    platform::ViewPtr disclosureRow(const std::string& text, const platform::Rect& frame);
    platform::ViewPtr switchRow(const std::string& text, long tag, bool on, const platform::Rect& frame);
    platform::ViewPtr connectionButton(bool connected, std::function<void()> action);
    bool signedInToSpotify() const;
    int activeStreamingType() const;
    void toggleStreamingService(bool connected, const std::string& titleKey, const std::string& kind, int type);
    void finishSignOut();
    // Once a screen: whether the social network still takes the link, and its account's name.
    void checkSocialLink();
    void presentAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                      std::function<void(long index)> handler);
    void pushScreen(const platform::ViewControllerPtr& screen);

    bool showPUSView_ = false;
    VQFTableSectionRowCatalog tableCatalog_;
    std::map<long, SongPlaybackRowData> songPlaybackRows_;
    std::map<long, SongPlaybackRowData> audioStreamingRows_;
    bool exporting_ = false;
    bool socialLinkChecked_ = false;
    platform::ViewPtr activityIndicator_;
    platform::ViewPtr offerView_;
    platform::Date logOutStartDate_;
    bool signingOut_ = false;
    std::shared_ptr<platform::Timer> signOutLimit_;
    std::vector<platform::ScopedObserver> observers_;
    platform::ScopedObserver userStateObserver_;
    std::shared_ptr<platform::AlertView> alert_;
};
