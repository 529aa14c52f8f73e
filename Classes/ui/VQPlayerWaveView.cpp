/*
 * Draws coloured bands, each masked by a shape layer whose wave path slides sideways in a loop
 * while a separate animation changes its height. startAnimating builds flat bands, starts the
 * slides and raises the waves 0.4 seconds later; pausing flattens them, and a band that stays flat
 * leaves its loop until the waves rise. waves_, layers_ and slides_ are parallel lists with one
 * entry per band, rebuilt together by addWaves. Delayed steps are queued on the main run loop
 * under this view, so that stopAnimating and the destructor can cancel them.
 */
#include "Classes/ui/VQPlayerWaveView.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/Device.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

// Shared by every wave view, as the player screens switch sizes for all of them at once.
bool gFullscreen = false;
// Set by addWaves in whichever view runs it first and cleared only by resetForTesting, so it does
// not tell whether one particular view has bands.
bool gWavesBuilt = false;
VQPlayerWaveView::Hooks& hooks() {
    static VQPlayerWaveView::Hooks value;
    return value;
}

bool isPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

} // namespace

void VQPlayerWaveView::setHooks(Hooks value) { hooks() = std::move(value); }

void VQPlayerWaveView::resetForTesting() {
    gFullscreen = false;
    gWavesBuilt = false;
    hooks() = {};
}

bool VQPlayerWaveView::isFullscreenFlagSet() { return gFullscreen; }
bool VQPlayerWaveView::areWavesBuilt() { return gWavesBuilt; }

VQPlayerWaveView::VQPlayerWaveView(const std::vector<VQPlayerWaveConfigurationPtr>& configurations) {
    setBackgroundColor(Color::clearColor());
    setClipsToBounds(true);
    waveConfigurations_ = configurations;
    // Durations are known from the start: a slide started before the first layout would
    // otherwise repeat with no delay at all.
    initDurations();
    observeConfigurations();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    observers_.emplace_back(center, center.addObserver(UIApplicationWillResignActiveNotification, nullptr,
                                                       [this](const Notification&) { stopAnimating(); }));
    observers_.emplace_back(center,
                            center.addObserver(UIApplicationDidBecomeActiveNotification, nullptr, [this](const Notification&) {
                                // Resigning active cleared isAnimating_, so coming back normally
                                // builds new bands through startAnimating; the resume branch
                                // serves a view that is already running.
                                if (!hooks().playerState || hooks().playerState() != 4) return;
                                if (isAnimating_)
                                    resumeAnimating();
                                else
                                    startAnimating();
                            }));
}

VQPlayerWaveView::~VQPlayerWaveView() {
    // Three kinds of callback capture this and have to go before the view does: notifications,
    // queued run loop steps and the observers in the configurations, which are shared and can
    // outlive the view.
    observers_.clear();
    RunLoop::main().cancelPerforms(this);
    stopObservingConfigurations();
}

void VQPlayerWaveView::observeConfigurations() {
    for (const auto& configuration : waveConfigurations_)
        configuration->addColorObserver(this, [this] { updateColors(waveConfigurations_); });
}

void VQPlayerWaveView::stopObservingConfigurations() {
    for (const auto& configuration : waveConfigurations_) configuration->removeColorObserver(this);
}

// --- Paths and amplitudes

BezierPath VQPlayerWaveView::waveWithAmplitude(double amplitude, const View& wave) const {
    const double W = wave.frame().width(), H = wave.frame().height();
    const double mid = H * 0.5;
    // The first band slides right and the others left, so its two periods start one width early.
    // With W = 240 its path covers -240 to 240 and the others' 0 to 480; after a shift of W either
    // still covers 0 to 240.
    const double x0 = (!waves_.empty() && waves_[0].get() == &wave) ? -W : 0;
    BezierPath path;
    double x = x0;
    for (int period = 0; period < 2; ++period) {
        path.moveTo({x, mid});
        // The control point lies at the full amplitude, but a quadratic curve reaches only halfway
        // to it: an amplitude of 20 gives a crest 10 away from mid.
        path.addQuadCurveTo({x + W / 2, mid}, {x + W / 2 - W / 4, mid + amplitude});
        path.addQuadCurveTo({x + W, mid}, {x + W - W / 4, mid - amplitude});
        x += W;
    }
    path.addLineTo({x0 + 2 * W, H});
    path.addLineTo({x0, H});
    path.addLineTo({x0, mid});
    path.closePath();
    return path;
}

