#include "Classes/assistant/VQDQuilloManager.h"

#include "Classes/assistant/UIViewController+Varnello1.h"
#include "Classes/assistant/VQDQuilloSDK.h"
#include "Classes/assistant/VQUWrittenResponseViewController.h"

#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/pages/VQUQuilloCommandsPageViewController.h"
#include "Classes/cards/VQUGenericMessageAlertViewController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/VQUMicrophonePermissionRequestViewController.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloVoiceSearch.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/XMLParser.h"
#include "platform/media/AudioSession.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Bundle.h"
#include "platform/system/CrashReporter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

#include <libxml/xmlstring.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Timed out (60) and network down (50) keep the codes the platform's POSIX domain gives them.
constexpr const char* kQuilloPOSIXErrorDomain = "NSPOSIXErrorDomain";

platform::UserDefaults& quilloManagerDefaults() { return platform::UserDefaults::standardUserDefaults(); }

struct QuilloManagerClassState {
    std::mutex mutex;
    bool initiatedMusicSearch = false;
    bool resumePrimaryAudio = false;
    std::string deepLinkSource;
};

QuilloManagerClassState& quilloManagerClassState() {
    static QuilloManagerClassState state;
    return state;
}

// A test client's credentials (a local service's) given in the environment replace the registered ones.
std::optional<std::string> environmentCredential(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// The client credentials ship as a resource and are registered as settings, never compiled in.
void registerQuillonetClientCredentials() {
    const auto path = platform::Bundle::mainBundle()->pathForResource("QuillonetClient", "plist");
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    const platform::Data bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto value = platform::PropertyList::valueFromData(bytes);
    if (!value || !value->isDictionary()) return;
    platform::Dictionary defaults;
    for (const char* key :
         {VQDQuilloManager::kVQLDefaultKeyQuillonetClientID, VQDQuilloManager::kVQLDefaultKeyQuillonetClientKey})
        if (auto text = (*value)[key].stringValue()) defaults[key] = platform::Value(*text);
    quilloManagerDefaults().registerDefaults(defaults);
}

std::shared_ptr<platform::NavigationController> quilloRootNavigation() {
    auto controller = VQSession::sharedInstance()->vqController();
    return controller ? controller->navigationController() : nullptr;
}

std::string quilloPageName(const platform::ViewController* page) {
    if (!page) return {};
    return logGAEventPageIdentity(*page).value_or("");
}

platform::Array quilloStringArray(const std::optional<std::vector<std::string>>& ids) {
    platform::Array out;
    if (ids)
        for (const auto& id : *ids) out.emplace_back(id);
    return out;
}

std::string quilloPlayerViewName(std::int64_t state) {
    switch (state) {
    case 1: return "floaty";
    case 2: return "fullscreenPlayer";
    case 3: return "queue";
    default: return "none";
    }
}

bool quilloErrorIs(const platform::Error& error, const char* domain, long code) {
    return error.domain == domain && error.code == code;
}

} // namespace

std::shared_ptr<VQDQuilloManager> VQDQuilloManager::sharedInstance() {
    return platform::SharedInstance<VQDQuilloManager>::get([] {
        auto manager = std::make_shared<VQDQuilloManager>();
        manager->configure();
        return manager;
    });
}

void VQDQuilloManager::resetForTesting() {
    platform::SharedInstance<VQDQuilloManager>::reset();
    auto& state = quilloManagerClassState();
    std::lock_guard lock(state.mutex);
    state.initiatedMusicSearch = false;
    state.resumePrimaryAudio = false;
    state.deepLinkSource.clear();
}

std::string VQDQuilloManager::quillonetClientID() {
    if (auto id = environmentCredential("QUILLO_CLIENT_ID")) return *id;
    registerQuillonetClientCredentials();
    return quilloManagerDefaults().stringForKey(kVQLDefaultKeyQuillonetClientID).value_or("");
}

