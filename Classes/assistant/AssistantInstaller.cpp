/*
 * Wires the voice manager into the rest of the application by handing out callbacks: link routes,
 * hooks for pages, history, player, search and settings, and two catalogue screens. install()
 * mainly registers; the work happens later, when a link is opened or a hook is called, and usually
 * ends in VQDQuilloManager or executeQuilloCommands(). The callbacks look up shared instances when
 * they run instead of holding on to them. Route functions answer with a text saying what they did,
 * or with none when they could not act. attachAudio() is a separate step, because it needs the
 * session's audio manager.
 */
#include "Classes/assistant/AssistantInstaller.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQScreenCatalogueHookup.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUListenRoute.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/assistant/UIViewController+Varnello1.h"
#include "Classes/assistant/VQDAudioQuilloDestination.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQDQuilloSDK.h"
#include "Classes/assistant/VQFQuilloCommand+Playback.h"
#include "Classes/assistant/VQUQuilloSuggestedContentViewController.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "Classes/assistant/VQUWrittenResponseViewController.h"
#include "Classes/assistant/tips/VQUGenericWithMicrophonePageViewController.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardKinds.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenHooks.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <utility>

namespace {

// Selects the Play tab; the voice landing page, when it is then on top, shows the named tutorial
// at its next reveal.
std::optional<std::string> showTutorial(VQDExternalLinkRequest& request) {
    const auto name =
        request.url() ? request.url()->parameter(VQDExternalLinkVarnelloLinkRequest::kShowTutorialRoute) : std::nullopt;
    // The tab is selected before the top controller is looked up, because the switch can change
    // which one that is. If another kind of page is on top, the cast gives null and the tutorial
    // name is dropped, yet the route still reports that it selected the tab.
    VQUNavigationTabBar::sharedInstance()->selectTabWithIdentifier(VQUTabIdentifier::play);
    auto controller = VQSession::sharedInstance()->vqController();
    auto navigation = controller ? controller->navigationController() : nullptr;
    auto page = std::dynamic_pointer_cast<VQUGenericWithMicrophonePageViewController>(navigation ? navigation->topViewController()
                                                                                                 : nullptr);
    if (!page) return std::string("selected the Play tab");
    // A link without the parameter hands none to the page, and the answer then shows an empty name
    // between the quotes.
    page->setTutorialToShow(name);
    return "selected the Play tab for the tutorial \"" + name.value_or("") + "\"";
}

// Null when the session has no controller or the controller has no navigation yet, so callers test
// the result before using it.
std::shared_ptr<platform::NavigationController> centralNavigationController() {
    auto controller = VQSession::sharedInstance()->vqController();
    return controller ? controller->navigationController() : nullptr;
}

// Hands other applications' audio back, once, when the voice manager left it silenced.
void resumePrimaryAudioIfAsked(std::function<void()> then) {
    // With the flag off there is nothing to hand back, and the continuation runs at once, within
    // this call.
    if (!VQDQuilloManager::shouldResumePrimaryAudioPlaybackAfterSpokenResponse()) {
        if (then) then();
        return;
    }
    // Cleared before the audio manager is called, so that a second request made while the audio is
    // being handed back goes straight to its continuation instead of resuming twice.
    VQDQuilloManager::setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(false);
    VQSession::sharedInstance()->audioManager()->resumePrimaryAudioWithCompletionHandler(std::move(then));
}

// A page's commands: a music search takes the audio back before it starts; otherwise the audio
// is handed back once the commands have run.
void runPageCommands(const std::shared_ptr<platform::ViewController>& target, const VQFQuilloCommandList& commands) {
    // An empty list hands the audio back now, without waiting for the later main-queue turn on
    // which executeQuilloCommands() completes. That run still follows below, and its completion
    // asks again; it then finds the flag off, unless it has been set in the meantime.
    if (commands.empty()) resumePrimaryAudioIfAsked(nullptr);
    // One music search makes the whole list wait for the audio: with play songs followed by a
    // music search, both start after the hand-back. Null entries are passed over here, as they are
    // when the list is run.
    const bool musicSearch = std::any_of(commands.begin(), commands.end(), [](const auto& command) {
        return command && command->type() == VQFQuilloCommandType::MusicSearch;
    });
    // The target and the list are captured by value, because the audio manager may call back after
    // the caller's references have ended. No completion is needed, since the audio has already
    // been handed back by then.
    if (musicSearch) return resumePrimaryAudioIfAsked([target, commands] { executeQuilloCommands(target, commands, nullptr); });
    executeQuilloCommands(target, commands, [] { resumePrimaryAudioIfAsked(nullptr); });
}

std::optional<std::string> runCommandLink(VQDExternalLinkRequest& request) {
    // Without a "name" there is no command to build, so the route answers none before it touches
    // the screen.
    if (!request.url() || !request.url()->parameter("name")) return std::nullopt;
    // The whole query is copied, "name" included, so the command can read its type and its
    // arguments from the same list.
    std::vector<std::pair<std::string, std::string>> query(request.url()->query.begin(), request.url()->query.end());
    auto command = VQFQuilloCommand::initWithQueryParameters(query);
    auto navigation = centralNavigationController();
    auto visible = navigation ? navigation->visibleViewController() : nullptr;
    if (!visible) return std::nullopt;
    executeQuilloCommands(visible, VQFQuilloCommandList{command}, nullptr);
    // The answer is given once the command has been started. No completion is passed, so speech or
    // a page it opened may still be under way.
    return "ran the command " + command->description();
}

// Keeps the written-response panels open while it lives.
struct WrittenResponseHeldOpen {
    // The hold is tied to the object's lifetime, so it ends however the owner goes away. Copying
    // is deleted because the destructor of a copy would call setHeldOpen(false) while the first
    // object still counts on the hold.
    WrittenResponseHeldOpen() { VQUWrittenResponseViewController::setHeldOpen(true); }
    ~WrittenResponseHeldOpen() { VQUWrittenResponseViewController::setHeldOpen(false); }
    WrittenResponseHeldOpen(const WrittenResponseHeldOpen&) = delete;
    WrittenResponseHeldOpen& operator=(const WrittenResponseHeldOpen&) = delete;
};

// The written-response overlay after a typed query through the voice manager: its answer page
// runs the query's commands, which bring the overlay down. "text" is the query ("play jazz").
// Drawn at the end of its time, as it would close: the answer spoken and the page it opened
// complete under it. Its time runs on the real clock and the answer's work may take longer under
// load, so the panel is held open from the query until the drawing is made.
std::optional<VQUScreenCatalogue::ReadyCheck> openWrittenResponse(const VQUScreenCatalogue::Parameters& parameters) {
    const auto text = parameters.count("text") ? parameters.at("text") : std::string("play jazz");
    // The check is made to be called repeatedly, and its state sits behind shared pointers so that
    // it survives between calls and is common to copies of the function.
    auto asked = std::make_shared<bool>(false);
    auto held = std::make_shared<WrittenResponseHeldOpen>();
    auto lookupSeenIdle = std::make_shared<bool>(false);
    // held is captured but not read: the capture alone keeps the panels open, until the last copy
    // of this check is destroyed.
    return VQUScreenCatalogue::ReadyCheck([asked, held, lookupSeenIdle, text] {
        auto navigation = centralNavigationController();
        if (!navigation || !navigation->view()->window()) return false;
        // The query must start on one call only, or each later check would ask again and replace
        // the answer being waited for. While the home page is still loading *asked stays false, so
        // the next call tries again.
        if (!*asked) {
            // Asked once the home page has settled, so its loading does not run beside the answer's.
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            *asked = true;
            // The manager's credentials are the environment's when it names a client.
            VQDQuilloManager::sharedInstance()->startTextSearchWithTextQuery(text);
        }
        // From here on each test that fails answers false and leaves the rest to a later call. The
        // call that started the query also passes through here and will usually find no overlay
        // yet.
        auto window = VQUWrittenResponseViewController::currentWindow();
        auto overlay =
            window ? std::dynamic_pointer_cast<VQUWrittenResponseViewController>(window->rootViewController()) : nullptr;
        if (!overlay || !overlay->isVisible() || !overlay->isDueToClose()) return false;
        auto page = std::dynamic_pointer_cast<VQUPageViewController>(navigation->topViewController());
        // A top controller that is not a card page gives null, and this test is then skipped
        // instead of blocking the drawing.
        if (page && (page->isBusy() || page->pageUpdateState() < 2)) return false;
        // A track page's lookup brings its artwork; its answer is merged a turn after it ends.
        auto track = std::dynamic_pointer_cast<VQUTrackPageViewController>(page);
        if (track && track->mediaContainer()) {
            const bool idle = !track->mediaContainer()->isUpdating();
            // Two idle checks in a row are required. For idle readings of false, true, true the
            // exchange returns false, false, true, so the third call is the first to pass. If the
            // lookup starts again, the stored value falls back to false and the count begins anew.
            const bool seenBefore = std::exchange(*lookupSeenIdle, idle);
            if (!idle || !seenBefore) return false;
        }
        // Tested last, because pages and artwork that arrive during the earlier steps can still
        // ask for images.
        return VQFImageManager::instance()->unansweredRequestCount() == 0;
    });
}

// The suggested-content sheet as the command shows it, with the texts of the parameters
// "title", "subtitle", "first", "second", "footer" and "link" (examples when missing).
std::optional<VQUScreenCatalogue::ReadyCheck> openSuggestedContent(const VQUScreenCatalogue::Parameters& parameters) {
    // Capturing the parameters by reference is sound because this helper is used up before the
    // function returns; the check below holds the finished texts instead. A key that is present
    // with an empty value keeps that value, as the example replaces missing keys only.
    auto value = [&parameters](const char* key, const char* fallback) {
        auto found = parameters.find(key);
        return std::optional<std::string>(found == parameters.end() ? fallback : found->second);
    };
    auto sheet = std::make_shared<std::shared_ptr<platform::ViewController>>();
    // The order of these six entries is the contract with t[0] to t[5] below: title, subtitle,
    // first, second, footer, link. A new entry has to be added in both places.
    auto texts = std::make_shared<std::vector<std::optional<std::string>>>(std::vector<std::optional<std::string>>{
        value("title", "Ask <b>Varnello</b>"), value("subtitle", "Try saying one of these"), value("first", "\"Play jazz\""),
        value("second", "\"What is this song?\""), value("footer", "More things to ask"),
        value("link", "varnello://www.varnello.net/?page=home_page")});
    return VQUScreenCatalogue::ReadyCheck([sheet, texts] {
        auto navigation = centralNavigationController();
        if (!navigation || !navigation->view()->window()) return false;
        // The outer shared pointer is a slot that outlives the call. Once the sheet is in it,
        // later calls go on to the window test and do not build another sheet.
        if (!*sheet) {
            const auto& t = *texts;
            *sheet = VQUQuilloSuggestedContentViewController::initWithHeaderTitle(t[0], t[1], t[2], t[3], t[4], t[5]);
            if (!*sheet || !navigation->presentViewController(*sheet, false)) return false;
        }
        // Having been presented is not enough: the view must be loaded and in a window before it
        // can be drawn. isViewLoaded() comes first so that view() is not asked for a view that
        // does not exist yet.
        return (*sheet)->isViewLoaded() && (*sheet)->view()->window() != nullptr;
    });
}

} // namespace

