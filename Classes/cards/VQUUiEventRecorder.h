#pragma once

#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <string>

// One UI event of a page or card, with the sixteen values the analytics event takes; a value
// left none is left out of the event.
struct VQUUiEvent {
    std::optional<std::string> pageName;
    std::optional<std::string> uiElement;
    std::optional<std::string> impression;
    std::optional<std::string> itemIDType;
    std::optional<std::string> itemID;
    std::optional<std::string> cardName;
    std::optional<std::string> campaignName;
    std::optional<std::string> campaignID;
    std::optional<std::string> useContext;
    std::optional<long> positionOnPage;
    std::optional<long> positionInCard;
    std::optional<std::string> destination;
    std::optional<std::string> adID;
    std::optional<std::string> adPosition;
    std::optional<std::string> layoutName;
    std::optional<platform::Dictionary> extraParams;
};

// Where pages and cards send their UI events: the analytics event logger once it is installed,
// or a test's sink. Main thread only.
class VQUUiEventRecorder {
public:
    using Sink = std::function<void(const VQUUiEvent&)>;

    static void record(const VQUUiEvent& event);
    // None: events go nowhere. The test environment puts back none.
    static void setSink(Sink sink);
    static void resetForTesting();
};
