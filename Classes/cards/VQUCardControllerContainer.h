#pragma once

#include "Classes/cards/VQUCardAppearanceDescriptor.h"

#include <memory>

class VQUCardController;
class VQUCardDataSource;

// One card of a page as its card page controller keeps it: the controller, what the card table
// asks it through, its descriptor, and what it has been told so far.
struct VQUCardControllerContainer {
    bool hasReceivedStartMessage = false;
    bool hasReceivedStopMessage = false;
    std::shared_ptr<VQUCardController> cardController;
    std::shared_ptr<VQUCardDataSource> dataSource;
    // 0 never shown, 1 on screen, 2 left the screen; for the card, its title and its sponsor row.
    unsigned long cardDisplayState = 0;
    unsigned long cardTitleDisplayState = 0;
    unsigned long cardSponsorshipDisplayState = 0;
    VQUCardAppearanceDescriptorPtr appearanceDescriptor;
    // Kept by a page update whose card reads as the one it replaced, until that update is shown.
    bool readsAsBefore = false;
};

using VQUCardControllerContainerPtr = std::shared_ptr<VQUCardControllerContainer>;
