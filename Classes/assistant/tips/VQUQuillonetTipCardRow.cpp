/*
 * Builds the tip row's views, lays them out and turns touches into delegate calls. setUp creates
 * the views and gives three buttons the same touch handlers, each bound to a Part. A touch down
 * dims the text of that part, and a completed tap goes through tapped, which fades the text back
 * and tells the delegate. layoutSubviews places everything from the row's frame and the subtitle
 * heights set on the row, so those heights must be set before the layout pass that is to use them.
 */
#include "Classes/assistant/tips/VQUQuillonetTipCardRow.h"

#include "Classes/recognition/VQUQuillonetRotatingTipsView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kTipRowBlockGap = 12;
constexpr double kTipRowViewMoreHeight = 49;
} // namespace

// The view members are null until this has run, so the accessors have nothing to give before it.
// The buttons must exist before wireButton takes them by reference.
void VQUQuillonetTipCardRow::setUp() {
    VQUCardRow::setUp();
    titleButton_ = std::make_shared<platform::Button>();
    subtitleRotatingView_ = std::make_shared<VQUQuillonetRotatingTipsView>();
    subtitleButton_ = std::make_shared<platform::Button>();
    viewMoreContainerView_ = std::make_shared<platform::View>();
    separatorLine_ = std::make_shared<platform::View>();
    viewMoreButton_ = std::make_shared<platform::Button>();
    titleButton_->titleLabel()->setFont(platform::Font::fontWithName("HelveticaNeue-Italic", 22));
    titleButton_->titleLabel()->setNumberOfLines(1);
    titleButton_->titleLabel()->setTextAlignment(platform::TextAlignment::Left);
    // Zero lines means no limit, so a long phrase wraps instead of being cut after one line.
    subtitleRotatingView_->queryLabel()->setNumberOfLines(0);
    separatorLine_->setBackgroundColor(platform::Color::colorWithWhite(1, 0.5));
    viewMoreButton_->titleLabel()->setFont(platform::Font::fontWithName("HelveticaNeue-Light", 16));
    viewMoreButton_->titleLabel()->setTextAlignment(platform::TextAlignment::Right);
    wireButton(*titleButton_, Part::Title);
    wireButton(*subtitleButton_, Part::Body);
    wireButton(*viewMoreButton_, Part::ViewMore);
    addSubview(titleButton_);
    addSubview(subtitleRotatingView_);
    // The button lies inside the rotating view, over the phrase, so its frame is in that view's
    // coordinates and starts at 0, 0.
    subtitleRotatingView_->addSubview(subtitleButton_);
    viewMoreContainerView_->addSubview(separatorLine_);
    viewMoreContainerView_->addSubview(viewMoreButton_);
    addSubview(viewMoreContainerView_);
}

void VQUQuillonetTipCardRow::wireButton(platform::Button& button, Part part) {
    // The row owns the buttons and the buttons own these handlers, so a strong pointer here would
    // be a cycle that never frees the row. The row must already be held by a shared_ptr when setUp
    // runs.
    std::weak_ptr<platform::View> weak = shared_from_this();
    // Wraps an action into a touch handler: it does nothing once the row is gone, and holds the
    // row for the length of the action otherwise.
    auto with = [weak, part](auto action) {
        return [weak, part, action](platform::Control&) {
            if (auto self = std::static_pointer_cast<VQUQuillonetTipCardRow>(weak.lock())) action(*self, part);
        };
    };
    button.addTarget(this, with([](VQUQuillonetTipCardRow& row, Part p) { row.textViewOf(p).setAlpha(0.5); }),
                     platform::ControlEventTouchDown);
    button.addTarget(this, with([](VQUQuillonetTipCardRow& row, Part p) { row.textViewOf(p).setAlpha(1); }),
                     platform::ControlEventTouchCancel);
    button.addTarget(this, with([](VQUQuillonetTipCardRow& row, Part p) { row.tapped(p); }), platform::ControlEventTouchUpInside);
}

// For the body this is the rotating view's label and not the button's own, because the phrase is
// drawn there and the button over it only catches touches.
platform::View& VQUQuillonetTipCardRow::textViewOf(Part part) const {
    if (part == Part::Title) return *titleButton_->titleLabel();
    if (part == Part::ViewMore) return *viewMoreButton_->titleLabel();
    return *subtitleRotatingView_->queryLabel();
}

// The text fades back while the delegate already opens the link.
void VQUQuillonetTipCardRow::tapped(Part part) {
    auto* text = &textViewOf(part);
    // The animation block owns the label, so the label lives until the block is released even if
    // the row goes first.
    auto keep = text->shared_from_this();
    platform::View::animateWithDuration(textOpacityAnimationDuration_, [keep] { keep->setAlpha(1); });
    // Locked after the fade has begun, so the text comes back to full opacity even when no
    // delegate is left.
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (part == Part::Title)
        delegate->tipCardRowDidTapTitle();
    else if (part == Part::Body)
        delegate->tipCardRowDidTapBody();
    else
        delegate->tipCardRowDidTapViewMore();
}

void VQUQuillonetTipCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double width = frame().width();
    const double height = frame().height();
    const double textWidth = width - 2 * leftRightPadding_;
    const auto& titleLabel = titleButton_->titleLabel();
    const double titleHeight = titleLabel ? titleLabel->sizeThatFits({textWidth, 1000}).height : 0;
    // A maximum of 0 or less counts as not set; the phrase may then take what the title and 49
    // points for the bar leave. In a row 300 high with a title of 27 that is 300 - 27 - 49 = 224.
    const double maximum = maximumSubtitleHeight_ > 0 ? maximumSubtitleHeight_ : height - titleHeight - kTipRowViewMoreHeight;
    if (shouldShowViewMore_) {
        viewMoreContainerView_->setFrame({bounds().x() + 8, height - kTipRowViewMoreHeight, width - 16, kTipRowViewMoreHeight});
        const auto bar = viewMoreContainerView_->bounds();
        separatorLine_->setFrame({bar.x(), bar.y(), bar.width(), 1});
        viewMoreButton_->setFrame({bar.x(), 3.5, bar.width() - 10, 42});
    }
    const double subtitleHeight = std::min(preferredSubtitleHeight_, maximum);
    // Read from the frame, so the bar must be placed before this line.
    const double barHeight = viewMoreContainerView_->frame().height();
    // Centres title, gap and phrase as one block in the space above the bar. With height 300, bar
    // 49, title 27 and phrase 100: 251 / 2 - 139 / 2 = 56. The phrase then starts at 56 + 27 + 12
    // = 95 and ends at 195, leaving 56 points above and below the block.
    const double titleY = (height - barHeight) / 2 - (titleHeight + subtitleHeight + kTipRowBlockGap) / 2;
    titleButton_->setFrame({leftRightPadding_, titleY, textWidth, titleHeight});
    subtitleRotatingView_->setFrame({leftRightPadding_, titleY + titleHeight + kTipRowBlockGap, textWidth, subtitleHeight});
    subtitleButton_->setFrame({0, 0, subtitleRotatingView_->frame().width(), subtitleRotatingView_->frame().height()});
}
