#pragma once

#include "Classes/ui/VQPlayerWaveConfiguration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The player's visualizer: coloured bands whose wavy tops slide sideways without end; the wave
// height grows and shrinks with playback and with the player's size. Not driven by audio.
// Main thread only.
class VQPlayerWaveView : public platform::View {
public:
    // What the view asks of the rest of the application; set by the application shell.
    struct Hooks {
        std::function<bool()> isApplicationActive; // none: active
        std::function<long()> playerState;         // the playback coordinator's state; 4 is playing
    };
    static void setHooks(Hooks hooks);
    // Clears the process-wide flags and hooks.
    static void resetForTesting();
    static bool isFullscreenFlagSet();
    static bool areWavesBuilt();

    explicit VQPlayerWaveView(const std::vector<VQPlayerWaveConfigurationPtr>& configurations);
    ~VQPlayerWaveView() override;
    std::string className() const override { return "VQPlayerWaveView"; }

    void startAnimating();
    void stopAnimating();
    void pauseAnimating();
    void resumeAnimating();
    bool isAnimating() const { return isAnimating_; }

    // The origin goes to the superview's origin and the height doubles; the bands follow.
    void setFrame(const platform::Rect& frame) override;
    // The view's own opacity cannot be changed.
    void setAlpha(double alpha) override {}
    void layoutSubviews() override;

    void updateColors(const std::vector<VQPlayerWaveConfigurationPtr>& configurations);
    void setWaveAmplitudeForFullscreenPlayer();
    void setWaveAmplitudeForFloatyPlayer();
    void handleWaveAmplitude();
    bool isShowingFullscreenPlayer() const;
    static double floatyPlayerWidth();

    const std::vector<VQPlayerWaveConfigurationPtr>& waveConfigurations() const { return waveConfigurations_; }
    const std::vector<platform::ColorPtr>& colors() const { return colors_; }
    const std::vector<double>& durations() const { return durations_; }
    const std::vector<platform::ViewPtr>& waves() const { return waves_; }
    const std::vector<std::shared_ptr<platform::ShapeLayer>>& layers() const { return layers_; }

    platform::BezierPath waveWithAmplitude(double amplitude, const platform::View& wave) const;
    double amplitudeForWaveView(const platform::View& wave) const;
    double durationForLayer(const platform::ShapeLayer& layer) const;
    void addWaves();
    void increaseWaveAmplitude();
    void decreaseWaveAmplitude();
    void reduceWaveAmplitude();

private:
    void initWaveShapes();
    void initWaveColors();
    void initColors();
    void changeWaveColors();
    void initDurations();
    void animateLayer(std::size_t index, bool standardDirection);
    void slideBand(std::size_t index);
    void parkBand(std::size_t index);
    void setPaused(bool paused);
    void animateLayerA();
    void animateLayerB();
    void animateLayerC();
    void animateAmplitude(platform::ShapeLayer& layer, double amplitude, double duration, platform::TimingFunction timing);
    long indexOfWave(const platform::View& wave) const;
    void observeConfigurations();
    void stopObservingConfigurations();

    std::vector<VQPlayerWaveConfigurationPtr> waveConfigurations_;
    std::vector<platform::ColorPtr> colors_;
    std::vector<double> durations_;
    std::vector<platform::ViewPtr> waves_;
    std::vector<std::shared_ptr<platform::ShapeLayer>> layers_;
    // Per band: the wave height last asked for, whether it has been flat since its slide last
    // began, whether its slide loop waits for the waves to rise, and how many times the loop
    // and the height have been set going (a step scheduled before the latest one is dropped).
    struct Slide {
        double amplitude = 0;
        bool flatForACycle = false;
        bool parked = false;
        std::uint64_t loop = 0;
        std::uint64_t heightChanges = 0;
    };
    std::vector<Slide> slides_;
    bool isAnimating_ = false;
    // Paused and not resumed since: a layout keeps the waves flat.
    bool paused_ = false;
    std::vector<platform::ScopedObserver> observers_;
};
