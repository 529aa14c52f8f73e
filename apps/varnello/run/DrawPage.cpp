#include "apps/varnello/run/DrawPage.h"

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/pages/VQUNonUIPageViewController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCollectionCardController.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFPageMap.h"
#include "Classes/cards/VQFPageMapEntry.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/itempages/VQUArtistAlbumReviewPageViewController.h"
#include "Classes/itempages/VQUItemPageViewController.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/pages/VQUSearchTextPageViewController.h"
#include "apps/varnello/run/HeadlessDrawing.h"
#include "apps/varnello/run/PlaylistPage.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/NavigationController.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One line per card of the page's last XML: shown cards with their table rows. Answers how many
// cards show a row.
std::size_t describeCards(const VQUPageViewController& page, std::ostream& out) {
    const auto& controller = *page.pageController();
    const auto& model = controller.pageContentDataSource();
    if (!model) {
        out << "No page XML applied\n";
        return 0;
    }
    std::size_t shownCards = 0;
    const auto table = controller.cardTableView();
    const auto specifiers = model->cardSpecifiers();
    out << "Cards: " << specifiers.size() << '\n';
    for (const auto& specifier : specifiers) {
        const auto& content = specifier->contentDataSource;
        out << "  " << specifier->cardTypeString.value_or("?") << " \"" << (content ? content->cardName().value_or("") : "")
            << "\": ";
        std::shared_ptr<VQUCardController> card;
        for (const auto& candidate : controller.cardControllers())
            if (candidate->contentDataSource() == content) card = candidate;
        if (!card || !table || !card->cardIdentifier()) {
            out << "not shown\n";
            continue;
        }
        const long section = card->cardIdentifier()->cardIndex();
        const long rows = table->tableView()->numberOfRowsInSection(section);
        if (rows > 0) ++shownCards;
        out << "shown, " << rows << " rows" << (table->isCardVisible(card->cardIdentifier()) ? ", on screen" : "") << '\n';
    }
    return shownCards;
}

// Every image asked for has reached its view (or failed): the tables alone miss a request still
// in the cache lookup and an answer on its way to the main queue.
bool imagesIdle() { return VQFImageManager::instance()->unansweredRequestCount() == 0; }

// What a page in the map cannot show without, in words, when its parameters lack it: the pages a
// voice answer hands its document to, and a biography or review without its artist or album.
std::optional<std::string> missingContent(const std::string& name, VQFPageType type, const platform::Dictionary& parameters) {
    const auto has = [&parameters](const char* key) { return parameters.find(key) != parameters.end(); };
    switch (type) {
    case VQFPageTypeCommands:
        if (has("document")) return std::nullopt;
        return "has no screen of its own: it runs the voice commands of an answer's page document over the screen below, "
               "and takes document=FILE";
    case VQFPageTypeQuillonetResults:
        if (has("document")) return std::nullopt;
        return "shows the cards of a voice answer and is never fetched: it takes document=FILE (the answer's page document)";
    case VQFPageTypeBiographyOrReview:
        if (has("artist_id") || has("album_id")) return std::nullopt;
        return name == "album_review_page" ? "shows one album's review: it takes album_id=ID"
                                           : "shows one artist's biography: it takes artist_id=ID";
    default: return std::nullopt;
    }
}

// A page document is read from a regular file only (a pipe would hold the run until a writer
// came, a device may be endless) and held to what a fetched answer may take.
platform::Result<std::string> readDocument(const std::string& path) {
    const auto failed = [](std::string why) { return platform::Error("VarnelloErrorDomain", 2, std::move(why)); };
    constexpr std::uint64_t limit = platform::URLRequest::kDefaultMaximumResponseLength;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed("cannot be read");
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string text;
    bool readFailed = false;
    if (regular) {
        text.resize(limit + 1);
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                readFailed = n < 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    if (!regular) return failed("is not a regular file");
    if (readFailed) return failed("cannot be read");
    if (text.size() > limit) return failed("is larger than the " + std::to_string(limit >> 20) + " MiB a page's answer may take");
    return text;
}

} // namespace

