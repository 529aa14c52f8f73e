/*
 * Shows a container's lyrics in one label and tells a delegate which kind of lyrics there is. Each
 * new container brings its own aligner, whose state changes lead back to updateLyricsType, where
 * kind and text are derived afresh. Font, colour and alignment go through applyConfiguration
 * instead. Both ways ask for layout, and layoutSubviews then sizes the label.
 */
#include "Classes/cards/VQULyricsView.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"

std::shared_ptr<VQULyricsView> VQULyricsView::create(platform::Rect frame) {
    auto view = std::make_shared<VQULyricsView>(Private{}, frame);
    view->addSubview(view->linesLabel_);
    view->tapRecognizer_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap, view);
    // Weak, because the view owns the recognizer and the recognizer holds this action: a strong
    // pointer would keep the view alive forever.
    std::weak_ptr<VQULyricsView> weak = view;
    view->tapRecognizer_->setAction([weak](platform::GestureRecognizer& tap) {
        auto self = weak.lock();
        if (!self || tap.state() != platform::GestureState::Ended) return;
        if (auto d = self->delegate_.lock()) d->didTap(*self);
    });
    return view;
}

VQULyricsView::VQULyricsView(Private, platform::Rect frame)
    : View(frame), linesLabel_(std::make_shared<platform::Label>(bounds())) {
    linesLabel_->setNumberOfLines(0);
    linesLabel_->setLineBreakMode(platform::LineBreakMode::ByWordWrapping);
    applyConfiguration();
}

VQULyricsView::~VQULyricsView() {
    // The aligner is only stopped: removing the listener needs shared_from_this, which throws once
    // the last owner is gone.
    if (lyricsAligner_) lyricsAligner_->stop();
}

void VQULyricsView::setContainer(std::shared_ptr<VQDMediaContainer> container) {
    sequence_.checkCalledOnValidSequence();
    if (container == container_) return;
    // Done before the pointer is replaced, while the old aligner can still be reached to detach
    // and stop it.
    if (lyricsAligner_) {
        lyricsAligner_->removeListener(std::static_pointer_cast<VQULyricsView>(shared_from_this()));
        lyricsAligner_->stop();
    }
    container_ = std::move(container);
    lyricsAligner_ = container_ ? VQDPlayerCoordinator::sharedInstance()->lyricsAlignerForMediaContainer(container_) : nullptr;
    if (lyricsAligner_) lyricsAligner_->addListener(std::static_pointer_cast<VQULyricsView>(shared_from_this()));
    updateLyricsType();
}

void VQULyricsView::lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner& aligner, std::int64_t) {
    // A report from an aligner already replaced is ignored.
    if (&aligner == lyricsAligner_.get()) updateLyricsType();
}

void VQULyricsView::updateLyricsType() {
    std::optional<std::string> lyrics;
    if (container_ && container_->track()) lyrics = container_->track()->lyricsFull();
    long type = lyrics && !lyrics->empty() ? LyricsTypeStatic : LyricsTypeNone;
    // Alignment wins over the text: an aligned container is LyricsTypeVersefall even without
    // lyrics, and the label is then empty.
    if (lyricsAligner_ && lyricsAligner_->alignmentState() == VQDPeravoLyricsAligner::kAlignmentAligned)
        type = LyricsTypeVersefall;
    // Set before the early return, since new lyrics of the same type still have to be shown.
    linesLabel_->setText(type == LyricsTypeNone ? std::string() : lyrics.value_or(""));
    setNeedsLayout();
    if (type == lyricsType_) return;
    // Stored before the delegate is told, so that it finds the new type if it asks the view.
    lyricsType_ = type;
    if (auto d = delegate_.lock()) d->lyricsTypeChanged(*this);
}

void VQULyricsView::setOrientation(long orientation) {
    orientation_ = orientation;
    applyConfiguration();
}

void VQULyricsView::setLyricLineConfiguration(VQULyricLineConfiguration configuration) {
    configuration_ = std::move(configuration);
    applyConfiguration();
}

void VQULyricsView::applyConfiguration() {
    linesLabel_->setFont(orientation_ == OrientationLandscape ? configuration_.nonversefallTextFontLandscape
                                                              : configuration_.staticLyricTextFontPortrait);
    linesLabel_->setTextColor(configuration_.staticLyricsTextColor);
    linesLabel_->setTextAlignment(configuration_.lyricsTextAlignment);
    setNeedsLayout();
}

void VQULyricsView::layoutSubviews() {
    const double pad = configuration_.lyricsTextPadding;
    const platform::Rect b = bounds();
    // The lines start at the top, as many as the view's height shows.
    const double width = std::max(0.0, b.width() - 2 * pad);
    const platform::Size fits = linesLabel_->sizeThatFits({width, 0});
    // Text taller than the view is limited to its height: 500 points of text in a 200-point view
    // get a 200-point frame.
    linesLabel_->setFrame({pad, 0, width, std::min(b.height(), fits.height)});
}
