/*
 * Runs the sign-in and create-account flow, one at a time, and looks up the texts for its screens.
 * A flow lasts as long as navController_ is set: present() sets it along with completionHandler_,
 * and each ending clears both before it answers the caller. Screens report back through the
 * delegate methods, which lead to endFlow(). Texts come from the server's configuration first and
 * from a bundled plist second. A fetch goes from the network operation to a page parser, then to a
 * background queue that stores the result, and back to the main queue, where the new texts take
 * effect.
 */
#include "Classes/accountui/VQUAccountCreationSignInManager.h"

#include "Classes/accountui/VQUAccountCreationViewController.h"
#include "Classes/accountui/VQUAccountSignInViewController.h"
#include "Classes/accountui/VQUChooseAccountCreationSignInViewController.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/pages/VQUNonUIPageViewController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQServerHosts.h"

#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"
#include "platform/ui/BackKeyDismissal.h"

#include <array>

namespace {

// The page objects a fetch reads; any other object on the page is ignored.
constexpr std::array<const char*, 4> kRegistrationConfigSections = {"user_account", "registration", "sign_in", "forgot_password"};

// A page object that is a dictionary of text to text, else none.
std::optional<std::map<std::string, std::string>> registrationConfigSection(const platform::Value& value) {
    if (!value.isDictionary()) return std::nullopt;
    std::map<std::string, std::string> section;
    for (const auto& [key, entry] : value.dictionary()) {
        // One entry that is not text drops the whole section, so a section is either complete or
        // absent, not half read.
        if (!entry.isString()) return std::nullopt;
        section[key] = *entry.stringValue();
    }
    return section;
}

// The chooser sits in a function-local static, which is built on first use, so code that runs
// during static initialisation may call this whatever the order of the source files.
std::function<void()>& playlistServiceChooser() {
    static std::function<void()> chooser;
    return chooser;
}

// The constant exists for its initialiser, which registers the reset at program start; its value
// is not read, hence maybe_unused.
[[maybe_unused]] const bool kPlaylistChooserResetRegistered = platform::ResetRegistry::add([] { playlistServiceChooser() = {}; });

// Null as long as there is no central controller. Callers ask again each time instead of keeping
// the pointer.
std::shared_ptr<platform::NavigationController> mainNavigationController() {
    auto central = VQSession::sharedInstance()->vqController();
    return central ? central->navigationController() : nullptr;
}

} // namespace

void VQUAccountCreationSignInManager::setPlaylistServiceChooser(std::function<void()> chooser) {
    playlistServiceChooser() = std::move(chooser);
}

std::shared_ptr<VQUAccountCreationSignInManager> VQUAccountCreationSignInManager::sharedInstance() {
    return platform::SharedInstance<VQUAccountCreationSignInManager>::get();
}

void VQUAccountCreationSignInManager::resetForTesting() { platform::SharedInstance<VQUAccountCreationSignInManager>::reset(); }

// The configuration cached by an earlier fetch serves until a new one arrives. With nothing
// stored, or a value of another shape, serverPagesConfig_ stays empty and lookups go to the plist.
VQUAccountCreationSignInManager::VQUAccountCreationSignInManager()
    : serverPagesConfig_(pagesConfigFromValue(platform::UserDefaults::standardUserDefaults().objectForKey(kConfigDefaultsKey))) {}

std::optional<VQUAccountCreationSignInManager::PagesConfig>
VQUAccountCreationSignInManager::pagesConfigFromValue(const platform::Value& value) {
    if (!value.isDictionary()) return std::nullopt;
    PagesConfig config;
    for (const auto& [name, section] : value.dictionary()) {
        auto read = registrationConfigSection(section);
        // All or nothing: a single bad section rejects the whole configuration. A fetch is more
        // lenient, as it checks its sections one by one and leaves out the bad ones.
        if (!read) return std::nullopt;
        config[name] = std::move(*read);
    }
    return config;
}

