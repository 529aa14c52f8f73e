/*
 * Turns scroll offsets, pan figures and picture addresses into portions, positions and yes/no
 * answers, keeping no state between calls. Offsets are negative while the header shows: the table
 * rests at minus the inset, a pull goes below that, and scrolling the cards up raises the offset
 * towards 0 and beyond. Address comparison goes through the parsed host first and looks at the
 * file name only on a listed host.
 */
#include "Classes/itempages/VQUItemPageChoreography.h"

#include <algorithm>
#include <cctype>
#include <cmath>

double VQUItemPageChoreography::headerInsetForStatusBarHeight(double statusBarHeight) {
    return statusBarHeight == 44 ? 280 : 236;
}

double VQUItemPageChoreography::barPortion(double y, double barHeight, double inset, bool galleryModeEngaged) {
    if (y >= -barHeight) return 1;
    // Equal inset and bar height would make the division below divide by zero.
    if (galleryModeEngaged || inset == barHeight) return 0;
    // With a bar of 64 and an inset of 236, y = -236 gives -172 / 172 + 1 = 0 and y = -150 gives
    // 0.5. A pull beyond rest goes negative and is clamped to 0.
    const double p = (barHeight + y) / (inset - barHeight) + 1;
    return std::clamp(p, 0.0, 1.0);
}

double VQUItemPageChoreography::headerPortionForOffset(double y, double inset) {
    if (inset <= 0) return 0;
    return std::max(0.0, std::min(1.0, std::fabs(y / inset) - 1));
}

double VQUItemPageChoreography::parallaxPosition(double y, double previousY, double inset, double currentPosition,
                                                 double restingPosition) {
    // At or beyond rest the layer is pinned, which also clears any drift left by the half steps
    // below.
    if (y <= -inset) return restingPosition;
    const double t = std::fabs(y - previousY) * 0.5;
    // Scrolling back towards rest moves the layer by half the distance but not past its resting
    // place; a scroll from -200 to -180 takes the other branch and subtracts 10.
    if (y <= previousY) return std::min(currentPosition + t, restingPosition);
    return currentPosition - t;
}

bool VQUItemPageChoreography::shouldEnterTakeOver(long transitionState, double y, double inset, bool decelerating,
                                                  bool canTakeOver) {
    // The comparison is strict: for an inset of 236 the limit is -296, and takeOverScrollOffset
    // goes to -297 so that a tap's scroll passes it.
    return transitionState == 0 && y < 0 && !decelerating && y < -60 - inset && canTakeOver;
}

bool VQUItemPageChoreography::isInTapBand(double y, double inset) { return y >= -10 - inset && y <= 10 - inset; }

bool VQUItemPageChoreography::takeOverTapMayBegin(double touchY, long transitionState, double tableY, double inset) {
    return transitionState == 0 && tableY == -inset && touchY > -inset && touchY < 0;
}

VQUItemPageChoreography::TitleAreaLook VQUItemPageChoreography::titleAreaLook(long state) {
    switch (state) {
    // At most one of the three alphas is 1; an unlisted state hides them all.
    case 1: return {1, 0, 0, 0.2};
    case 2: return {0, 1, 0, 0.1};
    case 3: return {0, 0, 1, 0.1};
    default: return {0, 0, 0, 0.2};
    }
}

bool VQUItemPageChoreography::popShouldFinish(double percentComplete, double horizontalVelocity, bool cancelled) {
    if (cancelled) return false;
    // Either condition is enough: a flick at 600 finishes after a tenth of the way, a slow release
    // from 0.4 on.
    return horizontalVelocity > 500 || percentComplete >= 0.4;
}

std::optional<std::string> VQUItemPageChoreography::hostOfURL(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    std::string rest = url.substr(scheme + 3);
    // The path goes first, so that an @ or colon in something like /a@b:9 is not taken for a user
    // or port.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is kept up to its bracket instead of
    // being cut at the first colon.
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        rest = close == std::string::npos ? rest : rest.substr(0, close + 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    if (rest.empty()) return std::nullopt;
    std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return rest;
}

namespace {

// Query and trailing slashes are dropped first: /a/b.jpg?w=2 gives b.jpg and /a/b/ gives b.
std::string itemPageLastPathComponent(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool VQUItemPageChoreography::imageURLIsSameAsImageURL(const std::string& a, const std::string& b,
                                                       const std::vector<std::string>& staticImageHosts) {
    if (a == b) return true;
    const auto hostA = hostOfURL(a);
    const auto hostB = hostOfURL(b);
    if (!hostA || hostA != hostB) return false;
    // hostOfURL returns lower case, so the list's entries must be lower case to match.
    if (std::find(staticImageHosts.begin(), staticImageHosts.end(), *hostA) == staticImageHosts.end()) return false;
    return itemPageLastPathComponent(a) == itemPageLastPathComponent(b);
}
