/*
 * Shows a centred line of text with an activity indicator that runs while items load. The setUp
 * method creates both views, which setState and layoutSubviews then use unchecked, so it has to
 * run first; the stored state decides where layout puts the text.
 */
#include "Classes/cardkinds/lists/VQUMoreItemsCardRow.h"

#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

namespace {

// Read once, shared by all rows.
const std::string& loadingText() {
    static const std::string text = VQULocalizedString::listCardLoadingMoreItems();
    return text;
}
const std::string& idleText() {
    static const std::string text = VQULocalizedString::listCardLoadMoreItems();
    return text;
}

} // namespace

void VQUMoreItemsCardRow::setUp() {
    VQUCardRow::setUp();
    loadingText();
    idleText();
    activityIndicator_ = VQUActivityIndicatorView::activityIndicatorWithStyle(1, nullptr);
    // The factory may return null; a plain indicator takes its place so that the later methods can
    // use the pointer without a check.
    if (!activityIndicator_) activityIndicator_ = std::make_shared<VQUActivityIndicatorView>();
    addSubview(activityIndicator_);
    moreItemsLabel_ = std::make_shared<platform::Label>(bounds());
    moreItemsLabel_->setBackgroundColor(platform::Color::clearColor());
    moreItemsLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowTitle());
    moreItemsLabel_->setFont(VQUIAppearanceFactory::cardSystemFontListRowTitle());
    moreItemsLabel_->setText(idleText());
    addSubview(moreItemsLabel_);
}

void VQUMoreItemsCardRow::setState(unsigned long state) {
    moreItemsLabel_->setText(state != StateIdle ? loadingText() : idleText());
    if (state != StateIdle)
        activityIndicator_->startAnimating();
    else
        activityIndicator_->stopAnimating();
    // Text and animation are applied even when the state is repeated; only a real change needs a
    // new layout, because the label's position depends on the state.
    if (state == state_) return;
    state_ = state;
    setNeedsLayout();
}

void VQUMoreItemsCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double H = bounds().height();
    const platform::Rect indicator = activityIndicator_->frame();
    activityIndicator_->setFrame({9.0, (H - indicator.height()) * 0.5, indicator.width(), indicator.height()});
    moreItemsLabel_->sizeToFit();
    const platform::Rect label = moreItemsLabel_->frame();
    // With an indicator 20 wide, the loading text starts at 9 + 9 + 20 = 38; idle text starts at
    // 9, over the stopped indicator's place.
    const double x = state_ == StateLoading ? activityIndicator_->frame().x() + 9.0 + indicator.width() : 9.0;
    moreItemsLabel_->setFrame({x, (H - label.height()) * 0.5, label.width(), label.height()});
}