// The inverse of pagesConfigFromValue(): what this writes to the defaults, the constructor can
// read back at the next launch.
platform::Value VQUAccountCreationSignInManager::valueFromPagesConfig(const PagesConfig& config) {
    platform::Dictionary root;
    for (const auto& [name, section] : config) {
        platform::Dictionary entries;
        for (const auto& [key, text] : section) entries[key] = platform::Value(text);
        root[name] = platform::Value(std::move(entries));
    }
    return platform::Value(std::move(root));
}

const VQUAccountCreationSignInManager::PagesConfig& VQUAccountCreationSignInManager::defaultPagesConfig() {
    if (!defaultPagesConfig_) {
        // The empty configuration is put in place before the file is read, so a failed read is
        // remembered too and the file is not tried again on every lookup.
        defaultPagesConfig_.emplace();
        const auto path = platform::Bundle::mainBundle()->pathForResource(kConfigResourceName, "plist");
        // Missing, unreadable or of another shape: every value stays empty.
        if (!path.empty())
            if (auto bytes = platform::FileManager::contentsOfFile(path))
                if (auto root = platform::PropertyList::valueFromData(*bytes))
                    if (auto config = pagesConfigFromValue(*root)) defaultPagesConfig_ = std::move(*config);
    }
    return *defaultPagesConfig_;
}

VQUAccountCreationSignInManager::ConfigValue VQUAccountCreationSignInManager::uiElementConfigValue(const std::string& key,
                                                                                                   const std::string& section) {
    sequence_.checkCalledOnValidSequence();
    // Tells a missing section or key (none) from one that is there. The fallback below therefore
    // works per key, not per section.
    auto lookUp = [&](const PagesConfig& config) -> std::optional<std::string> {
        auto found = config.find(section);
        if (found == config.end()) return std::nullopt;
        auto entry = found->second.find(key);
        return entry == found->second.end() ? std::nullopt : std::optional<std::string>(entry->second);
    };
    // If the server sent only page_title for a section, page_title comes back with fromServer
    // true, while sign_up_button_text from the same section comes from the plist with fromServer
    // false.
    if (serverPagesConfig_)
        if (auto value = lookUp(*serverPagesConfig_)) return {std::move(value), true};
    return {lookUp(defaultPagesConfig()), false};
}

std::optional<std::string> VQUAccountCreationSignInManager::uiElementConfigText(const std::string& key,
                                                                                const std::string& section) {
    auto found = uiElementConfigValue(key, section);
    // A server text is shown as it came. A plist text is a key into the string table, so it goes
    // through localizedString() first.
    if (!found.value || found.fromServer) return found.value;
    return platform::Bundle::mainBundle()->localizedString(*found.value);
}