void AssistantInstaller::install() {
    VQUQuillonetTipCardKinds::registerKinds();
    PRVAppSession::setQuilloHooks({
        .setQuilloEnabledByServer = [](bool enabled) { VQDQuilloManager::sharedInstance()->setQuilloEnabledByServer(enabled); },
        .setHints =
            [](const std::vector<std::string>& titles, const std::vector<std::string>& subtitles) {
                VQDQuilloManager::sharedInstance()->setHints(titles, subtitles);
            },
    });
    VQDExternalLinkRoutes::setRoute(kVoiceRoute, [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        const auto& url = request.url();
        // The source is set before the search starts, so that it is in place for what the search
        // logs. A link without "source" sets an empty string, which also replaces the source of an
        // earlier link.
        VQDQuilloManager::setQuillonetDeepLinkSourceForLogging(url ? url->parameter("source").value_or("") : "");
        VQDQuilloManager::sharedInstance()->startSearchFromView(nullptr, QuilloActivationType::deepLink);
        return std::string("started a voice query");
    });
    VQDExternalLinkRoutes::setRoute(kTextRoute, [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        const auto query = request.url() ? request.url()->parameter("query") : std::nullopt;
        // A link without "query" starts nothing and answers none; it does not fall back to a voice
        // query.
        if (!query) return std::nullopt;
        VQDQuilloManager::sharedInstance()->startTextSearchWithTextQuery(*query);
        return std::string("started a typed query");
    });
    VQDExternalLinkRoutes::setRoute(VQDExternalLinkVarnelloLinkRequest::kShowTutorialRoute, showTutorial);
    // Videos that ask for it switch the wake phrase off while they play, and so does the home
    // page's listening for music; the voice manager exists first.
    VQDYouTubePlayer::hooks().setEnableHotPhrase = [](bool enable) {
        // The SDK's function is looked up at each call, so one set after install() is still found.
        // While it is empty, the request has no effect.
        if (const auto& set = VQDQuilloSDK::current().setEnableHotPhrase) set(enable);
    };
    VQUListenRoute::setHotPhraseSwitch([](bool enable) {
        (void)VQDQuilloManager::sharedInstance();
        if (const auto& set = VQDQuilloSDK::current().setEnableHotPhrase) set(enable);
    });
    VQDExternalLinkRoutes::setRoute(kCommandRoute, runCommandLink);

    PeravoAppDelegate::setSpeechSynthesizerReset([] { VQUTextToSpeech::sharedInstance()->resetSpeechSynthesizer(); });
    // The current set is copied, changed and installed again, so entries that others have put
    // there are kept. Starting from an empty set would wipe them out. The page, player and results
    // hooks below follow the same pattern.
    auto history = VQUHistoryHooks::current();
    history.speak = [](const std::optional<std::string>& text, std::function<void()> done) {
        quilloSpeak(text, std::move(done));
    };
    history.showWrittenResponse = [](const std::optional<std::string>& text) { quilloUpdateWrittenResponse(text); };
    VQUHistoryHooks::install(std::move(history));
    auto pages = VQUCardPageHooks::current();
    pages.runQuilloCommands = runPageCommands;
    pages.latestConversationState = [] { return VQDQuilloManager::sharedInstance()->latestConversationState(); };
    // Commands are held by pointer wherever they travel; the pages hand them on by reference.
    pages.playPlaylistItem = [](const VQFQuilloCommand& command, const std::shared_ptr<VQDPlaylistItem>& item,
                                const std::vector<std::shared_ptr<VQDPlaylistItem>>& playlist, std::function<void()> done) {
        // The command comes as a const reference, but the player call needs an owning pointer,
        // which is recovered from the object itself. That works only for a command already held by
        // a shared pointer; for one on the stack the lock gives null, and the hook completes
        // without playing.
        auto held = std::const_pointer_cast<VQFQuilloCommand>(command.weak_from_this().lock());
        if (!held) return done();
        playPlaylistItemHonoringPreferredServiceValue(held, item, playlist, std::move(done));
    };
    pages.quilloFailureResponse = [](const VQFQuilloCommand& command, std::function<void()> done) {
        quilloFailureResponse(command, std::move(done));
    };
    pages.baseQuilloCommand = [](const VQFQuilloCommand& command, std::function<void()> done) {
        // If no shared pointer owns the command, null is passed on, and executeBaseQuilloCommand()
        // answers that by completing at once. The player's hook below relies on the same
        // behaviour.
        executeBaseQuilloCommand(std::const_pointer_cast<VQFQuilloCommand>(command.weak_from_this().lock()), std::move(done));
    };
    pages.quilloSpeak = [](const std::optional<std::string>& text, std::function<void()> done) {
        quilloSpeak(text, std::move(done));
    };
    VQUCardPageHooks::install(std::move(pages));
    auto player = VQUPlayerFullScreenHooks::current();
    player.startVoiceSearch = [] {
        VQDQuilloManager::sharedInstance()->startSearchFromView(nullptr, QuilloActivationType::button);
    };
    player.speak = [](const std::optional<std::string>& text, std::function<void()> done) { quilloSpeak(text, std::move(done)); };
    player.updateWrittenResponse = [](const std::optional<std::string>& text) { quilloUpdateWrittenResponse(text); };
    player.baseQuilloCommand = [](const VQFQuilloCommand& command, std::function<void()> done) {
        executeBaseQuilloCommand(std::const_pointer_cast<VQFQuilloCommand>(command.weak_from_this().lock()), std::move(done));
    };
    VQUPlayerFullScreenHooks::install(std::move(player));
    // This is a copy, so the change takes effect only with setHooks() below.
    auto search = VQULegacyTextSearchViewController::hooks();
    search.startVoiceAssistant = [] {
        VQDQuilloManager::sharedInstance()->startSearchFromView(nullptr, QuilloActivationType::button);
    };
    VQULegacyTextSearchViewController::setHooks(std::move(search));
    // The results screen of a search the assistant started shows and speaks the server's message.
    auto results = VQUInfoScreenHooks::current();
    // Reading also clears the mark. After an assistant's music search the first results screen
    // gets true and the next one false, so a later search started by hand is not spoken.
    results.takeAssistantInitiatedMusicSearch = [] {
        const bool initiated = VQDQuilloManager::quilloInitiatedMusicSearch();
        VQDQuilloManager::setQuilloInitiatedMusicSearch(false);
        return initiated;
    };
    results.runSpokenAssistantCommand = [](const std::shared_ptr<platform::ViewController>& screen, const std::string& text) {
        executeQuilloCommands(screen, VQFQuilloCommandList{VQFQuilloCommand::showQuilloResultCommand(text, text)}, nullptr);
    };
    VQUInfoScreenHooks::install(std::move(results));
    // Taken by reference, unlike the copies above: the assignments change the live hooks directly,
    // and no install call follows.
    auto& settings = PreferencesSettingsHooks::current();
    settings.quilloEnabledByServer = [] { return VQDQuilloManager::sharedInstance()->quilloEnabledByServer(); };
    settings.spokenResponseEnabled = [] { return VQDQuilloManager::sharedInstance()->spokenResponseEnabled(); };
    settings.setSpokenResponseEnabled = [](bool enabled) {
        VQDQuilloManager::sharedInstance()->setSpokenResponseEnabled(enabled);
    };
    settings.makeQuillonetHelpPage = [] {
        return VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("quillonet_help_results_page", {});
    };
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("written-response", openWrittenResponse);
    catalogue.registerScreen("suggested-content", openSuggestedContent);
}

void AssistantInstaller::attachAudio() {
    // Without an audio manager nothing is attached and nothing is remembered, so this has to be
    // called again once the session has one.
    if (auto audio = VQSession::sharedInstance()->audioManager())
        audio->setQuilloDestination(std::make_shared<VQDAudioQuilloDestination>());
}