std::string VQDQuilloManager::quillonetClientKey() {
    if (auto key = environmentCredential("QUILLO_CLIENT_KEY")) return *key;
    registerQuillonetClientCredentials();
    return quilloManagerDefaults().stringForKey(kVQLDefaultKeyQuillonetClientKey).value_or("");
}

VQDQuilloManager::VQDQuilloManager() {
    if (auto service = VQServerHosts::serviceOverride()) {
        endPointURLString_ = "ws://" + *service + "/v1/audio";
    } else {
        endPointURLString_ = std::string("wss://") + kVoiceHost + ":443/";
    }
    textEndPointURLString_ = endPointURLString_ + (endPointURLString_.ends_with('/') ? "text" : "/text");
}

void VQDQuilloManager::configure() {
    std::weak_ptr<VQDQuilloManager> weak = weak_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    hotPhraseObserver_ = platform::ScopedObserver(
        center, center.addObserver(QuilloVoiceSearchHotPhraseNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->startSearchFromView(nullptr, QuilloActivationType::keyword);
        }));
    VQDQuilloSDK::current().setEnableHotPhrase(true);
    Quillo::setClientID(quillonetClientID());
    Quillo::setClientKey(quillonetClientKey());
    applyServerSwitch(quilloManagerDefaults().boolForKey(kEnabledByServerKey));
}

void VQDQuilloManager::applyServerSwitch(bool enabled) {
    std::lock_guard lock(lock_);
    quilloEnabled_ = enabled;
    if (auto audio = VQSession::sharedInstance()->audioManager()) audio->enableQuilloDestination(enabled);
}

bool VQDQuilloManager::quilloEnabledByServer() const { return quilloManagerDefaults().boolForKey(kEnabledByServerKey); }

void VQDQuilloManager::setQuilloEnabledByServer(bool enabled) {
    applyServerSwitch(enabled);
    auto& defaults = quilloManagerDefaults();
    if (defaults.boolForKey(kEnabledByServerKey) == enabled) return;
    defaults.setBool(enabled, kEnabledByServerKey);
    defaults.synchronizeSoon();
    platform::NotificationCenter::defaultCenter().postOnMainQueue(
        platform::Notification{kQuilloEnabledByServerStateChangedNotification, nullptr, {}});
}

bool VQDQuilloManager::spokenResponseEnabled() const {
    return quilloManagerDefaults().boolForKey(kSpokenResponseEnabledKey) && quilloEnabledByServer();
}

void VQDQuilloManager::setSpokenResponseEnabled(bool enabled) {
    quilloManagerDefaults().setBool(enabled, kSpokenResponseEnabledKey);
    (void)quilloManagerDefaults().synchronize();
}

bool VQDQuilloManager::quilloInitiatedMusicSearch() {
    std::lock_guard lock(quilloManagerClassState().mutex);
    return quilloManagerClassState().initiatedMusicSearch;
}
void VQDQuilloManager::setQuilloInitiatedMusicSearch(bool initiated) {
    std::lock_guard lock(quilloManagerClassState().mutex);
    quilloManagerClassState().initiatedMusicSearch = initiated;
}
bool VQDQuilloManager::shouldResumePrimaryAudioPlaybackAfterSpokenResponse() {
    std::lock_guard lock(quilloManagerClassState().mutex);
    return quilloManagerClassState().resumePrimaryAudio;
}
void VQDQuilloManager::setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(bool resume) {
    std::lock_guard lock(quilloManagerClassState().mutex);
    quilloManagerClassState().resumePrimaryAudio = resume;
}
std::string VQDQuilloManager::quillonetDeepLinkSourceForLogging() {
    std::lock_guard lock(quilloManagerClassState().mutex);
    return quilloManagerClassState().deepLinkSource;
}
void VQDQuilloManager::setQuillonetDeepLinkSourceForLogging(std::string source) {
    std::lock_guard lock(quilloManagerClassState().mutex);
    quilloManagerClassState().deepLinkSource = std::move(source);
}

