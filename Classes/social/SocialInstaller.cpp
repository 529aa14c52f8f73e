/*
 * Connects sharing to the rest of the program by filling hook tables, a link route, two catalogue
 * screens and the social kit's settings with callbacks. The callbacks mostly translate: they turn
 * a caller's request into a VQSocialShareManager call, or pass it to a social target. The manager
 * in turn comes back through its own hooks to show the custom sheet, a toast or the desktop's
 * opener. Targets and the navigation controller are looked up when a callback runs, so those
 * callbacks must cope with a missing one.
 */
#include "Classes/social/SocialInstaller.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/social/CustomShareSheetShareHeaderInfoCell.h"
#include "Classes/social/CustomShareSheetViewController.h"
#include "Classes/social/PreferencesAutoShareSettingsViewController.h"
#include "Classes/social/VQSocialCopyURLManager.h"
#include "Classes/social/VQSocialEmailManager.h"
#include "Classes/social/VQSocialMessageManager.h"
#include "Classes/social/VQSocialShareDialogViewController.h"
#include "Classes/social/VQSocialShareManager.h"
#include "Classes/social/VQUSocialSnapchatManager.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQUToast.h"
#include "platform/system/DesktopOpener.h"
#include "platform/system/FacebookKit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// The activity the desktop share reports, as the analytics name it.
constexpr const char* kDesktopShareActivity = "Desktop";

// The texts a page carried: sections by name, each the attributes of one element.
std::optional<VQShareObject> socialShareObjectFromPage(const VQFPageObject& object) {
    // The pointer form of any_cast yields null for an empty object or one of another type instead
    // of throwing, so such a page simply carries no texts.
    const auto* sections = std::any_cast<platform::Dictionary>(&object);
    if (!sections) return std::nullopt;
    // Entries that are not dictionaries are skipped: a page with a "global" dictionary and a plain
    // "version" number gives one section. A dictionary with no usable entry still gives a share
    // object, just an empty one, not nullopt.
    VQShareObject shareObject;
    for (const auto& [name, section] : *sections)
        if (section.isDictionary()) shareObject.sections[name] = section.dictionary();
    return shareObject;
}

// Registration goes to Facebook alone, while authorizeSocial chooses the network from the class of
// the record it is given.
void installSocialAccountHooks() {
    // This is a reference to the current hooks, so each assignment takes effect at once and no
    // install call follows.
    auto& hooks = VQAccountHooks::current();
    hooks.socialIsAuthorizedForRegistration = [] { return VQSocialFacebookManager::instance()->isAuthorizedForRegistration(); };
    hooks.socialAuthorizeForRegistration = [](std::function<void(std::optional<platform::Error>)> completion) {
        VQSocialFacebookManager::instance()->authorizeForRegistration(std::move(completion));
    };
    hooks.socialProfile = [] { return VQSocialFacebookManager::instance()->profile().value_or(platform::Dictionary{}); };
    hooks.authorizeSocial = [](const VQUserConnectedServiceRecord& record, std::function<void()> completion) {
        // The record arrives as a const reference to its base class. It is copied as its concrete
        // class, which keeps the derived fields, and held by shared pointer so that the network
        // has a record of its own.
        std::shared_ptr<VQUserConnectedServiceRecord> copy;
        std::shared_ptr<VQSocialNetwork> network;
        if (auto facebook = dynamic_cast<const VQUserFacebookConnectedServiceRecord*>(&record)) {
            copy = std::make_shared<VQUserFacebookConnectedServiceRecord>(*facebook);
            network = VQSocialFacebookManager::instance();
        } else if (auto twitter = dynamic_cast<const VQUserTwitterConnectedServiceRecord*>(&record)) {
            copy = std::make_shared<VQUserTwitterConnectedServiceRecord>(*twitter);
            if (const auto& maker = VQSocialNetworkManager::targets().secondNetwork) network = maker();
        }
        // A record of neither class, or a Twitter record before a second network is installed,
        // ends here. The completion still runs, so the caller is not left waiting.
        if (!network) {
            if (completion) completion();
            return;
        }
        // The hook's completion takes no argument, so an authorization that failed ends the same
        // way as one that worked; a caller who needs the result must ask for the network's state.
        network->authorizeWithCredentials(copy, [completion](std::optional<platform::Error>) {
            if (completion) completion();
        });
    };
}

