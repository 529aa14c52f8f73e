/*
 * Answers ad requests from fixture files and keeps a list of what clients logged, loaded or asked
 * the kit for. handle() tries its routes in turn and treats whatever is left as
 * "getAdvertisements", so it relies on handles() having admitted the request first. A name taken
 * from a request must pass isFixtureName() before it becomes part of a fixture path. Records may
 * arrive from several threads and share one mutex, while fixtures are read outside it.
 */
#include "tools/service/AdsHandler.h"

#include "tools/service/ServiceRouter.h"

#include <cctype>
#include <fstream>

namespace service {

namespace {

// Sent with status 200 when no file matches the zone, so the client reads a package without ads
// instead of an HTTP error.
constexpr const char* kAdsEmptyPackage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane></corvane>\n";

bool isAdsAPIMethod(const ServiceRequest& request, const char* method) {
    return (request.path == "/v2/" || request.path == "/v2") && request.parameter("method") == method;
}

} // namespace

bool AdsHandler::isFixtureName(const std::string& name) {
    // A name of 64 characters passes and one of 65 does not. Refusing the empty name keeps paths
    // such as "ads/.xml" from being looked up.
    if (name.empty() || name.size() > 64) return false;
    // The loop variable is unsigned because std::isalnum is undefined for negative values. Dots
    // and slashes are refused, so "../x" fails at its first character and a name cannot leave its
    // fixture directory.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool AdsHandler::handles(const ServiceRequest& request) const {
    if (request.method != "GET") return false;
    return isAdsAPIMethod(request, "getAdvertisements") || isAdsAPIMethod(request, "logAdvertisement") ||
           request.path.starts_with("/pixel/") || request.path.starts_with("/ads/house/") || request.path == "/ads/serve";
}

void AdsHandler::record(const std::string& line) {
    // One lock covers both the list and the file, so the two keep the same order. The file is
    // opened in append mode for each line and closed on return; if it cannot be opened, the line
    // still stays in memory.
    std::lock_guard lock(mutex_);
    records_.push_back(line);
    if (options_.recordFile) {
        std::ofstream out(*options_.recordFile, std::ios::app);
        out << line << '\n';
    }
}

std::vector<std::string> AdsHandler::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void AdsHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    const std::string host = request.headers.get("Host").value_or("127.0.0.1");
    if (isAdsAPIMethod(request, "logAdvertisement")) {
        // The text after the first "?" is recorded whole, so "/v2/?method=logAdvertisement&id=7"
        // gives "log method=logAdvertisement&id=7".
        const auto query = request.target.find('?');
        record("log " + (query == std::string::npos ? std::string() : request.target.substr(query + 1)));
        exchange.respond(200, kXmlContentType, asBytes("<corvane/>"));
        return;
    }
    if (request.path.starts_with("/pixel/")) {
        // 7 is the length of "/pixel/": "/pixel/seen" is recorded as "pixel seen".
        record("pixel " + request.path.substr(7));
        exchange.respond(200, "image/gif", asBytes("GIF89a"));
        return;
    }
    if (request.path.starts_with("/ads/house/")) {
        const std::string name = request.path.substr(11);
        auto page = isFixtureName(name) ? fixtures_.file("ads/house/" + name + ".html")
                                        : platform::Result<std::string>(platform::Error{"service", 404, "no page", {}});
        if (!page) {
            exchange.respond(404, "text/html", asBytes("<html><body>No such ad</body></html>"));
            return;
        }
        exchange.respond(200, "text/html; charset=utf-8", asBytes(ResultFixtures::withServiceHost(*page, host)));
        return;
    }
    if (request.path == "/ads/serve") {
        serve(exchange, host);
        return;
    }
    const std::string zone = request.parameter("zone").value_or("");
    const std::string number = request.parameter("ad_number").value_or("");
    // Gives a failed lookup the same result type as fixtures_.file(), so a refused name and a
    // missing file take the same path below.
    auto noZone = [] { return platform::Result<std::string>(platform::Error{"service", 404, "no zone", {}}); };
    // A zone may give one ad of a page its own package.
    auto document =
        isFixtureName(zone) && isFixtureName(number) ? fixtures_.file("ads/" + zone + "-" + number + ".xml") : noZone();
    // Zone "home" with number "2" tries "ads/home-2.xml" and then "ads/home.xml". A missing or
    // refused number goes straight to the second.
    if (!document) document = isFixtureName(zone) ? fixtures_.file("ads/" + zone + ".xml") : noZone();
    exchange.respond(200, kXmlContentType,
                     asBytes(document ? ResultFixtures::withServiceHost(*document, host) : std::string(kAdsEmptyPackage)));
}

void AdsHandler::serve(ServiceExchange& exchange, const std::string& host) {
    const ServiceRequest& request = exchange.request();
    const auto query = request.target.find('?');
    // Recorded before the unit is looked at, so loads that end in an error or without an ad are
    // listed too.
    record("serve " + (query == std::string::npos ? std::string() : request.target.substr(query + 1)));
    const std::string unit = request.parameter("unit").value_or("");
    if (unit == "error") {
        exchange.respond(500, "text/plain", asBytes(std::string("ad server error")));
        return;
    }
    // The first file found decides the answer, so a unit with both ".html" and ".json" is served
    // as markup.
    if (isFixtureName(unit)) {
        if (auto markup = fixtures_.file("ads/serve/" + unit + ".html")) {
            exchange.respond(200, "text/html; charset=utf-8", asBytes(ResultFixtures::withServiceHost(*markup, host)));
            return;
        }
        if (auto event = fixtures_.file("ads/serve/" + unit + ".json")) {
            exchange.respond(200, "application/json", asBytes(ResultFixtures::withServiceHost(*event, host)));
            return;
        }
        if (auto image = fixtures_.file("ads/serve/" + unit + ".png")) {
            // The image goes out as stored, because replacing text inside binary data could
            // corrupt it.
            exchange.respond(200, "image/png", asBytes(*image));
            return;
        }
    }
    // Any other unit has no ad to give.
    exchange.respond(204, "text/plain", {});
}

} // namespace service
