#pragma once

#include "platform/ui/Color.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One band of the player's wave view. The view reads only the colour and alpha; the other
// numbers are kept for the player screens.
class VQPlayerWaveConfiguration {
public:
    static double defaultBaselinePeriod() { return 1.25; }
    // Three bands with clear colours; band i is delayed by i thirds of the period.
    static std::vector<std::shared_ptr<VQPlayerWaveConfiguration>> defaultConfigurationsForBaselinePeriod(double period);

    const platform::ColorPtr& color() const { return color_; }
    // Tells the observers (the wave views showing this band).
    void setColor(platform::ColorPtr color);
    double alpha = 0;
    double baselinePeriod = 0;
    double wavelength = 0;
    double velocity = 0;
    double delay = 0;
    bool dynamicLevels = false;
    double bottomPaddingRatio = 0;
    double effectiveVelocity() const { return velocity / baselinePeriod; }

    void addColorObserver(const void* owner, std::function<void()> observer);
    void removeColorObserver(const void* owner);

private:
    platform::ColorPtr color_;
    std::vector<std::pair<const void*, std::function<void()>>> observers_;
};

using VQPlayerWaveConfigurationPtr = std::shared_ptr<VQPlayerWaveConfiguration>;
