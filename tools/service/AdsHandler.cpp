#include "tools/service/AdsHandler.h"

#include "tools/service/ServiceRouter.h"

#include <cctype>
#include <fstream>

namespace service {

namespace {

constexpr const char* kAdsEmptyPackage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane></corvane>\n";

bool isAdsAPIMethod(const ServiceRequest& request, const char* method) {
    return (request.path == "/v2/" || request.path == "/v2") && request.parameter("method") == method;
}

} // namespace

bool AdsHandler::isFixtureName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool AdsHandler::handles(const ServiceRequest& request) const {
    if (request.method != "GET") return false;
    return isAdsAPIMethod(request, "getAdvertisements") || isAdsAPIMethod(request, "logAdvertisement") ||
           request.path.starts_with("/pixel/") || request.path.starts_with("/ads/house/");
}

void AdsHandler::record(const std::string& line) {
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
        const auto query = request.target.find('?');
        record("log " + (query == std::string::npos ? std::string() : request.target.substr(query + 1)));
        exchange.respond(200, kXmlContentType, asBytes("<corvane/>"));
        return;
    }
    if (request.path.starts_with("/pixel/")) {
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
    const std::string zone = request.parameter("zone").value_or("");
    auto document = isFixtureName(zone) ? fixtures_.file("ads/" + zone + ".xml")
                                        : platform::Result<std::string>(platform::Error{"service", 404, "no zone", {}});
    exchange.respond(200, kXmlContentType,
                     asBytes(document ? ResultFixtures::withServiceHost(*document, host) : std::string(kAdsEmptyPackage)));
}

} // namespace service
