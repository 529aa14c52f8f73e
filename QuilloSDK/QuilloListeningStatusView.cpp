/*
 * Shows the listening panel: a title and subtitle that give way to hints after a delay, or to the
 * growing transcription as soon as words arrive. create builds the subviews, and
 * presentWithDuration lays them out and records the resting positions that later animations start
 * from or return to, so it has to come before any transcription. didPresent then starts the help
 * timer, and addTranscription switches help off and moves the text in. dismissWithDuration slides
 * out whichever of title and transcription is showing. Taps on cancel go to the weakly held
 * delegate, taps on help to the style's selector.
 */
#include "QuilloSDK/QuilloListeningStatusView.h"

#include "QuilloSDK/QuilloGradientView.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "QuilloSDK/VQRootSafeArea.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

// Margins are measured to the visible icons; the larger touch area reaches out into them.
constexpr double kStatusMargin = 16;
constexpr double kStatusTouchSize = 44;

platform::Size statusButtonImageSize(const std::shared_ptr<platform::Button>& button) {
    // The help button may not exist, and then it takes no room in the layout.
    if (!button) return {};
    auto image = button->imageForState(platform::ControlStateNormal);
    return image ? image->size() : platform::Size{};
}

// Fits the label's height to its text at the width, keeping its origin.
void fitStatusLabel(platform::Label& label, platform::Point origin, double width) {
    label.setFrame({origin.x, origin.y, width, 0});
    const platform::Size fitted = label.sizeThatFits({width, 10000});
    label.setFrame({origin.x, origin.y, width, fitted.height});
}

platform::Point movedStatusPoint(platform::Point point, double dy) { return {point.x, point.y + dy}; }

} // namespace

std::shared_ptr<QuilloListeningStatusView> QuilloListeningStatusView::create(double width,
                                                                             std::shared_ptr<QuillonetStyle> style) {
    // setUp runs after make_shared because it calls shared_from_this, which needs an owner that
    // does not exist yet inside the constructor.
    auto view = std::make_shared<QuilloListeningStatusView>(width, std::move(style));
    view->setUp();
    return view;
}

QuilloListeningStatusView::QuilloListeningStatusView(double width, std::shared_ptr<QuillonetStyle> style)
    : platform::View({0, 0, width, kHeight + VQRootSafeArea::rootSafeArea().bottom}), style_(std::move(style)),
      bottomInset_(VQRootSafeArea::rootSafeArea().bottom) {}

QuilloListeningStatusView::~QuilloListeningStatusView() {
    // The timer's callback holds only a weak pointer, so this merely removes a call that would do
    // nothing.
    if (helpTimer_) helpTimer_->cancel();
}

