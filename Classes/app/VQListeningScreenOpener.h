#pragma once

#include "Classes/ui/VQUScreenCatalogue.h"

#include <optional>

// `varnello screen listening [state=0..4] [level=L] [style=custom]`: the SDK's listening screen
// over the home screen, opened through the facade from the bottom centre with no SDK listening
// (its "audio system is not ready" answer is ignored). The state and level are posted as the
// voice search posts them; "style=custom" shows a help button, hints and tinted controls.
class VQListeningScreenOpener {
public:
    static std::optional<VQUScreenCatalogue::ReadyCheck> open(const VQUScreenCatalogue::Parameters& parameters);
};