void VQDQuilloManager::setHints(const std::optional<std::vector<std::string>>& titles,
                                const std::optional<std::vector<std::string>>& subtitles) {
    auto& defaults = quilloManagerDefaults();
    defaults.setObject(titles ? platform::Value(quilloStringArray(titles)) : platform::Value(), kTipTitlesKey);
    defaults.setObject(subtitles ? platform::Value(quilloStringArray(subtitles)) : platform::Value(), kTipSubtitlesKey);
    defaults.synchronizeSoon();
}

std::optional<platform::Dictionary> VQDQuilloManager::nextHint() {
    auto& defaults = quilloManagerDefaults();
    std::int64_t index = defaults.integerForKey(kCurrentHintIndexKey);
    const auto titles = defaults.arrayForKey(kTipTitlesKey);
    const auto subtitles = defaults.arrayForKey(kTipSubtitlesKey);
    if (!titles || !subtitles) return std::nullopt;
    if (index < 0 || static_cast<std::size_t>(index) >= titles->size()) index = 0;
    platform::Dictionary hint;
    const auto at = static_cast<std::size_t>(index);
    if (!titles->empty()) hint["title"] = (*titles)[at];
    if (at < subtitles->size()) hint["subtitle"] = (*subtitles)[at];
    defaults.setInteger(index + 1, kCurrentHintIndexKey);
    (void)defaults.synchronize();
    return hint;
}

float VQDQuilloManager::startEventSilence(const platform::Value& stored) {
    const auto text = stored.isString() ? stored.stringValue() : std::nullopt;
    if (!text || text->empty()) return -1.0f;
    float value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || at != end) return -1.0f;
    return value;
}

std::string VQDQuilloManager::cookiesString() const {
    // Built afresh each time: the jar also changes through answers' cookies, which tell no one.
    std::string out;
    for (const auto& cookie : platform::HTTPCookieStorage::sharedHTTPCookieStorage().cookies()) {
        // The jar keeps ".varnello.net" as the domain without its dot, sent to sub-domains too.
        if (cookie.hostOnly || "." + cookie.domain != kCookieDomain) continue;
        if (!out.empty()) out += "; ";
        out += cookie.name + "=" + cookie.value;
    }
    return out;
}

