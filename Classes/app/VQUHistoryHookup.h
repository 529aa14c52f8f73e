#pragma once

// Installs what the history screens need of the shell (alerts, item pages, the text search, the
// link-request manager) and the link routes "profile_page" and "favorites_page".
class VQUHistoryHookup {
public:
    static void install();
    // The history page pushed on the central navigation controller (on the favourites tab when
    // asked), playing that tab's tracks once loaded when `autoplay`; false when there is no
    // navigation controller yet.
    static bool pushHistoryPage(bool favorites, bool autoplay = false);
};

class VQUScreenCatalogue;

// `varnello screen history [tab=favorites]`, `pending` and `favorite-confirmation [kind=added|removed]`.
void registerHistoryScreens(VQUScreenCatalogue& catalogue);
