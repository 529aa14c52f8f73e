#pragma once

#include "platform/ui/View.h"

#include <memory>

// The bottom bar (history, home, charts). The one bar view lives in the global task
// controller's view, along the bottom edge.
class VQUNavigationTabBar : public platform::View {
public:
    static std::shared_ptr<VQUNavigationTabBar> sharedInstance();
    static void resetForTesting();
    // The platform's tab bar height, which the bar's artwork is drawn for.
    static double tabBarHeight() { return 49; }

    std::string className() const override { return "VQUNavigationTabBar"; }
};
