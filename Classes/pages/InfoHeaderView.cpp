#include "Classes/pages/InfoHeaderView.h"

#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// Loaded once and shared by every header.
std::shared_ptr<const Image> infoHeaderPlaceholderImage() {
    static const auto image = Image::imageNamed("no_album_art_dark");
    return image;
}

} // namespace

InfoHeaderView::InfoHeaderView(Rect frame) : View(frame), isPad_(userInterfaceIdiomPad()) {
    setBackgroundColor(Color::blackColor());
    setAutoresizingMask(AutoresizingFlexibleWidth);
    const Rect art{0, 0, frame.width(), frame.height()};

    artView_ = std::make_shared<KenBurnsImageView>(art);
    artView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    artView_->setDefaultImage(infoHeaderPlaceholderImage());
    artView_->setCornerRadius(12);
    addSubview(artView_);

    auto overlay = std::make_shared<View>(artView_->bounds());
    overlay->setBackgroundColor(Color::clearColor());
    overlay->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    overlay->setUserInteractionEnabled(false);
    // Darker at the top under the heading and at the bottom, clear in between.
    gradientLayer_ = std::make_shared<GradientView>(artView_->bounds());
    gradientLayer_->setUserInteractionEnabled(false);
    gradientLayer_->setGradient(
        {Color::colorWithWhite(0, 0.3), Color::colorWithWhite(0, 0), Color::colorWithWhite(0, 0), Color::colorWithWhite(0, 0.6)},
        {0, 0.2, 0.8, 1}, {0.5, 0}, {0.5, 1});
    overlay->insertSubview(gradientLayer_, 0);
    addSubview(overlay);

    artButton_ = Button::buttonWithType(ButtonType::Custom);
    artButton_->setFrame(artView_->frame());
    artButton_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(artButton_);

    headingView_ = InfoHeaderViewHeadingView::initWithFrame({0, 12, frame.width(), isPad_ ? 64.0 : 52.0});
    headingView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
    addSubview(headingView_);
    // A strip that grew is put back in place by a full layout.
    headingView_->setGrowthHandler([this] { setNeedsFullLayout(); });
}

InfoHeaderView::~InfoHeaderView() { headingView_->setGrowthHandler({}); }

double InfoHeaderView::preferredHeight() { return userInterfaceIdiomPad() ? 280 : 264; }

void InfoHeaderView::setNeedsFullLayout() {
    rect_ = {};
    setNeedsLayout();
}

void StationInfoHeaderView::setNeedsFullLayout() {
    InfoHeaderView::setNeedsFullLayout();
    headingView()->setNeedsLayout();
}

void InfoHeaderView::layoutSubviews() {
    if (frame().size == rect_.size) return;
    rect_ = frame();
    Rect art = bounds();
    if (isPad_) art = {art.x() + 6, art.y(), art.width() - 12, art.height()};
    artView_->setFrame(art);
    gradientLayer_->setFrame(artView_->frame());
    artButton_->setFrame({0.1, 0.1, bounds().width() - 0.2, bounds().height() - 0.2});
    if (headingView_->isHidden())
        headingView_->setFrame({});
    else
        headingView_->setFrame({0, 12, bounds().width(), headingView_->bounds().height()});
}

void InfoHeaderView::prepareForAnimatedDisplay() { headingView_->setAlpha(0); }

void InfoHeaderView::doAnimatedDisplay() {
    auto heading = headingView_;
    View::animateWithDuration(0.5, 0, 7, [heading] { heading->setAlpha(1); });
}