void QuilloListeningStatusView::setUp() {
    // Without a style from the caller, a blue background with white text is used, so the code
    // below can rely on style_ being set.
    if (!style_) {
        style_ = std::make_shared<QuillonetStyle>();
        style_->setBackgroundColor(platform::Color::colorWithRed(33 / 255.0, 150 / 255.0, 243 / 255.0, 1));
        style_->setTextColor(platform::Color::whiteColor());
    }
    setBackgroundColor(style_->backgroundColor());
    // Long transcriptions are moved above the top edge, and clipping keeps those lines from being
    // drawn outside the panel.
    setClipsToBounds(true);
    const double width = bounds().width();

    transcriptionLabel_ = std::make_shared<platform::Label>();
    transcriptionLabel_->setFont(fontWithSize(13));
    transcriptionLabel_->setTextColor(style_->textColor());
    transcriptionLabel_->setNumberOfLines(100);
    transcriptionLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    addSubview(transcriptionLabel_);

    // Added after the transcription and before the title, so it covers lines scrolling off the top
    // but not the title.
    topTranscriptionGradientView_ = std::make_shared<QuilloGradientView>(platform::Rect{0, 0, width, 19});
    auto& gradient = topTranscriptionGradientView_->gradientLayer();
    gradient.setStartPoint({0.5, 0});
    gradient.setEndPoint({0.5, 1});
    const platform::ColorPtr background = backgroundColor() ? backgroundColor() : platform::Color::clearColor();
    double r = 0, g = 0, b = 0, a = 0;
    background->getRed(&r, &g, &b, &a);
    // The background color is used at full opacity down to 0.9 of the height and then fades out.
    // At 19 points high, the fade takes the last 1.9 points, so the text disappears softly at the
    // top.
    gradient.setColors({platform::Color::colorWithRed(r, g, b, 1), platform::Color::colorWithRed(r, g, b, 1),
                        platform::Color::colorWithRed(r, g, b, 0)});
    gradient.setLocations({0, 0.9, 1.0});
    topTranscriptionGradientView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    addSubview(topTranscriptionGradientView_);

    titleLabel_ = std::make_shared<platform::Label>();
    titleLabel_->setFont(fontWithSize(18));
    titleLabel_->setTextColor(style_->textColor());
    titleLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setText(style_->titleText().value_or(""));
    addSubview(titleLabel_);

    subtitleLabel_ = std::make_shared<platform::Label>();
    subtitleLabel_->setFont(fontWithSize(13));
    subtitleLabel_->setTextColor(style_->textColor());
    subtitleLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    subtitleLabel_->setNumberOfLines(3);
    subtitleLabel_->setText(style_->subtitleText().value_or(""));
    addSubview(subtitleLabel_);

    auto badge =
        platform::Image::imageNamed(style_->useWhiteAttribution() ? "ic_search_listening_quillonet_attribution_white_transparent"
                                                                  : "ic_search_listening_quillonet_attribution_black");
    attributionImageView_ = std::make_shared<platform::ImageView>(badge);
    addSubview(attributionImageView_);

    // The button handlers capture a weak pointer, because a shared one would make the view own
    // itself through its buttons and never be released.
    std::weak_ptr<QuilloListeningStatusView> weak = std::static_pointer_cast<QuilloListeningStatusView>(shared_from_this());
    if (style_->helpTarget() && style_->helpSelector()) {
        helpButton_ = makeButton("ic_search_listening_help");
        helpButton_->addTarget(
            this,
            [weak](platform::Control&) {
                auto self = weak.lock();
                if (!self) return;
                // The target is held weakly: no target, no action.
                if (self->style_->helpTarget() && self->style_->helpSelector()) self->style_->helpSelector()();
            },
            platform::ControlEventTouchUpInside);
        helpButton_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleBottomMargin);
        // Invisible until presentHelp fades it in.
        helpButton_->setAlpha(0);
        addSubview(helpButton_);
    }
    cancelButton_ = makeButton("ic_search_cancel");
    cancelButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->cancel();
        },
        platform::ControlEventTouchUpInside);
    cancelButton_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin);
    addSubview(cancelButton_);

    // Any one of hint title, hint subtitle or help button is enough to schedule help. The button
    // is tested here, so this has to follow its creation.
    showHelp_ = !style_->hintTitleText().value_or("").empty() || !style_->hintSubtitleText().value_or("").empty() ||
                helpButton_ != nullptr;
}

std::shared_ptr<platform::Button> QuilloListeningStatusView::makeButton(const std::string& imageName) {
    auto button = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
    auto image = platform::Image::imageNamed(imageName);
    // Without a tint color in the style, the image keeps its own colors.
    if (image && style_->buttonTintColor()) image = platform::ImageEffects::templateImage(*image, *style_->buttonTintColor());
    button->setImage(image, platform::ControlStateNormal);
    return button;
}

platform::FontPtr QuilloListeningStatusView::fontWithSize(double size) const {
    // A font name that cannot be loaded is no error: the search goes on through two light faces
    // and ends at the system font.
    if (style_ && style_->fontName())
        if (auto font = platform::Font::fontWithName(*style_->fontName(), size)) return font;
    if (auto font = platform::Font::fontWithName(".SFUIText-Light", size)) return font;
    if (auto font = platform::Font::fontWithName("HelveticaNeue-Light", size)) return font;
    return platform::Font::systemFontOfSize(size);
}

std::string QuilloListeningStatusView::transcription() const { return transcriptionLabel_->text(); }

double QuilloListeningStatusView::textWidth() const {
    // The text column leaves one margin on each side and one before the icons, and is the same for
    // all three labels. With a width of 320 and icons 24 wide, that is 320 - 48 - 24 = 248.
    const double widest = std::max(statusButtonImageSize(helpButton_).width, statusButtonImageSize(cancelButton_).width);
    return bounds().width() - 3 * kStatusMargin - widest;
}

