#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"
#include "platform/system/LocationManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A place that a coordinate lies in, as a geocoding service names it.
struct Placemark {
    Location location;
    std::optional<std::string> name;
    std::optional<std::string> locality;           // the town or city
    std::optional<std::string> administrativeArea; // the state or region
    std::optional<std::string> country;
    std::optional<std::string> isoCountryCode; // upper case
    bool operator==(const Placemark&) const = default;
};

// The system's reverse geocoder: asks a geocoding service that speaks the common "/reverse"
// JSON form (format=jsonv2) at the configured base URL. This machine has no geocoding service
// of its own: without a base URL every answer is "no placemarks". Answers are bounded in size
// and time; a refused, slow, oversized or damaged answer gives no placemark list. Completions
// run on the main queue. Main thread.
class Geocoder : public std::enable_shared_from_this<Geocoder> {
public:
    static constexpr const char* kErrorDomain = "kCLErrorDomain";
    static constexpr long kErrorNetwork = 2;
    static constexpr long kErrorGeocodeFoundNoResult = 8;
    static constexpr double kTimeout = 10;
    static constexpr std::uint64_t kMaximumAnswerLength = 64u << 10;

    // Both absent never happens: no list comes with an error.
    using Completion =
        std::function<void(const std::optional<std::vector<Placemark>>& placemarks, const std::optional<Error>& error)>;
    void reverseGeocodeLocation(const Location& location, Completion completion);

    // "http://host:port" of the service, set by the launch; none: no geocoding.
    static void setBaseURL(std::optional<std::string> url);
    static std::optional<std::string> baseURL();

    // The service's answer read: a place list (empty, with an error, for "no place here"), or
    // none with an error for anything else.
    struct Answer {
        std::optional<std::vector<Placemark>> placemarks;
        std::optional<Error> error;
    };
    static Answer answerFromData(const Data& body);

    // For tests: answers every request with this, asking no service.
    static void setAnswerForTesting(std::optional<Answer> answer);
    // How many reverse geocodes were asked for.
    static int geocodeCount();
    static void resetForTesting();

private:
    SequenceChecker sequence_; // main thread
};

} // namespace platform
