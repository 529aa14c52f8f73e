#include "Classes/pages/DownloadingTableCell.h"

#include "Classes/ui/VQUActivityIndicatorView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

const std::string& DownloadingTableCell::reuseIdentifier() {
    static const std::string identifier = "DownloadingTableCell";
    return identifier;
}

DownloadingTableCell::DownloadingTableCell() : TableViewCell(TableViewCellStyle::Default, reuseIdentifier()) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    const double h = preferredHeight();
    spinner_ = VQUActivityIndicatorView::activityIndicatorWithStyle(1, Color::whiteColor());
    spinner_->setFrame({0, 0, h, h});
    spinner_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(spinner_);
    label_ = std::make_shared<Label>(Rect{0, 0, 10, 10});
    label_->setBackgroundColor(Color::clearColor());
    label_->setFont(Font::systemFontOfSize(16));
    label_->setTextColor(Color::lightGrayColor());
    label_->setTextAlignment(TextAlignment::Left);
    label_->setAutoresizingMask(AutoresizingFlexibleWidth);
    contentView()->addSubview(label_);
}

DownloadingTableCell::~DownloadingTableCell() { spinner_->stopAnimating(); }

void DownloadingTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect content = contentView()->bounds();
    spinner_->setFrame({0, 0, content.height(), content.height()});
    spinner_->startAnimating();
    const double x = spinner_->frame().maxX();
    label_->setFrame({x, 0, content.width() - x, content.height()});
}

const std::string& SimpleTableCell::reuseIdentifier() {
    static const std::string identifier = "SimpleTableCell";
    return identifier;
}

SimpleTableCell::SimpleTableCell() : TableViewCell(TableViewCellStyle::Default, reuseIdentifier()) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    auto& label = textLabel();
    label->setText("");
    label->setTextColor(Color::lightGrayColor());
    label->setFont(Font::systemFontOfSize(16));
    label->setBackgroundColor(Color::clearColor());
}
