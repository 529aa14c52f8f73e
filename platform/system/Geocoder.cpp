#include "platform/system/Geocoder.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/URLSession.h"

#include "platform/foundation/PercentEncoding.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numbers>

namespace platform {

namespace {

struct GeocoderState {
    std::mutex mutex;
    std::optional<std::string> baseURL;
    std::optional<Geocoder::Answer> testAnswer;
    int geocodes = 0;
};

std::shared_ptr<GeocoderState> geocoderState() { return SharedInstance<GeocoderState>::get(); }

[[maybe_unused]] const bool kGeocoderResetRegistered = ResetRegistry::add(&Geocoder::resetForTesting);

Geocoder::Answer geocoderFailure(long code, std::string description) {
    return {std::nullopt, Error(Geocoder::kErrorDomain, code, std::move(description))};
}

std::optional<std::string> geocoderText(const Value& value) {
    if (!value.isString() || value.string().empty()) return std::nullopt;
    return value.string();
}

// The service writes numbers as text; a number is taken too.
std::optional<double> geocoderNumber(const Value& value) {
    if (value.isNumber()) return std::isfinite(value.doubleValue()) ? std::optional<double>(value.doubleValue()) : std::nullopt;
    if (!value.isString() || value.string().empty() || value.string().size() > 32) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(value.string().c_str(), &end);
    if (end != value.string().c_str() + value.string().size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::string geocoderLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Great-circle distance in metres.
double geocoderDistance(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadian = std::numbers::pi / 180;
    const double dLat = (lat2 - lat1) * kRadian, dLon = (lon2 - lon1) * kRadian;
    const double a =
        std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * kRadian) * std::cos(lat2 * kRadian) * std::pow(std::sin(dLon / 2), 2);
    return 2 * 6371000.0 * std::asin(std::min(1.0, std::sqrt(a)));
}

// The address parts both answers share.
void geocoderReadAddress(const Value& address, Placemark& place) {
    for (const char* key : {"city", "town", "village", "municipality"})
        if ((place.locality = geocoderText(address[key]))) break;
    place.administrativeArea = geocoderText(address["state"]);
    place.country = geocoderText(address["country"]);
    if (auto code = geocoderText(address["country_code"])) {
        std::transform(code->begin(), code->end(), code->begin(), [](unsigned char c) { return std::toupper(c); });
        place.isoCountryCode = std::move(code);
    }
}

// One place of a search answer; none without a usable position.
std::optional<Placemark> geocoderSearchPlace(const Value& entry) {
    if (!entry.isDictionary()) return std::nullopt;
    const auto lat = geocoderNumber(entry["lat"]), lon = geocoderNumber(entry["lon"]);
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
    Placemark place;
    place.location.latitude = *lat;
    place.location.longitude = *lon;
    place.name = geocoderText(entry["name"]);
    const Value& address = entry["address"];
    if (address.isDictionary()) {
        geocoderReadAddress(address, place);
        place.thoroughfare = geocoderText(address["road"]);
        place.subThoroughfare = geocoderText(address["house_number"]);
        place.postalCode = geocoderText(address["postcode"]);
    }
    place.region = PlacemarkRegion{*lat, *lon, place.location.horizontalAccuracy};
    // The box: south, north, west, east.
    const Value& box = entry["boundingbox"];
    if (box.isArray() && box.array().size() == 4) {
        const auto south = geocoderNumber(box.array()[0]), north = geocoderNumber(box.array()[1]);
        const auto west = geocoderNumber(box.array()[2]), east = geocoderNumber(box.array()[3]);
        if (south && north && west && east && *south <= *north && *west <= *east && std::fabs(*south) <= 90 &&
            std::fabs(*north) <= 90 && std::fabs(*west) <= 180 && std::fabs(*east) <= 180) {
            place.region =
                PlacemarkRegion{(*south + *north) / 2, (*west + *east) / 2, geocoderDistance(*south, *west, *north, *east) / 2};
        }
    }
    return place;
}

bool geocoderIsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// What a request starts from, read under the lock: the test's answer and the service.
struct GeocoderAsk {
    std::optional<Geocoder::Answer> fixed;
    std::optional<std::string> base;
};

GeocoderAsk geocoderAsk() {
    auto s = geocoderState();
    std::lock_guard lock(s->mutex);
    ++s->geocodes;
    return {s->testAnswer, s->baseURL};
}

// Asks the service at the URL, bounded in size and time; the answer's body goes through read.
std::shared_ptr<URLSessionDataTask> geocoderFetch(const std::string& url, Geocoder::Answer (*read)(const Data&),
                                                  std::function<void(Geocoder::Answer)> deliver) {
    URLRequest request(url);
    request.setTimeoutInterval(Geocoder::kTimeout);
    request.setMaximumDuration(Geocoder::kTimeout);
    request.setMaximumResponseLength(Geocoder::kMaximumAnswerLength);
    auto task = URLSession::sharedSession()->dataTaskWithRequest(std::move(request), [read, deliver = std::move(deliver)](
                                                                                         const std::optional<Data>& data,
                                                                                         const std::optional<URLResponse>&
                                                                                             response,
                                                                                         const std::optional<Error>& error) {
        if (error)
            return deliver({std::nullopt, Error(Geocoder::kErrorDomain, Geocoder::kErrorNetwork, error->localizedDescription())});
        if (!response || response->statusCode != 200 || !data)
            return deliver(geocoderFailure(Geocoder::kErrorNetwork, "The geocoding service failed"));
        deliver(read(*data));
    });
    task->resume();
    return task;
}

} // namespace

std::string Placemark::postalAddress() const {
    std::vector<std::string> lines;
    auto join = [](const std::optional<std::string>& first, const std::optional<std::string>& second) {
        if (first && second) return *first + " " + *second;
        return first ? *first : second.value_or("");
    };
    for (std::string line : {join(subThoroughfare, thoroughfare), join(postalCode, locality), country.value_or("")})
        if (!line.empty()) lines.push_back(std::move(line));
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

bool Geocoder::mayReceiveUserText(const std::string& baseURL) {
    const std::string text = geocoderLowercased(baseURL);
    const bool secure = text.rfind("https://", 0) == 0;
    if (!secure && text.rfind("http://", 0) != 0) return false;
    const std::string rest = text.substr(secure ? 8 : 7);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    if (secure) return true;
    std::string host = authority;
    if (host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else if (auto colon = host.rfind(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    return geocoderIsLoopbackHost(host);
}

void Geocoder::setBaseURL(std::optional<std::string> url) {
    if (url) {
        while (!url->empty() && url->back() == '/') url->pop_back();
        if (url->empty()) url.reset();
    }
    auto s = geocoderState();
    std::lock_guard lock(s->mutex);
    s->baseURL = std::move(url);
}

std::optional<std::string> Geocoder::baseURL() {
    auto s = geocoderState();
    std::lock_guard lock(s->mutex);
    return s->baseURL;
}

void Geocoder::setAnswerForTesting(std::optional<Answer> answer) {
    auto s = geocoderState();
    std::lock_guard lock(s->mutex);
    s->testAnswer = std::move(answer);
}

int Geocoder::geocodeCount() {
    auto s = geocoderState();
    std::lock_guard lock(s->mutex);
    return s->geocodes;
}

void Geocoder::resetForTesting() {
    auto s = geocoderState();
    std::lock_guard lock(s->mutex);
    s->baseURL.reset();
    s->testAnswer.reset();
    s->geocodes = 0;
}

Geocoder::Answer Geocoder::answerFromData(const Data& body) {
    auto json = JSONSerialization::JSONObjectWithData(body);
    if (!json || !json->isDictionary()) return geocoderFailure(kErrorNetwork, "The geocoding answer could not be read");
    const Value& root = *json;
    // The service's way of saying that no place lies there.
    if (root.contains("error"))
        return {std::vector<Placemark>{}, Error(kErrorDomain, kErrorGeocodeFoundNoResult, "No place found")};
    const Value& address = root["address"];
    if (!address.isDictionary()) return geocoderFailure(kErrorNetwork, "The geocoding answer names no address");
    Placemark place;
    place.location.latitude = root["lat"].doubleValue();
    place.location.longitude = root["lon"].doubleValue();
    place.name = geocoderText(root["name"]);
    geocoderReadAddress(address, place);
    return {std::vector<Placemark>{std::move(place)}, std::nullopt};
}

Geocoder::Answer Geocoder::searchAnswerFromData(const Data& body) {
    auto json = JSONSerialization::JSONObjectWithData(body);
    if (!json || !json->isArray()) return geocoderFailure(kErrorNetwork, "The geocoding answer could not be read");
    std::vector<Placemark> places;
    for (const auto& entry : json->array()) {
        if (places.size() == kMaximumPlacemarks) break;
        if (auto place = geocoderSearchPlace(entry)) places.push_back(std::move(*place));
    }
    if (places.empty()) return {std::move(places), Error(kErrorDomain, kErrorGeocodeFoundNoResult, "No place found")};
    return {std::move(places), std::nullopt};
}

struct Geocoder::Running {
    std::shared_ptr<URLSessionDataTask> task;
    bool cancelled = false; // main thread
};

void Geocoder::cancelGeocode() {
    sequence_.checkCalledOnValidSequence();
    if (!running_) return;
    running_->cancelled = true;
    if (running_->task) running_->task->cancel();
    running_.reset();
}

void Geocoder::geocodeAddressString(const std::string& address, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    cancelGeocode();
    auto [fixed, base] = geocoderAsk();
    auto running = std::make_shared<Running>();
    running_ = running;
    std::weak_ptr<Geocoder> weak = weak_from_this();
    auto deliver = [weak, running, completion = std::move(completion)](Answer answer) {
        DispatchQueue::main()->async([weak, running, completion, answer = std::move(answer)] {
            if (running->cancelled) return;
            if (auto geocoder = weak.lock(); geocoder && geocoder->running_ == running) geocoder->running_.reset();
            if (completion) completion(answer.placemarks, answer.error);
        });
    };
    if (fixed) return deliver(std::move(*fixed));
    if (!base) return deliver(geocoderFailure(kErrorNetwork, "No geocoding service"));
    if (!mayReceiveUserText(*base)) return deliver(geocoderFailure(kErrorNetwork, "The geocoding service is not secure"));
    if (address.empty() || address.size() > kMaximumSearchLength)
        return deliver({std::vector<Placemark>{}, Error(kErrorDomain, kErrorGeocodeFoundNoResult, "No place found")});

    running->task = geocoderFetch(*base + "/search?format=jsonv2&addressdetails=1&limit=" + std::to_string(kMaximumPlacemarks) +
                                      "&q=" + percentEncodeUnreserved(address),
                                  &searchAnswerFromData, deliver);
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto [fixed, base] = geocoderAsk();
    auto deliver = [self = shared_from_this(), completion = std::move(completion)](Answer answer) {
        DispatchQueue::main()->async([self, completion, answer = std::move(answer)] {
            if (completion) completion(answer.placemarks, answer.error);
        });
    };
    if (fixed) return deliver(std::move(*fixed));
    if (!base) return deliver(geocoderFailure(kErrorNetwork, "No geocoding service"));
    char query[128];
    std::snprintf(query, sizeof query, "/reverse?format=jsonv2&lat=%.6f&lon=%.6f", location.latitude, location.longitude);
    (void)geocoderFetch(*base + query, &answerFromData, deliver);
}

} // namespace platform