long VQPlayerWaveView::indexOfWave(const View& wave) const {
    for (std::size_t i = 0; i < waves_.size(); ++i)
        if (waves_[i].get() == &wave) return long(i);
    return -1;
}

double VQPlayerWaveView::amplitudeForWaveView(const View& wave) const {
    const long index = indexOfWave(wave);
    // Bands 200 high get 25, about 28.6 and about 33.3 at the smaller scale, and about 35.7, 40.8
    // and 47.6 in fullscreen. Bands after the third share its factor.
    const double factor = index == 0 ? 0.25 : index == 1 ? 0.2857142857142857 : 1.0 / 3.0;
    const double scale = gFullscreen ? 0.7142857142857143 : 0.5;
    return factor * wave.frame().height() * scale;
}

double VQPlayerWaveView::durationForLayer(const ShapeLayer& layer) const {
    // A layer past the end of durations_, or one that is not in this view, gets 0.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].get() == &layer) return i < durations_.size() ? double(float(durations_[i])) : 0;
    return 0;
}

// --- Building the bands

void VQPlayerWaveView::addWaves() {
    if (gWavesBuilt) changeWaveColors();
    double w = bounds().width(), h = bounds().height();
    // Before the first layout there is no width, so the floaty player's size at 16:9 stands in:
    // 220 gives 220 by 123.75, with bands 264 wide.
    if (w == 0) {
        w = floatyPlayerWidth();
        h = w * 0.5625;
    }
    // Each start builds a new set of bands; the earlier set leaves the view.
    for (const auto& wave : waves_) wave->removeFromSuperview();
    waves_.clear();
    for (std::size_t i = 0; i < waveConfigurations_.size(); ++i) waves_.push_back(std::make_shared<View>(Rect(0, 0, w * 1.2, h)));
    // colors_ is empty until a layout or a colour change fills it; bands built earlier are
    // coloured by initColors at that point.
    initWaveColors();
    // waves_ must be complete by now, because waveWithAmplitude recognises the first band by its
    // place in that list.
    initWaveShapes();
    for (const auto& wave : waves_) addSubview(wave);
    gWavesBuilt = true;
}

void VQPlayerWaveView::initWaveShapes() {
    layers_.clear();
    slides_.assign(waves_.size(), Slide{});
    for (const auto& wave : waves_) {
        auto layer = std::make_shared<ShapeLayer>();
        layer->setPath(waveWithAmplitude(0, *wave));
        wave->setMaskLayer(layer);
        layers_.push_back(layer);
    }
}

void VQPlayerWaveView::initColors() {
    colors_.clear();
    for (const auto& configuration : waveConfigurations_) {
        ColorPtr color = configuration->color() ? configuration->color() : Color::clearColor();
        colors_.push_back(color->colorWithAlphaComponent(configuration->alpha));
    }
    changeWaveColors();
}

void VQPlayerWaveView::changeWaveColors() {
    if (colors_.empty() || waves_.empty()) return;
    View::animateWithDuration(0.2, [this] {
        for (std::size_t i = 0; i < colors_.size() && i < waves_.size(); ++i) waves_[i]->setBackgroundColor(colors_[i]);
    });
}

void VQPlayerWaveView::initWaveColors() {
    for (std::size_t i = 0; i < waves_.size() && i < colors_.size(); ++i) waves_[i]->setBackgroundColor(colors_[i]);
}

void VQPlayerWaveView::initDurations() { durations_ = {1.35, 1.62, 1.35}; }

void VQPlayerWaveView::updateColors(const std::vector<VQPlayerWaveConfigurationPtr>& configurations) {
    // The colour observer passes waveConfigurations_ itself, so the argument may be the very list
    // replaced below. Observers come off the old list before the assignment, or configurations
    // that are dropped would go on calling this view.
    const std::vector<VQPlayerWaveConfigurationPtr> copy = configurations;
    stopObservingConfigurations();
    waveConfigurations_ = copy;
    observeConfigurations();
    initColors();
}

void VQPlayerWaveView::layoutSubviews() {
    initColors();
    initDurations();
}

// --- Sliding

