#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQUAdTracker;

// How page controllers reach analytics, which sits above them: the page entry of page-flow
// logging and the UI events of their rows. The launch installs the hooks; until then (and in
// tests that install none) nothing is logged.
struct VQUPageLogging {
    struct UiEvent {
        bool second = false; // the second UI vocabulary
        std::string pageName, uiElement, impression, itemIDType, itemID, cardName;
        std::string positionOnPage, positionInCard, destination, extraParams;
        std::string campaignName, campaignID, adID, adPosition;
    };
    std::function<void(const std::optional<std::string>& page, const std::optional<std::string>& itemID,
                       const std::optional<std::string>& itemIDType)>
        enterPage;
    std::function<void(const UiEvent& event)> logUiEvent;
    // A page's ad tracker; until installed, pages report their ads nowhere.
    std::function<std::unique_ptr<VQUAdTracker>()> makeAdTracker;

    static void install(VQUPageLogging hooks);
    static VQUPageLogging current();
    static void resetForTesting();
};
