#include "platform/system/Geocoder.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/URLSession.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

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

} // namespace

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
    for (const char* key : {"city", "town", "village", "municipality"})
        if ((place.locality = geocoderText(address[key]))) break;
    place.administrativeArea = geocoderText(address["state"]);
    place.country = geocoderText(address["country"]);
    if (auto code = geocoderText(address["country_code"])) {
        std::transform(code->begin(), code->end(), code->begin(), [](unsigned char c) { return std::toupper(c); });
        place.isoCountryCode = std::move(code);
    }
    return {std::vector<Placemark>{std::move(place)}, std::nullopt};
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    std::optional<Answer> fixed;
    std::optional<std::string> base;
    {
        auto s = geocoderState();
        std::lock_guard lock(s->mutex);
        ++s->geocodes;
        fixed = s->testAnswer;
        base = s->baseURL;
    }
    auto deliver = [self = shared_from_this(), completion = std::move(completion)](Answer answer) {
        DispatchQueue::main()->async([self, completion, answer = std::move(answer)] {
            if (completion) completion(answer.placemarks, answer.error);
        });
    };
    if (fixed) return deliver(std::move(*fixed));
    if (!base) return deliver(geocoderFailure(kErrorNetwork, "No geocoding service"));

    char query[128];
    std::snprintf(query, sizeof query, "/reverse?format=jsonv2&lat=%.6f&lon=%.6f", location.latitude, location.longitude);
    URLRequest request(*base + query);
    request.setTimeoutInterval(kTimeout);
    request.setMaximumDuration(kTimeout);
    request.setMaximumResponseLength(kMaximumAnswerLength);
    auto task = URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request), [deliver](const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                      const std::optional<Error>& error) {
            if (error) return deliver({std::nullopt, Error(kErrorDomain, kErrorNetwork, error->localizedDescription())});
            if (!response || response->statusCode != 200 || !data)
                return deliver(geocoderFailure(kErrorNetwork, "The geocoding service failed"));
            deliver(answerFromData(*data));
        });
    task->resume();
}

} // namespace platform
