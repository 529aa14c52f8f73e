#pragma once

#include "Classes/ui/VQPlayerWaveConfiguration.h"
#include "Classes/ui/VQPlayerWaveView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

// Holds one wave visualizer in its lower half; handed between the controls view and the
// full-screen player, it grows from its bottom-right corner. Main thread only.
class VQPlayerWaveViewWrapperView : public platform::View {
public:
    using Configurations = std::vector<VQPlayerWaveConfigurationPtr>;

    // The visualizer of the configurations, on the given background.
    static std::shared_ptr<VQPlayerWaveViewWrapperView>
    initWithConfigurations(const Configurations& configurations, platform::Rect frame, platform::ColorPtr background);
    explicit VQPlayerWaveViewWrapperView(platform::Rect frame) : platform::View(frame) {}
    std::string className() const override { return "VQPlayerWaveViewWrapperView"; }

    const std::shared_ptr<VQPlayerWaveView>& visualizer() const { return visualizer_; }
    const std::optional<Configurations>& waveConfigs() const { return waveConfigs_; }
    // Resumes a visualizer that animates, starts one that does not.
    void startAnimating();
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    std::shared_ptr<VQPlayerWaveView> visualizer_;
    std::optional<Configurations> waveConfigs_;
};