// The custom sheet in its bottom sheet over the root navigation controller.
std::shared_ptr<CustomShareSheetViewController> presentSocialShareSheet(const VQSocialShareManager::SharePtr& share) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    // Without a navigation controller there is nothing to present over, and null tells the caller
    // that no sheet came up.
    if (!navigation) return nullptr;
    auto sheet = CustomShareSheetViewController::initWithShareObject(share->shareObject, share->item, share->chartGenre,
                                                                     share->loggingInfo);
    auto host = VQUCustomViewSheetViewController::initWithCustomViewController(sheet);
    host->setDelegate(std::static_pointer_cast<VQUCustomViewSheetViewControllerDelegate>(VQSocialShareManager::instance()));
    // The sheet is returned only once its host was presented, which lets openSocialShareSheet try
    // again after a null.
    return host->presentFrom(*navigation) ? sheet : nullptr;
}

// The sheet for a track ("title=", "artist=") with the texts of a plain share, over home.
std::optional<VQUScreenCatalogue::ReadyCheck> openSocialShareSheet(const VQUScreenCatalogue::Parameters& parameters) {
    // The fallback is for an absent key only; a key given with an empty value stays empty. With
    // just "title=Rain" the track is "Rain" by "The Lanterns" with id "200001".
    auto value = [&parameters](const char* key, const char* fallback) {
        auto found = parameters.find(key);
        return found == parameters.end() ? std::string(fallback) : found->second;
    };
    auto share = std::make_shared<VQSocialShareManager::Share>();
    share->item =
        PeravoTrack::initWithTrackId(value("id", "200001"), value("title", "Harbour Lights"), value("artist", "The Lanterns"),
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    share->shareObject = VQSocialShareManager::localShareObjectForText("Listen to this on Varnello");
    // The server's share objects name the item's picture, which the sheet's header shows.
    const auto local = VQServerHosts::serviceOverride();
    if (local) share->shareObject->sections["global"]["image"] = platform::Value("http://" + *local + "/images/album_sea.png");
    // The slot for the sheet sits behind a shared pointer because the check is called repeatedly
    // and may be copied; the copies must see the same sheet, or a second one would be presented.
    auto shown = std::make_shared<std::shared_ptr<CustomShareSheetViewController>>();
    return VQUScreenCatalogue::ReadyCheck([share, shown, pictured = local.has_value()] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        // Not ready is an ordinary answer here: the check is asked again, and nothing is presented
        // before the navigation's view is in a window.
        if (!navigation || !navigation->view()->window()) return false;
        // Presents once. After a success the slot is filled and later calls go on to the checks
        // below; after a failure it stays null and the next call tries again.
        if (!*shown) *shown = presentSocialShareSheet(share);
        if (!*shown || !(*shown)->isViewLoaded() || !(*shown)->view()->window()) return false;
        auto header = std::dynamic_pointer_cast<CustomShareSheetShareHeaderInfoCell>(
            (*shown)->customShareSheetTableView()->cellForRowAtIndexPath({0, 0}));
        // The header's picture is waited for only when a local service gave its address above.
        // Otherwise the sheet counts as ready as soon as it is on screen.
        return !pictured || (header && header->itemImageView->image());
    });
}

// The auto-share screen pushed on the main navigation, ready once it is on screen.
std::optional<VQUScreenCatalogue::ReadyCheck> openSocialAutoShareSettings(const VQUScreenCatalogue::Parameters&) {
    // As for the share sheet, the shared slot makes repeated calls push a single screen.
    auto shown = std::make_shared<std::shared_ptr<PreferencesAutoShareSettingsViewController>>();
    return VQUScreenCatalogue::ReadyCheck([shown] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        if (!*shown) {
            // The push waits until the navigation is on screen and presents nothing, so that the
            // screen does not land beneath another one. Once pushed, this test is no longer made.
            if (!navigation || !navigation->view()->window() || navigation->presentedViewController()) return false;
            *shown = std::make_shared<PreferencesAutoShareSettingsViewController>();
            navigation->pushViewController(*shown, false);
        }
        return (*shown)->isViewLoaded() && (*shown)->view()->window() != nullptr;
    });
}

