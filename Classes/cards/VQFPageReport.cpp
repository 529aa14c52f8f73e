/*
 * Prints a text report on one page of the page map, or lists the page names when none is given. A
 * run checks the parameters, finds the entry, has the page manager build a request, loads the XML
 * from the template file or the network, parses it and describes the resulting model. Results go
 * to one stream and failures to the other. Fetching and parsing finish on a dispatch queue, while
 * the calling thread waits on a future for each.
 */
#include "Classes/cards/VQFPageReport.h"

#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "Classes/cards/VQUPageManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <algorithm>
#include <future>
#include <ostream>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

// A missing value prints as a bare none, so it can be told from the text "none", which appears in
// quotes, and from an empty string, which appears as an empty pair of quotes.
std::string quoted(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : std::string("none"); }

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Sorts its own copy, so the output does not depend on the order of the keys: "b" and "a" give "a,
// b".
std::string joined(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out.empty() ? "none" : out;
}

struct Fetched {
    long status = 0;
    platform::Data body;
    std::optional<platform::Error> error;
};

// Blocks until the handler delivers an answer. The handler runs on a separate queue; on the
// waiting thread it could never fulfil the promise.
Fetched fetch(const std::string& url, double timeout) {
    auto queue = platform::DispatchQueue::create("com.varnello.page_report");
    // A promise cannot be copied, so the handler holds it through a shared pointer.
    auto done = std::make_shared<std::promise<Fetched>>();
    platform::URLRequest request(url);
    request.setTimeoutInterval(timeout);
    auto connection = platform::URLConnection::sendAsynchronousRequest(
        request, queue,
        [done](const platform::URLResponse& response, const platform::Data& body, const std::optional<platform::Error>& error) {
            done->set_value({response.statusCode, body, error});
        });
    // Returns before the wait, since without a connection no answer is expected.
    if (!connection) return {0, {}, platform::Error("NSURLErrorDomain", -1000, "bad URL " + url)};
    return done->get_future().get();
}

} // namespace

std::string VQFPageReport::secureAPIBaseURL() { return VQServerHosts::secureAPIBaseURL(); }

// Works on whatever the page holds, so it can also describe a page whose parse failed; a missing
// page element gets a line of its own.
std::string VQFPageReport::describeModel(const VQFPageContentDataSource& page) {
    std::ostringstream out;
    if (auto attributes = page.pageAttributes()) {
        out << "Page: type " << attributes->pageType() << ", title " << quoted(attributes->pageTitle()) << ", layout "
            << quoted(attributes->pageLayoutId()) << '\n';
    } else {
        out << "Page: no page element\n";
    }
    const auto cards = page.cardSpecifiers();
    out << "Cards: " << cards.size() << '\n';
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto& c = *cards[i]->contentDataSource;
        out << "  " << i + 1 << ". " << c.cardTypeString().value_or("?") << " (" << c.cardType() << ") name "
            << quoted(c.cardName()) << ", title " << quoted(c.title()) << ", variant " << c.cardTypeVariant() << ", local "
            << joined(c.localObjectsKeys());
        // Sponsor and ad appear only on cards that have them, unlike the fields above, which are
        // printed for each card.
        if (c.sponsor()) out << ", sponsor " << quoted(c.sponsor()->text());
        if (c.cardAd()) out << ", ad " << quoted(c.cardAd()->adId());
        out << '\n';
    }
    out << "Page-level: " << joined(page.sharedObjectKeys()) << '\n';
    return out.str();
}

namespace {

std::pair<std::shared_ptr<VQFPageContentDataSource>, std::optional<platform::Error>> parsePageDocument(platform::Data document) {
    auto page = VQFPageContentDataSource::initWithXMLData(std::move(document));
    auto queue = platform::DispatchQueue::create("com.varnello.page_report");
    // May live on the stack and be captured by reference because the function does not return
    // before get() has the result. The handler must run exactly once: a second set_value throws,
    // and no call at all would leave the caller waiting.
    std::promise<std::optional<platform::Error>> parsed;
    page->parsePageWithCompletionHandler(
        [&parsed](bool ok, const std::optional<platform::Error>& error) {
            // Success discards any error passed along, and failure without one gets a generic
            // error, so an empty optional reliably means the page parsed.
            parsed.set_value(ok ? std::nullopt
                                : std::optional(error.value_or(platform::Error("VQFPageReport", 1, "parse failed"))));
        },
        queue);
    // The page is returned even on failure, which lets the caller report what was read.
    return {page, parsed.get_future().get()};
}

} // namespace

