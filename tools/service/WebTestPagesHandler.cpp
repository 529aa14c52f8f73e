/*
 * Serves the browser's test pages: handle takes what follows "/web/" in the path, lets only a GET
 * whose name passes isPageName reach the fixtures, and answers 404 for the rest, a missing page
 * included.
 */
#include "tools/service/WebTestPagesHandler.h"

namespace service {

namespace {

constexpr std::string_view kWebPagesPrefix = "/web/";

} // namespace

bool WebTestPagesHandler::isPageName(const std::string& name) {
    constexpr std::string_view suffix = ".html";
    // The length test comes first so that the subtraction cannot wrap; ".html" alone fails it.
    // "a-1.html" passes, while "../a.html" fails below at its first dot.
    if (name.size() <= suffix.size() || name.size() > 64 || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = 0; i < name.size() - suffix.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return true;
}

bool WebTestPagesHandler::handles(const ServiceRequest& request) const { return request.path.rfind(kWebPagesPrefix, 0) == 0; }

void WebTestPagesHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    // Relies on handles having matched the prefix: substr throws on a path shorter than it.
    const std::string name = request.path.substr(kWebPagesPrefix.size());
    if (request.method != "GET" || !isPageName(name)) {
        exchange.respond(404, "text/plain", asBytes("no such page"));
        return;
    }
    auto page = fixtures_.file("web/" + name);
    if (!page) {
        exchange.respond(404, "text/plain", asBytes("no such page"));
        return;
    }
    const auto host = request.headers.get("Host").value_or("127.0.0.1");
    exchange.respond(200, "text/html; charset=utf-8", asBytes(ResultFixtures::withServiceHost(*page, host)));
}

} // namespace service