void VQPlayerWaveView::animateLayer(std::size_t index, bool standardDirection) {
    // The slide loops address the first three bands; a view with fewer has nothing to slide there.
    if (index >= layers_.size()) return;
    ShapeLayer& layer = *layers_[index];
    const double duration = durationForLayer(layer);
    const double width = index < waves_.size() ? waves_[index]->frame().width() : 0;
    BasicAnimation animation;
    animation.keyPath = "position";
    animation.duration = duration;
    animation.timing = TimingFunction::Linear;
    animation.fromRect = layer.frame();
    Rect to = layer.frame();
    // One band width is one period of the path, so the slide ends on the picture it began with and
    // the next cycle can restart from the layer's frame without a jump.
    to.origin.x = standardDirection ? -width : width;
    animation.toRect = to;
    layer.addAnimation(animation, "frame");
}

void VQPlayerWaveView::slideBand(std::size_t index) {
    if (index >= layers_.size() || index >= slides_.size()) return;
    // A flat band looks the same standing or sliding: once it has stayed flat for a whole cycle
    // it stands (and asks the window for no frame) until its waves rise again.
    Slide& slide = slides_[index];
    if (slide.amplitude == 0 && slide.flatForACycle) {
        parkBand(index);
        return;
    }
    // Noted at the start of a cycle: a band that is flat now slides once more, and the next call
    // parks it if its height has not changed meanwhile.
    slide.flatForACycle = slide.amplitude == 0;
    animateLayer(index, index != 0);
    if (isAnimating_)
        RunLoop::main().schedule(
            durationForLayer(*layers_[index]),
            [this, index, loop = slide.loop] {
                if (index < slides_.size() && slides_[index].loop == loop) slideBand(index);
            },
            0, this);
}

// A flat band covers the view wherever its slide has taken it: it stops where it is.
void VQPlayerWaveView::parkBand(std::size_t index) {
    Slide& slide = slides_[index];
    slide.parked = true;
    // Invalidates the step slideBand has already queued; otherwise it would run beside the loop
    // that starts when the waves rise, and the band would restart its slide at two rhythms.
    ++slide.loop;
    layers_[index]->removeAnimationForKey("frame");
}

void VQPlayerWaveView::animateLayerA() { slideBand(0); }

void VQPlayerWaveView::animateLayerB() { slideBand(1); }

void VQPlayerWaveView::animateLayerC() { slideBand(2); }

// --- Amplitude

void VQPlayerWaveView::animateAmplitude(ShapeLayer& layer, double amplitude, double duration, TimingFunction timing) {
    const View* wave = nullptr;
    std::size_t index = 0;
    for (std::size_t i = 0; i < layers_.size() && i < waves_.size(); ++i)
        if (layers_[i].get() == &layer) wave = waves_[index = i].get();
    if (!wave) return;
    BezierPath target = waveWithAmplitude(amplitude, *wave);
    BasicAnimation animation;
    animation.keyPath = "path";
    animation.duration = duration;
    animation.timing = timing;
    // The layer's path is the last height asked for, so it is read before setPath below replaces
    // it. Storing the target there keeps the new height once the animation is over.
    animation.fromPath = layer.path();
    animation.toPath = target;
    layer.addAnimation(animation, "path");
    layer.setPath(target);
    if (index >= slides_.size()) return;
    Slide& slide = slides_[index];
    // The same height again (each screen the player passes through pauses it anew) changes
    // nothing on screen, and keeps a band that stands standing.
    if (slide.amplitude == amplitude) return;
    slide.amplitude = amplitude;
    slide.flatForACycle = false;
    // Ties the delayed parking to this change. If a band is lowered as change 3 and raised 0.1 s
    // later as change 4, the step for 3 finds 4 at 0.2 s and leaves the band sliding.
    const std::uint64_t change = ++slide.heightChanges;
    if (amplitude == 0) {
        // Flat once the path has come down: the slide stops then, not a cycle later.
        RunLoop::main().schedule(
            duration,
            [this, index, change] {
                if (index < slides_.size() && slides_[index].heightChanges == change && !slides_[index].parked) parkBand(index);
            },
            0, this);
        return;
    }
    // Only a running view restarts a parked slide, since slideBand would otherwise play one cycle
    // and queue no other.
    if (slide.parked && isAnimating_) {
        slide.parked = false;
        slideBand(index);
    }
}

