/*
 * Wraps a wave visualizer in a view that can be scaled and passed between superviews, and ties the
 * animation to being in one: startAnimating starts or resumes it, and losing the superview stops
 * it.
 */
#include "Classes/playerscreens/controls/VQPlayerWaveViewWrapperView.h"

std::shared_ptr<VQPlayerWaveViewWrapperView>
VQPlayerWaveViewWrapperView::initWithConfigurations(const Configurations& configurations, platform::Rect frame,
                                                    platform::ColorPtr background) {
    auto wrapper = std::make_shared<VQPlayerWaveViewWrapperView>(frame);
    wrapper->waveConfigs_ = configurations;
    wrapper->visualizer_ = std::make_shared<VQPlayerWaveView>(configurations);
    wrapper->addSubview(wrapper->visualizer_);
    // Scale transforms grow from the bottom-right corner; the frame stays where it was.
    wrapper->setAnchorPoint({1, 1});
    wrapper->setCenter({frame.maxX(), frame.maxY()});
    wrapper->setBackgroundColor(std::move(background));
    wrapper->setNeedsLayout();
    return wrapper;
}

void VQPlayerWaveViewWrapperView::startAnimating() {
    // Null in a wrapper made by the constructor alone, without initWithConfigurations.
    if (!visualizer_) return;
    if (visualizer_->isAnimating())
        visualizer_->resumeAnimating();
    else
        visualizer_->startAnimating();
}

void VQPlayerWaveViewWrapperView::layoutSubviews() {
    if (!visualizer_) return;
    const auto b = bounds();
    // With bounds 80 high the visualizer starts at 40 and is 40 high.
    visualizer_->setFrame({b.x(), b.height() / 2, b.width(), b.height() / 2});
}

void VQPlayerWaveViewWrapperView::didMoveToSuperview() {
    // A move straight to another superview leaves superview() set, so the waves run on.
    if (!superview() && visualizer_) visualizer_->stopAnimating();
}
