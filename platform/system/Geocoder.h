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

// The area a found place covers: a circle round its centre.
struct PlacemarkRegion {
    double latitude = 0;
    double longitude = 0;
    double radius = 0; // metres
    bool operator==(const PlacemarkRegion&) const = default;
};

// A place that a coordinate lies in, or that a searched text names, as a geocoding service
// names it.
struct Placemark {
    Location location;
    std::optional<std::string> name;
    std::optional<std::string> thoroughfare;    // the street
    std::optional<std::string> subThoroughfare; // the house number
    std::optional<std::string> postalCode;
    std::optional<std::string> locality;           // the town or city
    std::optional<std::string> administrativeArea; // the state or region
    std::optional<std::string> country;
    std::optional<std::string> isoCountryCode; // upper case
    // Searches only: the bounding box's centre and half diagonal, else the location and its
    // accuracy.
    std::optional<PlacemarkRegion> region;
    bool operator==(const Placemark&) const = default;

    // The postal address on up to three lines: street, postcode and town, country; empty
    // lines are left out.
    std::string postalAddress() const;
};

// The system's geocoder: asks a geocoding service that speaks the common "/reverse" and
// "/search" JSON forms (format=jsonv2) at the configured base URL. This machine has no
// geocoding service of its own: without a base URL every answer is "no placemarks". Answers are
// bounded in size, time and places read; a refused, slow, oversized or damaged answer gives no
// placemark list. Completions run on the main queue. Main thread.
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

    // The places a typed text names, best first (an empty list when none). The text is the
    // user's, so it goes only to a service reached over https or on this machine; any other
    // gives no list.
    static constexpr std::size_t kMaximumSearchLength = 256;
    static constexpr std::size_t kMaximumPlacemarks = 10;
    void geocodeAddressString(const std::string& address, Completion completion);
    // The running search's completion is never called.
    void cancelGeocode();
    bool isGeocoding() const { return running_ != nullptr; }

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
    // A "/search" answer read: the places of the list, an empty list for none.
    static Answer searchAnswerFromData(const Data& body);
    // True for "https://..." and for "http://" to a loopback host.
    static bool mayReceiveUserText(const std::string& baseURL);

    // For tests: answers every request with this, asking no service.
    static void setAnswerForTesting(std::optional<Answer> answer);
    // How many reverse geocodes were asked for.
    static int geocodeCount();
    static void resetForTesting();

private:
    struct Running;
    void deliver(Answer answer, Completion completion);

    std::shared_ptr<Running> running_;
    SequenceChecker sequence_; // main thread
};

} // namespace platform