platform::Dictionary VQDQuilloManager::requestInformation() {
    using platform::Value;
    std::shared_ptr<platform::ViewController> page;
    if (auto root = quilloRootNavigation()) {
        auto presented = root->presentedViewController();
        page = presented && presented->className() == "VQUPlayerFullScreenViewController" ? presented
                                                                                          : root->visibleViewController();
    }
    if (page)
        if (auto state = quillonetConversationState(*page)) VQDQuilloSDK::current().setConversationState(*state);

    const Value tracks(quilloStringArray(page ? quilloTrackIDs(*page) : std::nullopt));
    const Value artists(quilloStringArray(page ? quilloArtistIDs(*page) : std::nullopt));
    const Value albums(quilloStringArray(page ? quilloAlbumIDs(*page) : std::nullopt));
    const Value playlist(page ? quilloPlaylistIDs(*page).value_or(platform::Dictionary{}) : platform::Dictionary{});
    const Value pageName(quilloPageName(page.get()));
    const std::string playerView = quilloPlayerViewName(page ? quilloPlayerViewState(*page) : 0);
    bool implicitPlay = true;
    if (page) {
        // The probe the platform matches implicit play against; it carries no argument list.
        const auto probe = VQFQuilloCommand::initWithAttributes(
            {{"name", platform::Value("DoPlayerCommand")}, {"subcommand", platform::Value("Play")}}, nullptr);
        implicitPlay = supportsQuilloCommand(*page, *probe);
    }

    platform::Dictionary vertical{{"ClientVerticalStateKind", Value("MusicVerticalState")},
                                  {"TrackIDs", tracks},
                                  {"ArtistIDs", artists},
                                  {"AlbumIDs", albums},
                                  {"PageName", pageName}};
    auto& agent = VQDUserAgent::sharedVQDUserAgent();
    platform::Dictionary sendBack{{"userAgent", Value(agent.userAgentString())},
                                  {"TrackIDs", tracks},
                                  {"ArtistIDs", artists},
                                  {"AlbumIDs", albums},
                                  {"PageName", pageName},
                                  {"Cookies", Value(cookiesString())},
                                  {"PlayerInfo", Value(platform::Dictionary{{"View", Value(playerView)}})}};
    platform::Dictionary silences;
    for (auto [key, requestKey] : {std::pair{vadMaxSilenceSeconds, "MaxSilenceSeconds"},
                                   std::pair{vadMaxSilenceSecondsAfterPartialQuery, "MaxSilenceAfterPartialQuerySeconds"},
                                   std::pair{vadMaxSilenceSecondsAfterFullQuery, "MaxSilenceAfterFullQuerySeconds"}})
        if (const float seconds = quilloManagerDefaults().floatForKey(key); seconds != 0)
            silences[requestKey] = Value(static_cast<double>(seconds));

    const auto streaming = VQUStreamingServiceManager::sharedInstance()->activeServiceType();
    platform::Dictionary info{
        {"ClientState", Value(platform::Dictionary{{"VerticalState", Value(vertical)}})},
        {"MusicClientState", Value(platform::Dictionary{{"Playlist", playlist}})},
        {"SendBack", Value(sendBack)},
        {"MinResults", Value(3LL)},
        {"MaxResults", Value(3LL)},
        {"WakeUpPattern", Value(kWakeUpPattern)},
        {"ControllableTrackPlaying", Value(true)},
        {"DisableMusicSearchListPositionSpecification", Value(true)},
        {"ConnectedToThirdPartyMusicApp", Value(static_cast<int>(streaming) != 0)},
        {"AppID", agent.parameters()[kVQDUserAgentAppNumberKey]},
        {"VoiceActivityDetection", Value(silences)},
    };
    platform::Array pages{Value("v1.sc_modal_supported")};
    if (!implicitPlay) pages.emplace_back("implicit_play_not_supported");
    info["StoredGlobalPagesToMatch"] = Value(pages);

    VQVarnelloAccountController accounts;
    if (accounts.isLoggedIn())
        if (auto account = std::dynamic_pointer_cast<VQVarnelloAccount>(accounts.account()))
            if (account->userID && !account->userID->empty()) info["UserID"] = Value(*account->userID);
    return info;
}

void VQDQuilloManager::startTextSearchWithTextQuery(const std::optional<std::string>& text, TextQueryFinished finished) {
    if (!text) return;
    std::optional<std::string> taskID;
    auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    if (tasks && tasks->taskProgressGroup()) {
        taskID =
            tasks->taskProgressGroup()->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(kTextSearchTaskProgressType));
        textSearchTasks_.push_back(*taskID);
    }
    std::weak_ptr<VQDQuilloManager> weak = weak_from_this();
    VQDQuilloSDK::current().searchWithQuery(
        *text, requestInformation(), textEndPointURLString_,
        [weak, taskID, finished = std::move(finished)](
            const std::optional<platform::Error>& error, const std::string&, const std::optional<platform::Data>& data,
            const std::optional<platform::Value>& answer, const std::optional<platform::Dictionary>&) {
            auto self = weak.lock();
            if (!self) return;
            auto root = quilloRootNavigation();
            const std::string pageName = quilloPageName(root ? root->visibleViewController().get() : nullptr);
            self->handleAnswer(pageName, error, answer,
                               data ? std::optional<platform::Value>(platform::Value(*data)) : std::nullopt);
            // Each query takes away its own record, however many run at once.
            if (taskID) {
                if (auto group = VQUIAssistant::sharedInstance()->globalTaskViewController())
                    if (group->taskProgressGroup()) group->taskProgressGroup()->removeTaskProgressWithIdentifier(*taskID);
                std::erase(self->textSearchTasks_, *taskID);
            }
            if (finished) finished(error, answer);
        });
}

