/*
 * Builds the three default wave bands and passes each colour change on to whoever registered for
 * it. Observers are keyed by an owner pointer that is used only for comparison, so an owner whose
 * callback refers to it must remove itself before it dies.
 */
#include "Classes/ui/VQPlayerWaveConfiguration.h"

std::vector<VQPlayerWaveConfigurationPtr> VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(double period) {
    const double velocities[3] = {-1.0, -1.35, 1.2};
    std::vector<VQPlayerWaveConfigurationPtr> configurations;
    for (double velocity : velocities) {
        auto configuration = std::make_shared<VQPlayerWaveConfiguration>();
        configuration->color_ = platform::Color::clearColor();
        configuration->alpha = 0.8;
        configuration->wavelength = 0.75;
        configuration->baselinePeriod = period;
        configuration->velocity = velocity;
        // size() is still the count before this band is added, so a period of 1.25 gives delays of
        // 0, about 0.417 and about 0.833.
        configuration->delay = period * 0.3333333333333333 * double(configurations.size());
        configuration->bottomPaddingRatio = 0.2;
        configurations.push_back(configuration);
    }
    return configurations;
}

void VQPlayerWaveConfiguration::setColor(platform::ColorPtr color) {
    color_ = std::move(color);
    auto observers = observers_; // an observer may remove itself
    for (auto& [owner, observer] : observers) observer();
}

void VQPlayerWaveConfiguration::addColorObserver(const void* owner, std::function<void()> observer) {
    observers_.emplace_back(owner, std::move(observer));
}

void VQPlayerWaveConfiguration::removeColorObserver(const void* owner) {
    std::erase_if(observers_, [owner](const auto& entry) { return entry.first == owner; });
}
