#pragma once

#include "Classes/cards/VQFPageObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoItem;
class PeravoQuery;
class VQDMediaContainer;
namespace platform {
class ViewController;
}

// What a share of an item page's header carries to the share sheet.
struct VQUItemShareRequest {
    std::shared_ptr<PeravoItem> item;
    VQFPageObject shareMessages;
    std::optional<std::string> pageName;
    std::optional<std::string> cardName;
    long position = 0;
    long positionOnPage = 0;
    std::optional<std::string> useContext;
    std::string tapSource;
};

// A link the in-app browser opens for a card.
struct VQUBrowserLinkRequest {
    std::shared_ptr<PeravoExternalLink> link;
    std::string title;
    std::string pageName;
    bool lightScrollBars = false;
    bool logging = true;
};

// What the item page cards reach of areas above them (bookmark confirmation, sharing, the
// track page, the lyrics page, the in-app browser, the active streaming service); the launch
// installs it. Until then the actions do nothing and the track page answers "no full data".
struct VQUItemCardHooks {
    std::function<void(bool adding)> submitBookmarksAlert;
    std::function<void(const VQUItemShareRequest&)> shareItem;
    // Shares the item to the photo-messaging network at once, without the sheet; the handler hears
    // the share's states (0 began, 1 failed, 2 shared).
    std::function<void(const std::shared_ptr<PeravoItem>&, std::function<void(int state)>)> autoshareToSnapchat;
    // The track page's state: its fetched page has arrived; it is being dismissed.
    std::function<bool(const std::shared_ptr<platform::ViewController>&)> hasFullCardData;
    std::function<bool(const std::shared_ptr<platform::ViewController>&)> isBeingDismissed;
    // Hands a stored search to a track page, which shows it to its cards; false for another page.
    std::function<bool(const std::shared_ptr<platform::ViewController>&, const std::shared_ptr<PeravoQuery>&)> setTrackPageQuery;
    std::function<void(const VQUBrowserLinkRequest&)> openBrowserLink;
    // The in-app browser on an address, titled, with its ad and light scroll bars; the card
    // pushes it on its own navigation controller.
    std::function<std::shared_ptr<platform::ViewController>(const std::string& url, const std::string& title)> makeBrowser;
    std::function<std::shared_ptr<platform::ViewController>(const std::shared_ptr<VQDMediaContainer>&, std::uint64_t lyricsPos)>
        lyricsViewController;
    std::function<std::int64_t()> activeServiceType;
    // Hands the biography or review page the artist or album it shows.
    std::function<void(const std::shared_ptr<platform::ViewController>& page, const std::shared_ptr<PeravoItem>& item)>
        setReviewPageItem;

    static const VQUItemCardHooks& current();
    static void install(VQUItemCardHooks hooks);
    static void resetForTesting();
};