void VQDQuilloManager::handleAnswer(const std::string& pageName, const std::optional<platform::Error>& error,
                                    const std::optional<platform::Value>& answer,
                                    const std::optional<platform::Value>& response) {
    (void)pageName;
    if (error) {
        const auto& e = *error;
        if (quilloErrorIs(e, QuilloVoiceSearchErrorDomain, 13) || quilloErrorIs(e, QuilloVoiceSearchErrorDomain, 14) ||
            quilloErrorIs(e, QuilloVoiceSearchErrorDomain, 5) || quilloErrorIs(e, kQuilloPOSIXErrorDomain, 60) ||
            quilloErrorIs(e, kQuilloPOSIXErrorDomain, 50)) {
            showErrorAlert("accountErrorNetworkErrorTitleStringKey");
            return;
        }
        // The server answered that it failed: the question is lost, and the user is told so.
        if (quilloErrorIs(e, QuilloVoiceSearchErrorDomain, 3) || quilloErrorIs(e, QuilloVoiceSearchErrorDomain, 4)) {
            showErrorAlert("accountErrorGenericErrorTitleStringKey");
            return;
        }
        if (quilloErrorIs(e, QuilloVoiceSearchErrorDomain, 2)) {
            platform::CrashReporter::recordError(
                e, {{"non_fatal_error_description",
                     "presentListeningViewController(...) returned QuilloVoiceSearchErrorCode.notReady."}});
            return;
        }
    }
    if (!response || !response->isData()) return;
    if (answer && answer->isDictionary()) {
        const auto& results = (*answer)["AllResults"];
        if (results.isArray() && !results.array().empty() && results.array().front().isDictionary()) {
            const auto& state = results.array().front()["ConversationState"];
            latestConversationState_ = state.isDictionary() ? std::optional(state.dictionary()) : std::nullopt;
        }
    }
    const auto& bytes = response->data();
    openPage(std::string(bytes.begin(), bytes.end()));
}

void VQDQuilloManager::processResults(const platform::Data& data) { openPage(std::string(data.begin(), data.end())); }

VQDQuilloManager::PageReading VQDQuilloManager::readPageDocument(const std::string& text) {
    reading_ = {};
    platform::XMLParser parser(platform::Data(text.begin(), text.end()));
    // The parser holds its delegate weakly; the manager outlives the synchronous reading.
    std::shared_ptr<VQDQuilloManager> self(shared_from_this());
    parser.setDelegate(std::static_pointer_cast<platform::XMLParserDelegate>(self));
    (void)parser.parse(); // aborting is how the reading ends early
    return reading_;
}

void VQDQuilloManager::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                             const std::optional<std::string>&, const std::optional<std::string>&,
                                             const platform::XMLAttributes& attributes) {
    auto attribute = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = attributes.find(name);
        return found ? std::optional<std::string>(*found) : std::nullopt;
    };
    if (elementName == "page") {
        reading_.pageName = attribute("name");
        if (!reading_.pageName ||
            !VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(*reading_.pageName, {}))
            reading_.pageName = attribute("type");
        if (reading_.pageName != "track" && reading_.pageName != "artist" && reading_.pageName != "album") parser.abortParsing();
        return;
    }
    if (elementName == "data_object" && attribute("type") != reading_.pageName) {
        parser.abortParsing();
        return;
    }
    if (reading_.pageName && elementName == *reading_.pageName) {
        reading_.itemType = elementName;
        reading_.itemID = attribute(elementName + "_id");
        parser.abortParsing();
    }
}

