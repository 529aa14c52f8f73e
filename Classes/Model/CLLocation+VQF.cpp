/*
 * Two plain checks, one on a coordinate and one on link text.
 */
#include "Classes/Model/CLLocation+VQF.h"

#include "platform/foundation/URL.h"

bool isValidLocation(platform::LocationCoordinate2D coordinate) {
    // A point on the equator such as (0, 12.5) still passes.
    return !(coordinate.latitude == 0.0 && coordinate.longitude == 0.0);
}

bool isWebLinkString(const std::string& text) {
    auto url = platform::URL::URLWithString(text);
    if (!url) return false;
    const std::string scheme = url->scheme();
    return scheme == "http" || scheme == "https";
}