void QuilloListeningStatusView::resetLayout() {
    const double w = bounds().width(), h = bounds().height(), t = textWidth();
    fitStatusLabel(*titleLabel_, {kStatusMargin, kStatusMargin}, t);
    // These centers are the resting places for the animations. They are stored because the labels'
    // own centers change while they slide.
    titleCenter_ = titleLabel_->center();
    fitStatusLabel(*subtitleLabel_, {titleLabel_->frame().x(), titleLabel_->frame().maxY() + 4}, t);
    subtitleCenter_ = subtitleLabel_->center();

    std::string kept = transcriptionLabel_->text();
    // Two blank lines stand in for the text to measure a slot two lines high, and the real text is
    // put back afterwards. Measured with the real text, the slot would depend on what had been
    // said.
    transcriptionLabel_->setText(" \n ");
    fitStatusLabel(*transcriptionLabel_, {kStatusMargin, kStatusMargin}, t);
    transcriptionFrame_ = transcriptionLabel_->frame();
    transcriptionLabel_->setText(std::move(kept));
    // A new layout forgets how tall the last transcription grew.
    maximumTranscriptionHeight_ = 0;

    topTranscriptionGradientView_->setFrame({0, 0, w, 19});
    const platform::Size badge = attributionImageView_->frame().size;
    // The bottom inset is subtracted, since the view was made taller by that amount and the badge
    // must stay above it.
    attributionImageView_->setFrame({12, h - badge.height - 12 - bottomInset_, badge.width, badge.height});

    const platform::Size cancelImage = statusButtonImageSize(cancelButton_);
    // Half of the extra touch size is taken off, so the icon and not the button sits at the
    // margin. With a width of 320 and a 24-point icon, x is 320 - 16 - 24 - 10 = 270, and the icon
    // centered in the 44 points spans 280 to 304, which is 16 from the edge.
    cancelButton_->setFrame({w - kStatusMargin - cancelImage.width - (kStatusTouchSize - cancelImage.width) / 2,
                             h - kStatusMargin - cancelImage.height - (kStatusTouchSize - cancelImage.height) / 2 - bottomInset_,
                             kStatusTouchSize, kStatusTouchSize});
    if (helpButton_) {
        const platform::Size helpImage = statusButtonImageSize(helpButton_);
        helpButton_->setFrame({w - kStatusMargin - helpImage.width - (kStatusTouchSize - helpImage.width) / 2,
                               kStatusMargin - (kStatusTouchSize - helpImage.height) / 2, kStatusTouchSize, kStatusTouchSize});
        // Lines up both icons by their centers, even when their images differ in width.
        helpButton_->setCenter({cancelButton_->center().x, helpButton_->center().y});
    }
}

void QuilloListeningStatusView::updateSubtitleLayout() {
    fitStatusLabel(*subtitleLabel_, subtitleLabel_->frame().origin, textWidth());
    // With no title, the subtitle moves up into its place instead of leaving a gap.
    if (titleLabel_->text().empty()) {
        platform::Rect frame = subtitleLabel_->frame();
        subtitleLabel_->setFrame({frame.x(), titleLabel_->frame().y(), frame.width(), frame.height()});
    }
    // Stored again because the height, and perhaps the position, has changed.
    subtitleCenter_ = subtitleLabel_->center();
}

void QuilloListeningStatusView::resizeTranscription() {
    fitStatusLabel(*transcriptionLabel_, transcriptionLabel_->frame().origin, transcriptionFrame_.width());
    platform::Rect frame = transcriptionLabel_->frame();
    // The label grows but does not shrink between layouts. If a revised text needs 32 points after
    // one that needed 48, it stays at 48, so the text does not jump while words are being
    // corrected.
    const double height = std::max(frame.height(), maximumTranscriptionHeight_);
    transcriptionLabel_->setFrame({frame.x(), frame.y(), frame.width(), height});
    maximumTranscriptionHeight_ = height;
}

void QuilloListeningStatusView::presentWithDuration(double duration) {
    // The layout comes first because the animation reads the centers it records.
    resetLayout();
    animateTitleWithType(0, duration);
}

void QuilloListeningStatusView::dismissWithDuration(double duration) {
    if (!transcriptionLabel_->text().empty())
        animateTranscriptionWithType(2, duration);
    else
        animateTitleWithType(2, duration);
}

void QuilloListeningStatusView::didPresent() {
    if (!showHelp_) return;
    // A repeated call restarts the delay instead of leaving two timers running.
    if (helpTimer_) helpTimer_->cancel();
    std::weak_ptr<QuilloListeningStatusView> weak = std::static_pointer_cast<QuilloListeningStatusView>(shared_from_this());
    helpTimer_ = platform::RunLoop::main().schedule(kHelpDelay, [weak] {
        if (auto self = weak.lock()) self->presentHelp();
    });
}

void QuilloListeningStatusView::presentHelp() {
    // Checked again because words may have arrived while the timer was running.
    if (!showHelp_) return;
    if (helpButton_) platform::View::animateWithDuration(0.1, 0, 0, [this] { helpButton_->setAlpha(1); });
    platform::View::transitionWithView(titleLabel_, 0.1, 0,
                                       [this] { titleLabel_->setText(style_->hintTitleText().value_or("")); });
    platform::View::transitionWithView(subtitleLabel_, 0.1, 0,
                                       [this] { subtitleLabel_->setText(style_->hintSubtitleText().value_or("")); });
    // Comes after both text changes, because it measures the new subtitle and looks at whether the
    // title is empty.
    updateSubtitleLayout();
}