void VQDQuilloManager::openPage(const std::string& text) {
    lastOpenedPage_.reset();
    if (xmlCheckUTF8(reinterpret_cast<const xmlChar*>(text.c_str())) == 0 || text.find('\0') != std::string::npos) return;
    const PageReading found = readPageDocument(text);
    reading_ = {};
    if (!found.pageName) return;
    platform::Dictionary parameters;
    if (found.itemType && found.itemID) parameters[*found.itemType + "_id"] = platform::Value(*found.itemID);
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(*found.pageName, parameters);
    lastOpenedPage_ = OpenedPage{*found.pageName, parameters, page};
    if (!page) return;
    if (auto cardPage = std::dynamic_pointer_cast<VQUPageViewController>(page)) cardPage->setOverrideFetchedXMLWith(text);
    // A commands page has no screen: parsing the answer runs its commands.
    if (auto commands = std::dynamic_pointer_cast<VQUQuilloCommandsPageViewController>(page)) {
        commands->parseXMLData();
        return;
    }
    auto root = quilloRootNavigation();
    if (!root) return;
    if (root->presentedViewController()) {
        std::weak_ptr<platform::NavigationController> weakRoot = root;
        root->dismissViewControllerAnimated(true, [weakRoot, page] {
            if (auto r = weakRoot.lock()) r->pushViewController(page, true);
        });
    } else {
        root->pushViewController(page, true);
    }
}

void VQDQuilloManager::showErrorAlert(const std::string& titleKey) {
    auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    if (!presenter) return;
    auto alert = std::make_shared<VQUGenericMessageAlertViewController>();
    (void)alert->view();
    const auto title = VQULocalizedString::localizedStringForKey(titleKey);
    alert->titleLabel()->setText(title);
    alert->setTitle(title);
    alert->setIcon(platform::Image::imageNamed("ios7_ic-loading-error"));
    std::weak_ptr<VQUWindowAlertPresenter> weakPresenter = presenter;
    presenter->presentAlertViewController(
        alert, platform::Size{300, alert->requiredAlertHeightWithWidth(300)}, {}, true,
        [weakPresenter, alert] {
            platform::DispatchQueue::main()->after(1.5, [weakPresenter, alert] {
                if (auto p = weakPresenter.lock()) p->dismissAlertViewController(alert, true, {});
            });
        },
        false);
}

platform::Dictionary VQDQuilloManager::startEventParameters(QuilloActivationType activation) {
    static constexpr const char* kTriggers[] = {"quillonetKeyword", "quillonetButton", "quillonetDeepLink"};
    platform::Dictionary parameters{{"quillonetTrigger", platform::Value(kTriggers[static_cast<int>(activation)])}};
    if (activation == QuilloActivationType::deepLink)
        parameters["quillonetDeepLinkSource"] = platform::Value(quillonetDeepLinkSourceForLogging());
    for (auto [key, name] : {std::pair{vadMaxSilenceSeconds, "maxSilenceSeconds"},
                             std::pair{vadMaxSilenceSecondsAfterPartialQuery, "maxSilenceAfterPartialQuerySeconds"},
                             std::pair{vadMaxSilenceSecondsAfterFullQuery, "maxSilenceAfterFullQuerySeconds"}})
        parameters[name] = platform::Value(static_cast<double>(startEventSilence(quilloManagerDefaults().objectForKey(key))));
    return parameters;
}

