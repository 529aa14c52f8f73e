#pragma once

#include "Classes/ui/VQUSearchLayerHelper.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <memory>

// Supplies the progress view's numbers.
class VQUAudioPlaybackProgressViewDataSource {
public:
    virtual ~VQUAudioPlaybackProgressViewDataSource() = default;
    virtual double audioPlaybackProgressViewPlaybackDuration() = 0;
    virtual double audioPlaybackProgressViewCurrentPlaybackTime() = 0;
};

// The progress of a playing preview: an arc growing clockwise from the top with a knob at its
// end, redrawn about eighteen times a second while it runs, and a grey ring that sweeps once
// when loading completes. Main thread only.
class VQUAudioPlaybackProgressView : public platform::View, public VQUSearchLayerHelperDelegate {
public:
    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUAudioPlaybackProgressView> create(platform::Rect frame);
    struct Private {};
    VQUAudioPlaybackProgressView(Private, platform::Rect frame);
    ~VQUAudioPlaybackProgressView() override;
    std::string className() const override { return "VQUAudioPlaybackProgressView"; }

    void setDataSource(std::weak_ptr<VQUAudioPlaybackProgressViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    float arcWidth() const { return arcWidth_; }
    void setArcWidth(float width) { arcWidth_ = width; }
    float arcInnerRadius() const { return arcInnerRadius_; }
    void setArcInnerRadius(float radius) { arcInnerRadius_ = radius; }
    bool maskEdges() const { return maskEdges_; }
    void setMaskEdges(bool mask) { maskEdges_ = mask; }
    const platform::ColorPtr& progressRingColor() const { return progressRingColor_; }
    void setProgressRingColor(platform::ColorPtr color) { progressRingColor_ = std::move(color); }
    const std::shared_ptr<platform::ImageView>& knobImageView() const { return knobImageView_; }
    const std::shared_ptr<platform::ShapeLayer>& ringLayer() const { return ringLayer_; }

    void run(bool animate = true);
    void stop();
    void end();
    // Reads the data source and redraws the arc (the headless display pass runs at once).
    void updateView();

    double arcAmount() const { return arcAmount_; }
    double arcRadius() const;
    bool isRunning() const { return timer_ != nullptr; }
    bool hasMask() const { return hasMask_; }
    static platform::BasicAnimation ringAnimation();

    void layoutSubviews() override;
    void drawArc(cairo_t* cr);
    // The arc layer's drawing, relayed by its helper.
    void searchLayerHelperDrawLayerInContext(VQUSearchLayerHelper& helper, platform::View& layer, cairo_t* context) override;
    const VQUSearchLayerHelper& layerHelper() const { return layerHelper_; }

private:
    void initRingAnimationLayer();
    void animateLoadCompletion();

    std::weak_ptr<VQUAudioPlaybackProgressViewDataSource> dataSource_;
    float arcWidth_ = 12;
    float arcInnerRadius_ = 0;
    bool maskEdges_ = false;
    bool hasMask_ = false;
    platform::ColorPtr progressRingColor_;
    std::shared_ptr<platform::ImageView> knobImageView_;
    VQUSearchLayerHelper layerHelper_;
    std::shared_ptr<platform::View> arcView_;
    std::shared_ptr<platform::ShapeLayer> ringLayer_;
    double lastDuration_ = 0;
    double arcAmount_ = 0;
    std::shared_ptr<platform::Timer> timer_;
};