void QuilloListeningStatusView::addTranscription(const std::string& text, bool animated) {
    if (text.empty()) return;
    // Set before the comparison below, so any non-empty text ends help for good, including a timer
    // that is already running.
    showHelp_ = false;
    if (text == transcriptionLabel_->text()) return;
    platform::View::animateWithDuration(0.1, 0, 0, [this] { subtitleLabel_->setAlpha(0); });
    animateTitleWithType(1, animated ? 0.3 : 0);
    // Read before the text is replaced, since it decides between the first entrance and a scroll.
    const bool hadText = !transcriptionLabel_->text().empty();
    transcriptionLabel_->setText(text);
    // The animations below take the label's frame as their starting point, so the new height must
    // be in place first.
    resizeTranscription();
    if (hadText)
        animateTranscriptionWithType(1, animated ? 0.1 : 0);
    else
        animateTranscriptionWithType(0, animated ? 0.3 : 0);
}

void QuilloListeningStatusView::cancel() {
    // Only tells the delegate; the panel does not dismiss itself.
    if (auto delegate = delegate_.lock()) delegate->listeningStatusViewDidCancel(*this);
}

// Type 0 brings title and subtitle in from below, type 1 sends the title out upwards, and type 2
// drops both out downwards. The distance is one title height.
void QuilloListeningStatusView::animateTitleWithType(int type, double duration) {
    const double lift = titleLabel_->frame().height();
    if (type == 0) {
        // Placed at the start of the movement outside the animation block, so only the way back to
        // rest is animated.
        titleLabel_->setCenter(movedStatusPoint(titleCenter_, lift));
        subtitleLabel_->setCenter(movedStatusPoint(subtitleLabel_->center(), lift));
        titleLabel_->setAlpha(0);
        subtitleLabel_->setAlpha(0);
        platform::View::animateWithDuration(duration, 0, 0, [this] {
            titleLabel_->setCenter(titleCenter_);
            subtitleLabel_->setCenter(subtitleCenter_);
            titleLabel_->setAlpha(1);
            subtitleLabel_->setAlpha(1);
        });
    } else if (type == 1) {
        platform::View::animateWithDuration(duration, 0, 0, [this, lift] {
            // Measured from the stored center and not the current one, so repeating this for each
            // new piece of text does not push the title further up. The subtitle is faded by
            // addTranscription.
            titleLabel_->setCenter(movedStatusPoint(titleCenter_, -lift));
            titleLabel_->setAlpha(0);
        });
    } else if (type == 2) {
        platform::View::animateWithDuration(duration, 0, 0, [this, lift] {
            titleLabel_->setCenter(movedStatusPoint(titleCenter_, lift));
            subtitleLabel_->setCenter(movedStatusPoint(subtitleLabel_->center(), lift));
            titleLabel_->setAlpha(0);
            subtitleLabel_->setAlpha(0);
        });
    }
}

// Type 0 is the first entrance, type 1 the scroll for longer text and type 2 the exit.
void QuilloListeningStatusView::animateTranscriptionWithType(int type, double duration) {
    const platform::Rect frame = transcriptionLabel_->frame();
    if (type == 0) {
        // The text starts at the subtitle's height and rises to the slot, as if it took over from
        // the subtitle.
        transcriptionLabel_->setFrame({frame.x(), subtitleLabel_->frame().y(), frame.width(), frame.height()});
        transcriptionLabel_->setAlpha(0);
        platform::View::animateWithDuration(duration, 0, 0, [this, frame] {
            transcriptionLabel_->setFrame({frame.x(), transcriptionFrame_.y(), frame.width(), frame.height()});
            transcriptionLabel_->setAlpha(1);
        });
    } else if (type == 1) {
        // Text that fits the two-line slot needs no scrolling.
        if (frame.height() <= transcriptionFrame_.height()) return;
        platform::View::animateWithDuration(duration, 0, 0, [this, frame] {
            // Keeps the bottom edge on the bottom of the slot, so the newest words stay visible.
            // With a slot from 16 to 48 and text 64 high, y becomes 48 - 64 = -16 and the oldest
            // lines pass under the gradient and out of the panel.
            transcriptionLabel_->setFrame(
                {frame.x(), transcriptionFrame_.maxY() - frame.height(), frame.width(), frame.height()});
        });
    } else if (type == 2) {
        const double lift = titleLabel_->frame().height();
        platform::View::animateWithDuration(duration, 0, 0, [this, frame, lift] {
            // Moves down from wherever scrolling left the text, by the same distance the title
            // uses.
            transcriptionLabel_->setFrame({frame.x(), frame.y() + lift, frame.width(), frame.height()});
            transcriptionLabel_->setAlpha(0);
        });
    }
}
