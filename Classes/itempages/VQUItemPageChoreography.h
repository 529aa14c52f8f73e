#pragma once

#include <optional>
#include <string>
#include <vector>

// The arithmetic of an item page's scrolling: how opaque the private bar and its shadow are,
// where the header picture sits, how much shading it keeps, when a pull hands the screen over to
// the picture and the gallery, and what the bar's title area shows. y is the card table's
// vertical content offset (at rest minus the header inset), h the private bar's height, I the
// header inset. Plain functions: the page calls them from its scroll callbacks.
struct VQUItemPageChoreography {
    // The header inset for the status bar's height when the page is made.
    static double headerInsetForStatusBarHeight(double statusBarHeight);

    // The portion of the private bar (and of the shadow under it) for an offset: 1 once the cards
    // reach the bar, else rising from 0 at rest; 0 while the gallery mode is engaged.
    static double barPortion(double y, double barHeight, double inset, bool galleryModeEngaged);
    // The header's portion while pulled down: 0 at rest, 1 a full header inset further.
    static double headerPortionForOffset(double y, double inset);
    // The header layer's new vertical position for a scroll from previousY to y (half speed),
    // given where it is now and where it rests.
    static double parallaxPosition(double y, double previousY, double inset, double currentPosition, double restingPosition);
    // A pull by more than 60 points beyond rest, while dragging, on a page that has something
    // to show.
    static bool shouldEnterTakeOver(long transitionState, double y, double inset, bool decelerating, bool canTakeOver);
    // The band around rest where the take-over tap recognizer is attached.
    static bool isInTapBand(double y, double inset);
    // The take-over tap begins only on the header above the first card, with the table at rest.
    static bool takeOverTapMayBegin(double touchY, long transitionState, double tableY, double inset);
    // Where a tap (or the gallery button) scrolls the table to start the take-over.
    static double takeOverScrollOffset(double inset) { return -61 - inset; }

    // The title area's look in a state: gallery title, page title and gallery button alphas,
    // and the duration of an animated change into it.
    struct TitleAreaLook {
        double galleryTitleAlpha = 0;
        double pageTitleAlpha = 0;
        double galleryButtonAlpha = 0;
        double duration = 0;
    };
    static TitleAreaLook titleAreaLook(long state);

    // Whether a released pop pan finishes the pop.
    static bool popShouldFinish(double percentComplete, double horizontalVelocity, bool cancelled);

    // Two picture addresses name the same picture: on one of the static image hosts (matched
    // exactly, by the parsed host) equal strings or equal last path components; elsewhere only
    // equal strings.
    static bool imageURLIsSameAsImageURL(const std::string& a, const std::string& b,
                                         const std::vector<std::string>& staticImageHosts);
    // The host name of an address, lower case, without user, port or path; none when it has none.
    static std::optional<std::string> hostOfURL(const std::string& url);
};
