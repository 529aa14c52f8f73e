/*
 * Builds and lays out a row made of icons, a text label and an optional status view. The setters
 * swap subviews and request a layout; layoutSubviews then does all the positioning. Icons are
 * placed first, then the status view, because the text takes its left edge from the views already
 * placed and its right edge from the status view. The label is created on first use, which may be
 * during layout.
 */
#include "Classes/ui/VQUTaskProgressTableCell.h"

#include "platform/ui/Font.h"

using namespace platform;

namespace {
constexpr double kIconSize = 20;
constexpr double kIconStart = 10;
constexpr double kIconStep = 30;
// Distance from the row's right edge to the status view's left edge; at 20 points wide, the view
// ends 10 points short of the row's edge.
constexpr double kStatusFromRight = 30;
constexpr double kTextGapBeforeStatus = 5;
constexpr double kTextEndWithoutStatus = 20;
constexpr double kTextTop = 0.618;
constexpr double kTextGap = 10;
} // namespace

std::shared_ptr<VQUTaskProgressTableCell> VQUTaskProgressTableCell::initWithStyle(TableViewCellStyle style,
                                                                                  const std::string& reuseIdentifier) {
    return std::make_shared<VQUTaskProgressTableCell>(style, reuseIdentifier);
}

VQUTaskProgressTableCell::VQUTaskProgressTableCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void VQUTaskProgressTableCell::setProgressImages(const std::vector<std::shared_ptr<const Image>>& images) {
    // The old views must leave the row before the list is cleared, or they would stay visible with
    // nothing left to track them.
    for (const auto& view : imageViews_) view->removeFromSuperview();
    imageViews_.clear();
    for (const auto& image : images) {
        auto view = std::make_shared<ImageView>(image);
        view->setContentMode(ContentMode::ScaleAspectFit);
        addSubview(view);
        imageViews_.push_back(view);
    }
    setNeedsLayout();
}

// Creates the label on first call and returns the same one afterwards, so callers can style it
// without a null check.
const std::shared_ptr<Label>& VQUTaskProgressTableCell::progressTextLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>(Rect{0, 0, 10, bounds().height()});
        textLabel_->setBackgroundColor(Color::clearColor());
        // Zero lifts the line limit, letting long text wrap.
        textLabel_->setNumberOfLines(0);
        textLabel_->setTextColor(Color::whiteColor());
        textLabel_->setFont(Font::fontWithName("HelveticaNeue-Light", 17));
        addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

void VQUTaskProgressTableCell::setProgressStatusView(const ViewPtr& view) {
    // The old view is removed before the slot is overwritten; passing null just leaves the row
    // without a status view.
    if (statusView_) statusView_->removeFromSuperview();
    statusView_ = view;
    if (statusView_) addSubview(statusView_);
    setNeedsLayout();
}

double VQUTaskProgressTableCell::xLabelOffset() {
    const auto parent = progressTextLabel()->superview();
    const double middle = contentView()->bounds().width() / 2;
    double offset = 0;
    bool found = false;
    for (const auto& view : parent ? parent->subviews() : std::vector<ViewPtr>{}) {
        const double edge = view->frame().maxX();
        // Only edges strictly left of the middle count, which leaves out a status view on the
        // right. The found flag lets the first match in whatever its value.
        if (edge >= middle || (found && edge <= offset)) continue;
        offset = edge;
        found = true;
    }
    return (found ? offset : 0) + kTextGap;
}

void VQUTaskProgressTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect b = bounds();
    const double iconY = (b.height() - kIconSize) / 2;
    double x = kIconStart;
    for (const auto& view : imageViews_) {
        view->setFrame({x, iconY, kIconSize, kIconSize});
        x += kIconStep;
    }
    // In a row 320 wide, text ends at 300 without a status view; with one at 290 it ends at 285.
    double textEnd = b.width() - kTextEndWithoutStatus;
    if (statusView_) {
        statusView_->setFrame({b.width() - kStatusFromRight, iconY, kIconSize, kIconSize});
        textEnd = statusView_->frame().x() - kTextGapBeforeStatus;
    }
    const auto& text = progressTextLabel();
    // Must follow the icon loop, since it reads their frames. With one icon spanning 10 to 30 the
    // text starts at 40; with two, at 70.
    const double left = xLabelOffset();
    // The clamp keeps the width from going negative when the row is too narrow.
    text->setFrame({left, kTextTop, std::max(0.0, textEnd - left), b.height()});
}