void VQDQuilloManager::startSearchFromView(const std::shared_ptr<platform::View>& view, QuilloActivationType activation) {
    if (!quilloEnabledByServer()) return;
    if (activation != QuilloActivationType::deepLink) VQInAppAnalytics::triggerInAppMessage("inAppQuillonetStartTrigger");
    if (const auto state = VQDQuilloSDK::current().voiceSearchState(); state == 2 || state == 3) return;
    VQUWrittenResponseViewController::dismissWrittenResponse();
    if (VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus() == 0) {
        showNoConnectionAlert();
        return;
    }
    if (platform::AudioSession::sharedInstance().recordPermission() != platform::RecordPermission::Granted) {
        VQUMicrophonePermissionRequestViewController::presentFromKeyWindow(quilloRootNavigation());
        return;
    }

    std::weak_ptr<VQDQuilloManager> weak = weak_from_this();
    auto chooseTarget = [weak, view, activation](bool wasPlaying) {
        auto self = weak.lock();
        auto root = quilloRootNavigation();
        if (!self || !root) return;
        auto presented = root->presentedViewController();
        if (presented && presented->className() == "VQUPlayerFullScreenViewController")
            return self->startVoiceRequest(view, activation, presented, false, wasPlaying);
        if (presented && presented->className() == "VQUQuilloSuggestedContentViewController")
            return self->startVoiceRequest(view, activation, presented, true, wasPlaying);
        if (presented) {
            auto target = presented;
            if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(presented))
                target = navigation->visibleViewController();
            root->dismissViewControllerAnimated(true, [weak, view, activation, target, wasPlaying] {
                if (auto s = weak.lock()) s->startVoiceRequest(view, activation, target, false, wasPlaying);
            });
            return;
        }
        self->startVoiceRequest(view, activation, root->visibleViewController(), false, wasPlaying);
    };
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto player = coordinator ? coordinator->activePlayer() : nullptr;
    if (!player) return chooseTarget(false);
    const bool wasPlaying = player->state() == 4;
    coordinator->pauseWithCompletionBlock([chooseTarget, wasPlaying](auto&&...) { chooseTarget(wasPlaying); });
}

void VQDQuilloManager::startVoiceRequest(const std::shared_ptr<platform::View>& view, QuilloActivationType activation,
                                         const std::shared_ptr<platform::ViewController>& target, bool fromSuggestions,
                                         bool wasPlaying) {
    const platform::Dictionary parameters = startEventParameters(activation);
    const std::string pageName = quilloPageName(target.get());
    std::weak_ptr<VQDQuilloManager> weak = weak_from_this();
    auto audio = VQSession::sharedInstance()->audioManager();
    audio->stopPrimaryAudioIfNeededWithCompletionHandler([weak, view, target, fromSuggestions, wasPlaying, parameters,
                                                          pageName](bool silenced) {
        auto self = weak.lock();
        if (!self) return;
        setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(silenced);
        auto info = self->requestInformation();
        const platform::Date now = platform::Clock::current()->now();
        VQInAppAnalytics::setValueForProfileAttribute(platform::Value(now), "Quillonet Last Used");
        quilloManagerDefaults().setObject(platform::Value(now), kLastUsedKey);
        VQInAppAnalytics::incrementValueBy(1, "Quillonet Number of Uses");
        quilloManagerDefaults().setInteger(quilloManagerDefaults().integerForKey(kNumberOfUsesKey) + 1, kNumberOfUsesKey);
        LOG_GAEvent_UiEvent::logPageName(platform::Value(pageName), platform::Value("quillonetStart"), platform::Value("tap"),
                                         platform::Value(target ? logPageItemIDType(*target).value_or("none") : "none"),
                                         platform::Value(target ? logPageItemID(*target).value_or("") : ""), {}, {}, {}, {}, {},
                                         {}, {}, {}, {}, {}, platform::Value(parameters));
        VQDLogHelper::sharedVQDLogHelper()->enterPage(std::string("quillonet_listening_page"));
        platform::ApplicationHost::setIdleTimerDisabled(true);

        std::shared_ptr<platform::ViewController> presenter = target;
        const bool onTarget = fromSuggestions || (target && target->className() == "VQUPlayerFullScreenViewController");
        // Over the app-wide window controller, which holds the tab bar below it: the screen's
        // panel and its controls are drawn over the bar, not under it. (The UI assistant holds
        // that controller as an alert presenter, which is no controller to present in.)
        if (!onTarget) presenter = VQUWindowViewController::appWideWindowViewController();
        if (!presenter) presenter = target;
        if (!presenter) return;
        const platform::Rect bounds = presenter->view()->bounds();
        platform::Point point{bounds.width() / 2, bounds.height() - 50};
        if (view && view->superview()) point = view->superview()->convertPointToView(view->center(), presenter->view().get());
        platform::NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification);

        auto style = std::make_shared<QuillonetStyle>();
        style->setBackgroundColor(platform::Color::colorWithRed(46 / 255.0, 46 / 255.0, 46 / 255.0, 1));
        style->setBackgroundOverlayColor(platform::Color::colorWithWhite(0, fromSuggestions ? 0.4 : 0.8));
        style->setFontName(std::string("HelveticaNeue-Light"));
        style->setTextColor(platform::Color::colorWithRed(0.8, 0.8, 0.8, 1));
        style->setButtonTintColor(platform::Color::colorWithRed(0.8, 0.8, 0.8, 1));
        style->setRingColor(platform::Color::colorWithRed(44 / 255.0, 138 / 255.0, 211 / 255.0, 1));
        style->setUseWhiteAttribution(true);
        style->setHelpTarget(self);
        style->setHelpSelector([weak] {
            if (auto s = weak.lock()) s->listeningScreenHelpButtonTapped();
        });
        style->setTitleText(quilloManagerDefaults().stringForKey("quillo_listening_screen_title"));
        style->setSubtitleText(quilloManagerDefaults().stringForKey("quillo_listening_screen_subtitle"));
        if (auto hint = self->nextHint()) {
            style->setHintTitleText(platform::Value(*hint)["title"].stringValue());
            style->setHintSubtitleText(platform::Value(*hint)["subtitle"].stringValue());
        }
        VQDQuilloSDK::current().presentListeningViewController(
            presenter, point, style, info, self->endPointURLString_,
            [weak, pageName, wasPlaying](const std::optional<platform::Error>& error, const QuilloVoiceSearchResponse& response,
                                         const std::optional<platform::Value>& answer,
                                         const std::optional<platform::Dictionary>&) {
                auto s = weak.lock();
                if (!s) return;
                std::optional<platform::Value> data;
                if (response.data) data = platform::Value(*response.data);
                s->voiceResponse(pageName, wasPlaying, error, answer, data);
            });
    });
}