void VQUAccountCreationSignInManager::retrieveUIElementsConfiguration() {
    sequence_.checkCalledOnValidSequence();
    const std::string url =
        VQServerHosts::secureAPIBaseURL() + "?method=getUiConfigurationPage&page_id=" + std::string(kConfigPageID);
    auto operation = VQDGrabberOperation::initWithURLRetryInterval(url, kConfigRetryInterval, kConfigMaxRetries);
    // The completion block is held by the operation itself; a strong pointer in it would make the
    // operation keep itself alive.
    std::weak_ptr<VQDGrabberOperation> weakOperation = operation;
    std::weak_ptr<VQUAccountCreationSignInManager> weakSelf = weak_from_this();
    // The completion reads the operation; it stays here until then.
    configOperation_ = operation;
    // A count instead of a flag, since a second fetch may start before the first has been
    // answered. Each early return below has to take its own fetch off again.
    ++fetchesUnderWay_;
    operation->setCompletionBlock([weakOperation, weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        auto finished = weakOperation.lock();
        // A later fetch may have put its own operation here; this one clears the member only if it
        // is still its own.
        if (self->configOperation_ == finished) self->configOperation_.reset();
        // An empty answer would never finish parsing: it counts as none.
        if (!finished || finished->operationFailed() || !finished->responseData() || finished->responseData()->empty()) {
            --self->fetchesUnderWay_;
            return;
        }
        const auto& data = *finished->responseData();
        std::string text(data.begin(), data.end());
        // The bytes go to the parser as text, so an answer that is not valid UTF-8 is dropped here
        // and the current configuration stays.
        if (!platform::BinaryPropertyListReader::isUTF8(text)) {
            --self->fetchesUnderWay_;
            return;
        }
        auto page = std::make_shared<VQUNonUIPageViewController>();
        page->setOverrideFetchedXMLWith(std::move(text));
        std::weak_ptr<VQUNonUIPageViewController> weakPage = page;
        // The page owns this handler, so it is captured weakly to avoid a cycle.
        page->setParsingCompletionHandler([weakPage, weakSelf] {
            auto parsed = weakPage.lock();
            auto self = weakSelf.lock();
            if (!parsed || !self) return;
            // A document that did not parse keeps the stored configuration.
            if (parsed->parsingFailed()) {
                --self->fetchesUnderWay_;
                return;
            }
            // Read here: the page controller belongs to the main thread.
            PagesConfig config;
            for (const char* name : kRegistrationConfigSections) {
                auto object = parsed->pageController()->pageSharedObjectForKey(name);
                const auto* dictionary = std::any_cast<platform::Dictionary>(&object);
                // A section that is missing or not a dictionary is skipped. The result still
                // replaces the previous configuration as a whole, so the skipped section's texts
                // then come from the plist.
                if (!dictionary) continue;
                if (auto section = registrationConfigSection(platform::Value(*dictionary))) config[name] = std::move(*section);
            }
            // The configuration is copied into the block, so the write to the defaults can leave
            // the main thread without sharing anything with the manager.
            platform::DispatchQueue::global()->async([config, weakSelf] {
                auto& defaults = platform::UserDefaults::standardUserDefaults();
                defaults.setObject(valueFromPagesConfig(config), kConfigDefaultsKey);
                defaults.synchronizeSoon();
                // Back on the main queue, since serverPagesConfig_ and the count belong to it. The
                // count falls last, so isFetchingConfiguration() turns false only once the new
                // texts are stored and in use.
                platform::DispatchQueue::main()->async([config, weakSelf] {
                    if (auto self = weakSelf.lock()) {
                        self->serverPagesConfig_ = config;
                        --self->fetchesUnderWay_;
                    }
                });
            });
        });
        page->parseXMLData();
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

// Returns true when a flow is showing, and has then already answered the new caller with false.
// The caller must return at once and leave the completion alone.
bool VQUAccountCreationSignInManager::refuseSecondFlow(Completion& completion) {
    if (!navController_) return false;
    // One flow at a time: the one showing keeps its completion.
    if (completion) completion(false);
    return true;
}

void VQUAccountCreationSignInManager::doCreateSignInFlowWithIntroScreenWithCompletionHandler(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (refuseSecondFlow(completion)) return;
    auto chooser = std::make_shared<VQUChooseAccountCreationSignInViewController>();
    // shared_from_this() needs the manager to be owned by a shared pointer, as the one from
    // sharedInstance() is.
    chooser->setDelegate(std::static_pointer_cast<VQUChooseAccountCreationSignInViewControllerDelegate>(shared_from_this()));
    present(chooser, true, std::move(completion));
}

void VQUAccountCreationSignInManager::doCreateSignInFlowWithoutIntroScreenWithCreateAccount(bool createAccount,
                                                                                            Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (refuseSecondFlow(completion)) return;
    std::shared_ptr<platform::ViewController> first;
    if (createAccount) {
        auto screen = std::make_shared<VQUAccountCreationViewController>();
        screen->setDelegate(std::static_pointer_cast<VQUAccountCreationViewControllerDelegate>(shared_from_this()));
        first = screen;
    } else {
        auto screen = std::make_shared<VQUAccountSignInViewController>();
        screen->setDelegate(std::static_pointer_cast<VQUAccountSignInViewControllerDelegate>(shared_from_this()));
        first = screen;
    }
    present(first, false, std::move(completion));
}

void VQUAccountCreationSignInManager::present(const std::shared_ptr<platform::ViewController>& first, bool intro,
                                              Completion completion) {
    // Nothing is stored before this check, so without a main controller the caller gets false and
    // the next attempt starts fresh.
    auto main = mainNavigationController();
    if (!main) {
        if (completion) completion(false);
        return;
    }
    completionHandler_ = std::move(completion);
    navController_ = PeravoNavigationController::initWithRootViewController(first);
    navController_->navigationBar()->setTranslucent(false);
    auto container = VQUWindowViewController::initWithRootViewController(navController_);
    (intro ? static_cast<platform::ViewController&>(*navController_) : static_cast<platform::ViewController&>(*container))
        .setModalPresentationStyle(platform::ModalPresentationStyle::FormSheet);
    // Closed with the window's back key the flow ends not signed in, as its close button ends it;
    // a flow left pending would refuse every later one.
    std::weak_ptr<VQUAccountCreationSignInManager> weak = weak_from_this();
    // The handler remembers which flow it was made for. If that flow has ended and another has
    // begun, the comparison fails and the newer flow keeps its completion.
    platform::BackKeyDismissal::setHandler(container, [weak, flow = navController_] {
        auto self = weak.lock();
        if (!self || self->navController_ != flow) return;
        self->navController_.reset();
        // The member is emptied before the call, so a completion that starts a new flow does not
        // have its handler wiped afterwards.
        if (auto completion = std::exchange(self->completionHandler_, nullptr)) completion(false);
    });
    if (!main->presentViewController(container, true)) {
        // Something else is presented: the flow cannot show.
        navController_.reset();
        auto refused = std::move(completionHandler_);
        completionHandler_ = nullptr;
        if (refused) refused(false);
    }
}

void VQUAccountCreationSignInManager::endFlow(bool result, std::function<void()> followUp) {
    sequence_.checkCalledOnValidSequence();
    if (!navController_) return;
    auto flow = navController_;
    std::weak_ptr<VQUAccountCreationSignInManager> weak = weak_from_this();
    // navController_ stays set until the dismissal is over, so a flow asked for during the
    // animation is still refused. If the flow was ended some other way meanwhile, the check inside
    // finds a different or empty navController_ and nothing is answered twice.
    flow->dismissViewControllerAnimated(true, [weak, flow, result, followUp = std::move(followUp)] {
        auto self = weak.lock();
        if (!self || self->navController_ != flow) return;
        self->navController_.reset();
        auto completion = std::move(self->completionHandler_);
        self->completionHandler_ = nullptr;
        if (completion) completion(result);
        // Runs after the completion, so it sees whatever the completion has put on the screen.
        if (followUp) followUp();
    });
}

void VQUAccountCreationSignInManager::dismissBarButtonTappedWithViewController(platform::ViewController&) { endFlow(false, {}); }

void VQUAccountCreationSignInManager::accountCreationWithDidSucceed(bool succeeded) {
    endFlow(succeeded, [succeeded] {
        if (!succeeded) return;
        auto window = VQUWindowViewController::appWideWindowViewController();
        // The completion may have brought up an alert of its own; the playlist chooser then stays
        // away instead of covering it.
        if (window && window->topAlertViewController()) return;
        if (const auto& chooser = playlistServiceChooser()) chooser();
    });
}

void VQUAccountCreationSignInManager::accountSigningInDidSucceed(bool succeeded) {
    endFlow(succeeded, [] {
        // The main controller lies under the flow, so the push waits for the dismissal, and the
        // controller is looked up at that moment.
        if (auto main = mainNavigationController())
            main->pushViewController(ProfileViewControllerNew::initShowFavorites(false), true);
    });
}