// The settings screen reaches the second network's target through its hooks, once one is installed.
void installSocialSettingsHooks() {
    // A reference again, so these assignments need no install call.
    auto& settings = PreferencesSettingsHooks::current();
    settings.makeAutoShareSettingsScreen = [] { return std::make_shared<PreferencesAutoShareSettingsViewController>(); };
    // The maker is read from the registry on each call and not captured, so a network installed or
    // replaced later is the one used.
    const auto second = [] {
        const auto& maker = VQSocialNetworkManager::targets().secondNetwork;
        return maker ? maker() : nullptr;
    };
    settings.socialIsAuthorizedForShare = [second] {
        auto network = second();
        return network && network->isAuthorizedForShare();
    };
    // The linked account's name, which its row shows under the network's.
    settings.socialProfileUserID = [second] {
        // Each missing step ends in an empty string: no target, no profile, no user ID in it, or a
        // value that is not a string.
        auto network = second();
        const auto profile = network ? network->profile() : std::nullopt;
        if (!profile) return std::string();
        const auto name = profile->find(VQSocialNetworkProfileUserID);
        return name == profile->end() ? std::string() : name->second.stringValue().value_or("");
    };
    // The two link checks ask the Twitter manager directly, while the other hooks here go through
    // second(). Installing another second network would leave these two on Twitter.
    settings.socialLinkRejected = [] { return VQSocialTwitterManager::instance()->linkRejected(); };
    settings.socialCheckLink = [](std::function<void()> done) {
        // The outcome is not passed on; socialLinkRejected is the hook that tells about a refused
        // link.
        VQSocialTwitterManager::instance()->checkLink([done](std::optional<platform::Error>) {
            if (done) done();
        });
    };
    settings.socialAuthorizeForShare = [second](std::function<void(std::optional<platform::Error>)> completion) {
        auto network = second();
        // A missing target is reported as NotAuthorized, so the settings screen gets an answer
        // rather than silence.
        if (!network) {
            if (completion) completion(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::NotAuthorized));
            return;
        }
        network->authorizeForShare(std::move(completion));
    };
    settings.socialDeauthorize = [second] {
        if (auto network = second()) network->deauthorize();
    };
}

// The manager's logging info takes plain strings for the page name, use context and tap source, so
// absent ones become "". The card name is handed over as it is.
VQSocialShareManagerLoggingInfo socialLoggingInfo(const VQUCardPageHooks::ShareLoggingInfo& info) {
    return {info.pageName.value_or(""), info.cardName, info.position, info.positionOnPage, info.useContext.value_or(""),
            info.tapSource.value_or("")};
}

// A card's share button: the page's texts, or its chart with the genre shown.
void installSocialPageHooks() {
    // A copy, unlike the account and settings hooks: the changes count only once install hands it
    // back below, and hooks set by others stay in it.
    auto pages = VQUCardPageHooks::current();
    pages.shareObject = [](const platform::ViewPtr&, const platform::Dictionary& shareObject, bool showOptions,
                           const VQUCardPageHooks::ShareLoggingInfo& info) {
        // There is no item, so the share rests on the page's texts alone.
        VQSocialShareManager::instance()->shareItem(nullptr, socialShareObjectFromPage(VQFPageObject(shareObject)), showOptions,
                                                    socialLoggingInfo(info));
    };
    pages.shareChart = [](const platform::ViewPtr&, const std::shared_ptr<PeravoItem>& chart, const std::string& genre,
                          bool showOptions, const VQUCardPageHooks::ShareLoggingInfo& info) {
        // The reverse of the hook above: a chart and a genre, but no texts of its own.
        VQSocialShareManager::instance()->shareChart(chart, genre, std::nullopt, showOptions, socialLoggingInfo(info));
    };
    VQUCardPageHooks::install(std::move(pages));
}

// The share page of a link ("page=share_page", as the full-screen player's Share sends): the
// share sheet of the track its parameters name; a link without a track id opens nothing.
void installSharePageRoute() {
    VQDExternalLinkRoutes::setRoute("share_page", [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        // The request may have no URL at all; that case and a missing or empty "t" both return
        // nullopt.
        const auto& url = request.url();
        const auto trackId = url ? url->parameter("t") : std::nullopt;
        if (!trackId || trackId->empty()) return std::nullopt;
        const auto image = url->parameter("image_url");
        const auto artist = url->parameter("artist_name");
        // An empty "image_url" counts as none. A link with t=42 and track_name=Rain gives track 42
        // titled "Rain", without artist, album or picture.
        auto track = PeravoTrack::initWithTrackId(trackId, url->parameter("track_name"), artist, url->parameter("album_name"),
                                                  std::nullopt, image && !image->empty() ? image : std::nullopt, std::nullopt);
        track->setArtistDisplayName(artist);
        // The link brings no share texts, hence nullopt. The logging info names "share_page" as
        // the page and "link" as the tap source, which sets these shares apart from those begun on
        // a card.
        VQSocialShareManager::instance()->shareItem(track, std::nullopt, true, {"share_page", std::nullopt, 0, 0, "", "link"});
        return std::string("opened the share page");
    });
}

} // namespace

