/*
 * Keeps a spinner in the middle of the view: the constructor makes and adds it, and each layout
 * pass centres it again from its own size.
 */
#include "Classes/itempages/VQUItemPageViewControllerLoadActivityView.h"

#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include <cmath>

VQUItemPageViewControllerLoadActivityView::VQUItemPageViewControllerLoadActivityView(platform::Rect frame)
    : View(frame), indicator_(VQUActivityIndicatorView::activityIndicatorWithStyle(
                       2, VQUIAppearanceFactory::homePageLoadingLoadingColorTint())) {
    if (indicator_) addSubview(indicator_);
    setNeedsLayout();
}

void VQUItemPageViewControllerLoadActivityView::layoutSubviews() {
    View::layoutSubviews();
    if (!indicator_) return;
    const platform::Size size = indicator_->bounds().size;
    // Floored so that the origin falls on whole points: a 37 wide spinner in 320 gives 141, not
    // 141.5.
    indicator_->setFrame({std::floor((bounds().width() - size.width) / 2), std::floor((bounds().height() - size.height) / 2),
                          size.width, size.height});
}