void VQPlayerWaveView::increaseWaveAmplitude() {
    if (!gWavesBuilt) addWaves();
    for (std::size_t i = 0; i < layers_.size() && i < waves_.size(); ++i)
        animateAmplitude(*layers_[i], amplitudeForWaveView(*waves_[i]), 0.4, TimingFunction::EaseOut);
}

void VQPlayerWaveView::decreaseWaveAmplitude() {
    for (const auto& layer : layers_) animateAmplitude(*layer, 0, 0.2, TimingFunction::Default);
}

void VQPlayerWaveView::reduceWaveAmplitude() {
    // The same 15 for each band whatever its height, unlike increaseWaveAmplitude, which scales
    // with it.
    for (const auto& layer : layers_) animateAmplitude(*layer, 15.0, 0.2, TimingFunction::Default);
}

// --- Sizes

double VQPlayerWaveView::floatyPlayerWidth() { return isPad() ? 220 : Screen::bounds().width() * 0.55; }

bool VQPlayerWaveView::isShowingFullscreenPlayer() const {
    ViewPtr parent = superview();
    // Without a superview the width counts as 0, which does not match the floaty width, so the
    // answer is fullscreen.
    const double width = parent ? parent->frame().width() : 0;
    return width != floatyPlayerWidth();
}

void VQPlayerWaveView::setWaveAmplitudeForFullscreenPlayer() {
    // Set before the waves rise, as amplitudeForWaveView reads it to choose the scale.
    gFullscreen = true;
    increaseWaveAmplitude();
}

void VQPlayerWaveView::setWaveAmplitudeForFloatyPlayer() {
    gFullscreen = false;
    reduceWaveAmplitude();
}

void VQPlayerWaveView::handleWaveAmplitude() {
    // Paused waves stay flat through a layout: only the size they will rise to changes.
    if (paused_)
        gFullscreen = isShowingFullscreenPlayer();
    else if (isShowingFullscreenPlayer())
        setWaveAmplitudeForFullscreenPlayer();
    else
        setWaveAmplitudeForFloatyPlayer();
}

void VQPlayerWaveView::setFrame(const Rect& frame) {
    handleWaveAmplitude();
    // A frame of 300 by 100 becomes 300 by 200, with bands about 444 wide. Callers have to pass
    // the undoubled height: handing frame() back in would double it again.
    View::setFrame({0, 0, frame.width(), 2 * frame.height()});
    for (const auto& wave : waves_) wave->setFrame({0, 0, bounds().width() * 1.4814814814814814, bounds().height()});
}

// --- Life cycle

void VQPlayerWaveView::startAnimating() {
    if (hooks().isApplicationActive && !hooks().isApplicationActive()) return;
    decreaseWaveAmplitude();
    if (isAnimating_) return;
    // Has to be set before the slides start, because slideBand queues its next cycle only while
    // this is true.
    isAnimating_ = true;
    addWaves();
    animateLayerA();
    animateLayerB();
    animateLayerC();
    // The new bands lie flat until this fires. At 0.4 s it falls within the first cycle of 1.35 s,
    // so they rise before slideBand would park them.
    RunLoop::main().schedule(
        0.4,
        [this] {
            paused_ = false;
            increaseWaveAmplitude();
        },
        0, this);
}

void VQPlayerWaveView::stopAnimating() {
    isAnimating_ = false;
    // Drops the queued slide steps, parkings and the delayed rise; slides already on the layers
    // are left to run out. With the loops gone no band is waiting to resume, hence the cleared
    // parked flags.
    RunLoop::main().cancelPerforms(this);
    for (Slide& slide : slides_) slide.parked = false;
}

void VQPlayerWaveView::pauseAnimating() { setPaused(true); }

void VQPlayerWaveView::resumeAnimating() { setPaused(false); }

void VQPlayerWaveView::setPaused(bool paused) {
    paused_ = paused;
    if (paused)
        decreaseWaveAmplitude();
    else
        increaseWaveAmplitude();
}

namespace {
// Running the initializer is what registers the reset; the constant itself is not read.
[[maybe_unused]] const bool kVQPlayerWaveViewResetRegistered = platform::ResetRegistry::add(&VQPlayerWaveView::resetForTesting);
} // namespace
