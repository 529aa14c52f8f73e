#include "Classes/ui/VQUTaskProgressTableCell.h"

#include "platform/ui/Font.h"

using namespace platform;

namespace {
constexpr double kIconSize = 20;
constexpr double kIconStart = 10;
constexpr double kIconStep = 30;
constexpr double kStatusFromRight = 30;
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
    for (const auto& view : imageViews_) view->removeFromSuperview();
    imageViews_.clear();
    for (const auto& image : images) {
        auto view = std::make_shared<ImageView>(image);
        view->setContentMode(ContentMode::ScaleAspectFit);
        contentView()->addSubview(view);
        imageViews_.push_back(view);
    }
    setNeedsLayout();
}

const std::shared_ptr<Label>& VQUTaskProgressTableCell::progressTextLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setNumberOfLines(0);
        textLabel_->setTextColor(Color::whiteColor());
        textLabel_->setFont(Font::systemFontOfSize(14));
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

void VQUTaskProgressTableCell::setProgressStatusView(const ViewPtr& view) {
    if (statusView_) statusView_->removeFromSuperview();
    statusView_ = view;
    if (statusView_) contentView()->addSubview(statusView_);
    setNeedsLayout();
}

void VQUTaskProgressTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect b = contentView()->bounds();
    const double iconY = (b.height() - kIconSize) / 2;
    double x = kIconStart;
    for (const auto& view : imageViews_) {
        view->setFrame({x, iconY, kIconSize, kIconSize});
        x += kIconStep;
    }
    const double statusX = b.width() - kStatusFromRight - kIconSize;
    if (statusView_) statusView_->setFrame({statusX, iconY, kIconSize, kIconSize});
    if (textLabel_) {
        const double left = imageViews_.empty() ? kIconStart : x;
        textLabel_->setFrame({left, 0, std::max(0.0, statusX - 10 - left), b.height()});
    }
}
