/*
 * Supplies the text search screen with what it needs of the shell: navigation, suggestions, the
 * results page and control of an online video. The steps from a term to its suggestions are
 * separate hooks: one builds the URL, one fetches it and one parses the body. Players and
 * navigation controllers are looked up at each call, so a change after install is seen. The
 * search_page link presents the same screen.
 */
#include "Classes/app/VQULegacyTextSearchHookup.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"

namespace {

constexpr std::int64_t kOnlineVideoPlayerType = 3;

// A body that gives no list answers nullopt, while an empty list answers an empty vector, so the
// caller can tell the two apart.
std::optional<std::vector<std::string>> parseSuggestions(const platform::Data& body) {
    auto list = VQDPeravoData::peravoListFromXmlData(body);
    if (!list) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& item : *list) {
        auto term = std::dynamic_pointer_cast<PeravoSearchTerm>(item);
        // The first item that is not a term, or has no text, ends the list: from "a", "b", another
        // kind of item and "c" come "a" and "b".
        if (!term || !term->text()) break;
        texts.push_back(*term->text());
    }
    return texts;
}

std::shared_ptr<VQDAudioPlayer> onlineVideoPlayer() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& player = coordinator->activePlayer();
    // A player of another type counts as none, so the state hook answers nullopt for it and the
    // pause hook leaves it alone.
    return player && player->type() == kOnlineVideoPlayerType ? player : nullptr;
}

} // namespace

void VQULegacyTextSearchHookup::install() {
    // Kept: what a higher area installed (the voice assistant's start) outlives a second install.
    VQULegacyTextSearchHooks hooks = VQULegacyTextSearchViewController::hooks();
    hooks.navigationController = [] { return VQSession::sharedInstance()->vqController()->navigationController(); };
    hooks.wrap = [](platform::ViewControllerPtr screen) -> std::shared_ptr<platform::NavigationController> {
        return PeravoNavigationController::initWithRootViewController(std::move(screen));
    };
    hooks.suggestionsURL = [](const std::string& encodedTerm) {
        // The term must arrive escaped: a bare ampersand in it would start another parameter.
        return VQServerHosts::secureAPIBaseURL() + "?method=getTextSearchSuggestions&term=" + encodedTerm;
    };
    hooks.fetch = [](const std::string& url, VQULegacyTextSearchHooks::FetchCompletion completion) -> std::function<void()> {
        auto operation = VQDGrabberOperation::initWithURL(url);
        // The operation keeps its completion block, so a strong pointer in there would make it
        // hold itself alive.
        std::weak_ptr<VQDGrabberOperation> weak = operation;
        operation->setCompletionBlock([weak, completion] {
            auto done = weak.lock();
            // A fetch found cancelled here never calls the completion, so a caller that cancels
            // must not wait for it.
            if (!done || done->isCancelled()) return;
            completion(static_cast<long>(done->responseStatus()), done->responseData());
        });
        VQDGrabberOperation::operationQueue()->addOperation(operation);
        // The returned function shares ownership of the operation, so it can still be called once
        // the fetch has finished.
        return [operation] { operation->cancel(); };
    };
    hooks.parseSuggestions = parseSuggestions;
    hooks.resultsPage = [](const std::string& searchTerm, const std::string& term) -> platform::ViewControllerPtr {
        auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(
            "text_search_results_page", platform::Dictionary{{"search_term", platform::Value(searchTerm)}});
        if (page) page->setAttachedValue(kTextSearchTermKey, platform::Value(term));
        // The results page titles itself with the term of its page data.
        if (auto cards = std::dynamic_pointer_cast<VQUPageViewController>(page)) cards->setPageData(term, kTextSearchTermKey);
        return page;
    };
    hooks.onlineVideoState = []() -> std::optional<long> {
        auto player = onlineVideoPlayer();
        // The optional keeps "no online video" apart from a player whose state is 0.
        return player ? std::optional<long>(static_cast<long>(player->state())) : std::nullopt;
    };
    hooks.pauseOnlineVideo = [] {
        if (auto player = onlineVideoPlayer()) player->pause({});
    };
    hooks.resumeOnlineVideo = [] { VQDPlayerCoordinator::sharedInstance()->resume({}); };
    VQULegacyTextSearchViewController::setHooks(std::move(hooks));
    VQDExternalLinkRoutes::setRoute("search_page", [](VQDExternalLinkRequest&) -> std::optional<std::string> {
        if (!VQULegacyTextSearchViewController::presentLegacyTextSearch(std::nullopt)) return std::nullopt;
        return std::string("opened the text search");
    });
}