// Three of the tables are copied, changed and handed back, so that entries not named here survive.
// Nothing is shown during the call; the callbacks do their work later.
void SocialInstaller::install() {
    // A copy of the registry's targets, which takes effect at installTargets. The makers return
    // shared instances, so asking twice gives the same target.
    auto targets = VQSocialNetworkManager::targets();
    targets.secondNetwork = [] { return VQSocialTwitterManager::instance(); };
    targets.migrateSecondNetwork = [] { VQSocialTwitterManager::migrate(); };
    targets.email = [] { return VQSocialEmailManager::instance(); };
    targets.sms = [] { return VQSocialMessageManager::instance(); };
    targets.copyLink = [] { return VQSocialCopyURLManager::instance(); };
    VQSocialNetworkManager::installTargets(std::move(targets));

    auto share = VQSocialShareManager::hooks();
    // The hook has no result to pass on, so a share made while there is no navigation controller
    // shows no sheet.
    share.presentCustomSheet = [](const VQSocialShareManager::SharePtr& shared) { (void)presentSocialShareSheet(shared); };
    share.showToast = [](const std::string& text) {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        if (!navigation) return;
        VQUToast::initWithText(text)->showIn(*navigation->view(), true);
    };
    // This platform's system share sheet is the desktop: the item's link goes to its opener. The
    // activity the sheet reports is the desktop; without an opener the user is told so.
    share.presentSystemSheet = [](const VQSocialShareManager::SharePtr& shared,
                                  std::function<void(std::optional<std::string>)> finished) {
        // Both the share and its texts can be missing; each case leaves the link empty and is
        // handled below.
        const auto link = shared && shared->shareObject ? shared->shareObject->valueForKey("url", "copy_link") : std::nullopt;
        // One callback serves the opener's answer and the missing link, so finished gets its
        // answer in either case: "Desktop" after a success, nullopt after an error.
        auto opened = [finished](std::optional<platform::Error> error) {
            if (error) {
                // The toast hook is read when the error arrives rather than captured, so a
                // replaced hook is respected and an unset one is skipped.
                if (const auto& toast = VQSocialShareManager::hooks().showToast) toast("Cannot share: " + error->description);
                return finished(std::nullopt);
            }
            finished(std::string(kDesktopShareActivity));
        };
        // Reported as an error through the same callback, so the user sees a toast and the opener
        // is not started.
        if (!link)
            return opened(platform::Error(platform::DesktopOpener::kErrorDomain, platform::DesktopOpener::NotAWebAddress,
                                          "this item has no link to share"));
        platform::DesktopOpener::openURL(*link, std::move(opened));
    };
    VQSocialShareManager::setHooks(std::move(share));

    auto cards = VQUItemCardHooks::current();
    cards.shareItem = [](const VQUItemShareRequest& request) {
        VQSocialShareManagerLoggingInfo info{
            request.pageName.value_or(""),   request.cardName, request.position, request.positionOnPage,
            request.useContext.value_or(""), request.tapSource};
        // The options flag is false here, where the share page's route passes true.
        VQSocialShareManager::instance()->shareItem(request.item, socialShareObjectFromPage(request.shareMessages), false,
                                                    std::move(info));
    };
    cards.autoshareToSnapchat = [](const std::shared_ptr<PeravoItem>& item, std::function<void(int)> handler) {
        // The list holds Snapchat alone, so this does not post to the second network; the handler
        // goes straight to the manager.
        VQSocialShareManager::instance()->autoshareItem(item, {VQUSocialSnapchatManager::sharedInstance()}, std::move(handler));
    };
    VQUItemCardHooks::install(std::move(cards));
    installSocialPageHooks();
    installSharePageRoute();

    // A recognised track is shared automatically with no handler, so nobody here learns the
    // result.
    VQSearchResultHandler::setRecognisedTrackHook(
        [](const std::shared_ptr<PeravoItem>& track) { VQSocialShareManager::instance()->autoshareItem(track, nullptr); });
    installSocialAccountHooks();
    // A run against the local service asks it for the social network's graph too.
    if (auto local = VQServerHosts::serviceOverride())
        platform::FacebookKit::shared().setGraphHost("http://" + *local + "/graph");
    // A post to the network is the user's to confirm, in its share dialog.
    platform::FacebookKit::shared().setSharePresenter(&VQSocialShareDialogViewController::present);
    VQUScreenCatalogue::sharedInstance().registerScreen("shareSheet", &openSocialShareSheet);
    installSocialSettingsHooks();
    VQUScreenCatalogue::sharedInstance().registerScreen("autoshare-settings", &openSocialAutoShareSettings);
}