int runDrawPage(const VQFPageReport::Options& options, std::ostream& out, std::ostream& err) {
    if (options.pageName.empty()) {
        err << "varnello page: name the page to draw (varnello page lists the names)\n";
        return VQFPageReport::UnknownPage;
    }
    platform::Dictionary parameters;
    for (const std::string& pair : options.parameters) {
        const auto equals = pair.find('=');
        if (equals == std::string::npos || equals == 0) {
            err << "varnello page: parameters are KEY=VALUE, not \"" << pair << "\"\n";
            return VQFPageReport::Failed;
        }
        parameters[pair.substr(0, equals)] = platform::Value(pair.substr(equals + 1));
    }
    HeadlessDrawing drawing;
    if (auto launched = drawing.launch(); !launched) {
        err << "varnello page: " << launched.error().description << '\n';
        return VQFPageReport::Failed;
    }
    // The launch's own screens (a data migration of a first run) finish first: the application
    // must not stop under them.
    auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
    (void)drawing.runUntil([&navigation] { return !navigation || !navigation->presentedViewController(); },
                           options.timeoutSeconds);
    auto manager = VQUPageManager::sharedPageManager();
    if (!manager->pageRequestFromPageMapWithPageName(options.pageName, parameters)) {
        // An item's page is in the map but cannot open without its item.
        const auto map = manager->pageMap();
        const auto entry = map ? map->entryWithPageName(options.pageName) : nullptr;
        if (const auto item = entry ? VQUPageManager::itemParameterOfPageType(entry->pageType()) : std::nullopt) {
            err << "varnello page: the page \"" << options.pageName << "\" shows one item: it takes " << *item << "=ID\n";
            return VQFPageReport::Failed;
        }
        err << "varnello page: no page named \"" << options.pageName << "\" in the page map\n";
        return VQFPageReport::UnknownPage;
    }
    if (const auto map = manager->pageMap())
        if (const auto entry = map->entryWithPageName(options.pageName))
            if (auto missing = missingContent(options.pageName, entry->pageType(), parameters)) {
                err << "varnello page: the page \"" << options.pageName << "\" " << *missing << '\n';
                return VQFPageReport::Failed;
            }
    std::shared_ptr<platform::ViewController> shown;
    if (options.pageName == "home" && navigation && !navigation->viewControllers().empty() && parameters.empty())
        shown = navigation->viewControllers().front();
    else
        shown = manager->pageViewControllerFromPageMapWithPageName(options.pageName, parameters);
    auto page = std::dynamic_pointer_cast<VQUPageViewController>(shown);
    if (!page) {
        err << "varnello page: this build has no page kind for \"" << options.pageName << "\"\n";
        return VQFPageReport::UnknownPage;
    }
    // A typed search's term also goes to the page as its data, as the search screen hands it
    // over: the results page is titled with it.
    if (auto term = parameters.find("search_term"); term != parameters.end() && term->second.isString())
        page->setPageData(term->second.string(), VQUSearchTextPageViewController::textSearchTermKey());
    // The "document" parameter names a file that stands for the page's answer, as a voice answer
    // hands its page over. A page without a screen parses its document (else an empty one) while
    // the screen below stays, which its commands act on.
    std::optional<std::string> document;
    if (auto file = parameters.find("document"); file != parameters.end() && file->second.isString()) {
        const std::string path = file->second.string();
        auto text = readDocument(path);
        if (!text) {
            err << "varnello page: the document \"" << path << "\" " << text.error().description << '\n';
            return VQFPageReport::Failed;
        }
        document.emplace(std::move(text).value());
    }
    const auto runUntil = [&drawing, &options](const std::function<bool()>& ready) {
        return drawing.runUntil(ready, options.timeoutSeconds);
    };
    if (auto refused = PlaylistPage::handOverLibraryPlaylist(*page, parameters, runUntil, err)) return *refused;
    auto nonUI = std::dynamic_pointer_cast<VQUNonUIPageViewController>(page);
    if (document) page->setOverrideFetchedXMLWith(*document);
    if (nonUI) {
        if (!document) nonUI->setOverrideFetchedXMLWith("<!-- -->");
        nonUI->parseXMLData();
    } else if (navigation && shown != navigation->viewControllers().front()) {
        navigation->pushViewController(shown, false);
    }

    // Complete: the launch's screens over the page are gone, and the page has its last XML, its
    // table batches, its cards' requests and its images.
    const bool complete = drawing.runUntil(
        [&page, &navigation, &nonUI] {
            const bool ready = nonUI ? page->pageUpdateState() == 2 : page->isViewLoaded();
            return (!navigation || !navigation->presentedViewController()) && ready && !page->isBusy() && imagesIdle();
        },
        options.timeoutSeconds);
    HeadlessDrawing::Output output;
    output.png = options.png;
    output.text = false;
    int code = VQFPageReport::Success;
    if (!complete) {
        std::string waiting;
        if (navigation && navigation->presentedViewController()) waiting += " a screen over the page,";
        if (page->isBusy()) waiting += " the page,";
        if (!imagesIdle()) {
            auto images = VQFImageManager::instance();
            waiting += " images: " + std::to_string(images->unansweredRequestCount()) + " unanswered, " +
                       std::to_string(images->activeTaskCount()) + " loading, " + std::to_string(images->pendingURLs().size()) +
                       " queued,";
            for (const auto& url : images->pendingURLs()) err << "  queued image " << url << "\n";
        }
        if (!waiting.empty()) waiting.back() = ')';
        err << "varnello page: \"" << options.pageName << "\" was not complete within " << options.timeoutSeconds << " s"
            << (waiting.empty() ? "" : " (waiting for" + waiting) << '\n';
        code = VQFPageReport::Failed;
    }
    auto generic = std::dynamic_pointer_cast<VQUGenericPageViewController>(page);
    auto itemPage = std::dynamic_pointer_cast<VQUItemPageViewController>(page);
    auto reviewPage = std::dynamic_pointer_cast<VQUArtistAlbumReviewPageViewController>(page);
    if ((generic && generic->didShowNetworkError()) || (itemPage && itemPage->didShowNetworkError()) ||
        (reviewPage && reviewPage->didShowNetworkError())) {
        err << "varnello page: the page could not be fetched";
        std::string missing;
        for (const std::string& value : manager->missingAddressParameters(options.pageName, parameters))
            missing += (missing.empty() ? "" : " ") + value + "=VALUE";
        if (!missing.empty()) err << ": its address takes " << missing;
        err << '\n';
        code = VQFPageReport::Failed;
    }
    if (auto drawn = drawing.draw(output, out); !drawn) {
        err << "varnello page: " << drawn.error().description << '\n';
        return VQFPageReport::Failed;
    }
    out << "Page \"" << options.pageName << "\" (" << page->className() << ", " << page->pageUpdateState()
        << " page XMLs applied) drawn to " << output.png->string() << "\n";
    // A page is there to show cards, a biography or review page its web page: one that shows
    // neither did not do its work.
    std::size_t shownContent = 0;
    if (nonUI) {
        if (nonUI->parsingFailed()) {
            err << "varnello page: the document of \"" << options.pageName << "\" is not a page document\n";
            return VQFPageReport::Failed;
        }
        out << "No screen of its own: its document's commands ran over the screen below\n";
    } else if (reviewPage) {
        shownContent = reviewPage->miniBrowser() ? 1 : 0;
        out << (shownContent ? "Web page: shown\n" : "Web page: not shown\n");
    } else {
        shownContent = describeCards(*page, out);
    }
    if (code == VQFPageReport::Success)
        if (auto empty = PlaylistPage::outcome(*page, err)) return *empty;
    if (shownContent == 0 && !nonUI && code == VQFPageReport::Success) {
        err << "varnello page: \"" << options.pageName << "\" shows no card";
        if (options.pageName == VQUPlaylistCollectionCardController::kDetailPageName)
            err << ": it shows the playlist a tap on the playlists page opens (music_source_id=library playlist_id=NAME), "
                   "or a streaming playlist (music_source_id=spotify playlist_id=URI)";
        err << '\n';
        code = VQFPageReport::Failed;
    }
    return code;
}