int VQFPageReport::run(const Options& options, std::ostream& out, std::ostream& err) {
    platform::Dictionary parameters;
    for (const std::string& pair : options.parameters) {
        // Splits at the first "=" only: "q=a=b" gives key "q" and value "a=b". "q=" is accepted
        // with an empty value, while "=a" and "q" are refused.
        const auto equals = pair.find('=');
        if (equals == std::string::npos || equals == 0) {
            err << "varnello page: parameters are KEY=VALUE, not \"" << pair << "\"\n";
            return Failed;
        }
        parameters[pair.substr(0, equals)] = platform::Value(pair.substr(equals + 1));
    }
    auto manager = VQUPageManager::sharedPageManager();
    auto map = manager->pageMap();
    if (!map) {
        err << "varnello page: the page map cannot be installed\n";
        return Failed;
    }
    if (options.pageName.empty()) {
        // Without a name, the names to give it.
        for (const auto& listed : map->allEntries())
            if (listed->pageName() && listed->pageType() != 0) out << *listed->pageName() << '\n';
        return 0;
    }
    auto entry = map->entryWithPageName(options.pageName);
    // A page of type 0 counts as unknown, in line with the listing above, which leaves it out.
    if (!entry || entry->pageType() == 0) {
        err << "varnello page: no page \"" << options.pageName << "\" in the page map\n";
        return UnknownPage;
    }
    out << "Entry: " << options.pageName << ", page type " << entry->pageType() << ", update template "
        << quoted(entry->pageUpdateURLTemplate()) << ", server update " << yesNo(entry->shouldDoServerUpdate()) << ", banner ad "
        << yesNo(entry->showBannerAd()) << '\n';
    auto request = manager->pageRequestFromPageMapWithPageName(options.pageName, parameters);
    if (!request) {
        err << "varnello page: the page needs its identifier parameter\n";
        return Failed;
    }
    if (options.verbose) out << "Controller: " << request->controllerClassName << ' ' << request->initializer << '\n';
    out << "Template: " << request->templatePath << '\n';
    out << "Fetch query: " << quoted(request->fetchURL) << '\n';

    platform::Data document;
    if (options.fetch) {
        if (!request->fetchURL) {
            err << "varnello page: the page fetches nothing\n";
            return Failed;
        }
        // The request's fetchURL holds only the query part; the base comes from the options or,
        // failing that, from the server hosts.
        const std::string url = options.apiBaseURL.value_or(secureAPIBaseURL()) + "?" + *request->fetchURL;
        out << "Fetched: " << url << '\n';
        Fetched answer = fetch(url, options.timeoutSeconds);
        // Only status 200 counts as success, so even a 204 ends the run. The error is checked
        // first because a fetch that never connected has status 0.
        if (answer.error || answer.status != 200) {
            err << "varnello page: the fetch failed: "
                << (answer.error ? answer.error->localizedDescription() : "HTTP status " + std::to_string(answer.status)) << '\n';
            return Failed;
        }
        document = std::move(answer.body);
    } else {
        auto file = platform::FileManager::contentsOfFile(request->templatePath);
        if (!file) {
            err << "varnello page: cannot read the template: " << file.error().localizedDescription() << '\n';
            return Failed;
        }
        document = std::move(*file);
    }

    auto [page, error] = parsePageDocument(std::move(document));
    // Reinstalling can only help a template read from disk, so a fetched document gets no second
    // try. If the new file cannot be read, the first page and its error stay in place.
    if (error && !options.fetch && manager->reinstallPageMap()) {
        // A cached template that does not parse is dropped and installed again.
        if (auto file = platform::FileManager::contentsOfFile(request->templatePath))
            std::tie(page, error) = parsePageDocument(std::move(*file));
    }
    // Comes before the error check so that a damaged page still shows the part that was parsed.
    out << describeModel(*page);
    if (error) {
        err << "varnello page: the page XML is damaged: " << error->localizedDescription() << '\n';
        return Failed;
    }
    return Success;
}