void VQDQuilloManager::voiceResponse(const std::string& pageName, bool wasPlaying, const std::optional<platform::Error>& error,
                                     const std::optional<platform::Value>& answer,
                                     const std::optional<platform::Value>& response) {
    std::weak_ptr<VQDQuilloManager> weak = weak_from_this();
    VQDQuilloSDK::current().dismissListeningViewController(true, [weak, pageName, wasPlaying, error, answer, response] {
        VQDLogHelper::sharedVQDLogHelper()->enterFrontPage();
        platform::ApplicationHost::setIdleTimerDisabled(false);
        if (error && !error->userInfo.contains("Reason"))
            LOG_GAEvent_UiEvent::logPageName(platform::Value("quillonet_listening_page"), platform::Value("dismiss"),
                                             platform::Value("tap"));
        auto finish = [weak, pageName, error, answer, response] {
            if (auto self = weak.lock()) self->handleAnswer(pageName, error, answer, response);
        };
        auto resumePlayer = [finish, wasPlaying] {
            if (!wasPlaying) return finish();
            VQDPlayerCoordinator::sharedInstance()->resume([finish](auto&&...) { finish(); });
        };
        if ((!response || error) && shouldResumePrimaryAudioPlaybackAfterSpokenResponse())
            return VQSession::sharedInstance()->audioManager()->resumePrimaryAudioWithCompletionHandler(resumePlayer);
        resumePlayer();
    });
}

void VQDQuilloManager::listeningScreenHelpButtonTapped() {
    VQDQuilloSDK::current().dismissListeningViewController(true, [] {
        auto page =
            VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("quillonet_help_results_page", {});
        if (auto root = quilloRootNavigation(); root && page) root->pushViewController(page, true);
    });
}

void VQDQuilloManager::showNoConnectionAlert() {
    const std::string ok = VQULocalizedString::localizedStringForKey("generalOKButtonTitleStringKey");
    auto alert = std::make_shared<platform::AlertView>(
        VQULocalizedString::localizedStringForKey("searchFailureCouldNotConnectAlertTitleStringKey"), std::string(),
        std::weak_ptr<platform::AlertViewDelegate>(), &ok);
    alert->show();
}
