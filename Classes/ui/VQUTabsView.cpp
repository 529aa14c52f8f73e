/*
 * Runs a sideways scrolling strip of text tabs. layoutSubviews throws the tabs away and rebuilds
 * them from the texts, sizes them through tabWidths and then reapplies selection, fonts and
 * colours. The font and colour setters store their value and push it into the tabs that exist, so
 * the next rebuild can use it again. A tap runs from the button through tabTapped to
 * setSelectedIndexAnimated and then to the delegate; a selection made in code does not reach the
 * delegate. Strips must come from create, because layout and selection use the scroll view without
 * checking for it.
 */
#include "Classes/ui/VQUTabsView.h"

#include "Classes/ui/TouchesCancellingScrollView.h"
#include "Classes/ui/VQFDrawing.h"

#include "platform/ui/Label.h"

#include <algorithm>

using platform::Rect;

// Builds the parts for the given frame and leaves later resizing to two mechanisms: masks stretch
// the button and the marker, while layoutSubviews places the borders. The strip creates tabs at 20
// by 20, which gives a button of 20 by 18 and a marker of 16 by 2 below it, and sets the real
// frame afterwards.
std::shared_ptr<VQUTabsView::VQUTabView> VQUTabsView::VQUTabView::create(Rect frame) {
    auto tab = std::make_shared<VQUTabView>(frame);
    const double w = frame.width(), h = frame.height();
    tab->textButton = std::make_shared<platform::Button>(Rect{0, 0, w, h - kSelectedViewHeight});
    tab->textButton->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    tab->selectedView = std::make_shared<platform::View>(Rect{2, h - kSelectedViewHeight, w - 4, kSelectedViewHeight});
    tab->selectedView->setUserInteractionEnabled(false);
    tab->selectedView->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleTopMargin);
    const double length = h * kSideBorderLengthScale;
    tab->leftBorder = std::make_shared<platform::View>(Rect{0, (h - length) / 2, kSideBorderWidth, length});
    tab->rightBorder = std::make_shared<platform::View>(Rect{w - kSideBorderWidth, (h - length) / 2, kSideBorderWidth, length});
    for (const auto& border : {tab->leftBorder, tab->rightBorder}) {
        // Both borders start hidden. The strip's layout shows the right one on each tab but the
        // last, so a single line stands between two neighbours.
        border->setHidden(true);
        border->setUserInteractionEnabled(false);
    }
    tab->addSubview(tab->textButton);
    tab->addSubview(tab->selectedView);
    tab->addSubview(tab->leftBorder);
    tab->addSubview(tab->rightBorder);
    return tab;
}

// Keeps the borders at two thirds of the height and centred: a tab 30 points high gets borders 20
// long, starting at y 5.
void VQUTabsView::VQUTabView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height(), length = h * kSideBorderLengthScale;
    leftBorder->setFrame({0, (h - length) / 2, kSideBorderWidth, length});
    rightBorder->setFrame({w - kSideBorderWidth, (h - length) / 2, kSideBorderWidth, length});
}

std::shared_ptr<VQUTabsView> VQUTabsView::create(Rect frame) {
    auto strip = std::make_shared<VQUTabsView>(frame);
    strip->scrollView_ = std::make_shared<TouchesCancellingScrollView>(strip->bounds());
    strip->scrollView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    strip->addSubview(strip->scrollView_);
    return strip;
}

// Widths {50, 100, 50} in a strip of 300 all become 100. With {44, 200, 44} the first tab grows to
// 100, then the 244 still needed exceeds the 200 left, so the others stay at 200 and 44 and the
// total of 344 makes the strip scroll.
std::vector<double> VQUTabsView::tabWidths(const std::vector<double>& natural, double stripWidth) {
    double remaining = 0;
    for (double w : natural) remaining += w;
    std::vector<double> widths;
    double x = 0;
    for (std::size_t j = 0; j < natural.size(); ++j) {
        double width = natural[j];
        // Once this test fails it keeps failing for positive widths: remaining is no longer
        // reduced while x goes on growing.
        if (remaining <= stripWidth - x) {
            width = std::max(natural[j], (stripWidth - x) / static_cast<double>(natural.size() - j));
            remaining -= natural[j];
        }
        widths.push_back(width);
        x += width;
    }
    return widths;
}

void VQUTabsView::setTabsText(std::vector<std::string> texts) {
    if (texts == tabsText_) return;
    tabsText_ = std::move(texts);
    setNeedsLayout();
    layoutIfNeeded();
}

void VQUTabsView::setSelectedIndex(std::size_t index) {
    if (index != selectedIndex_) setSelectedIndexAnimated(index, false);
}

// An index past the last tab is still stored and deselects every tab, but nothing scrolls. This
// lets a selection be set before its tabs exist, since the next layout applies the stored index.
void VQUTabsView::setSelectedIndexAnimated(std::size_t index, bool animated) {
    selectedIndex_ = index;
    // The block captures the locals by reference, so it has to run before this call returns.
    animateWithDuration(animated ? 0.2 : 0, [&] {
        for (std::size_t i = 0; i < tabViewArray_.size(); ++i) {
            const bool selected = i == index;
            tabViewArray_[i]->selectedView->setAlpha(selected ? 1 : 0);
            tabViewArray_[i]->textButton->setSelected(selected);
            tabViewArray_[i]->textButton->titleLabel()->setFont(selected ? selectedTextFont_ : textFont_);
        }
    });
    if (index >= tabViewArray_.size()) return;
    // The least scrolling that shows the whole tab.
    const Rect f = tabViewArray_[index]->frame();
    platform::Point offset = scrollView_->contentOffset();
    if (f.x() < offset.x) {
        offset.x = f.x();
        scrollView_->setContentOffset(offset, animated);
    }
    const double visible = scrollView_->bounds().width();
    // The offset may already hold the move to the left made above. With 300 visible at offset 0, a
    // tab at 280 that is 60 wide ends at 340 and moves the offset to 40. A tab wider than the
    // strip ends up aligned by its right edge.
    if (f.x() + f.width() > offset.x + visible) {
        offset.x += f.x() + f.width() - (offset.x + visible);
        scrollView_->setContentOffset(offset, animated);
    }
}

void VQUTabsView::setTextFont(platform::FontPtr font) {
    textFont_ = std::move(font);
    // The selected tab is skipped because it wears selectedTextFont_.
    for (std::size_t i = 0; i < tabViewArray_.size(); ++i)
        if (i != selectedIndex_) tabViewArray_[i]->textButton->titleLabel()->setFont(textFont_);
}

void VQUTabsView::setSelectedTextFont(platform::FontPtr font) {
    selectedTextFont_ = std::move(font);
    if (selectedIndex_ < tabViewArray_.size())
        tabViewArray_[selectedIndex_]->textButton->titleLabel()->setFont(selectedTextFont_);
}

void VQUTabsView::setTextColor(platform::ColorPtr color) {
    textColor_ = std::move(color);
    for (const auto& tab : tabViewArray_) tab->textButton->setTitleColor(textColor_, platform::ControlStateNormal);
}

void VQUTabsView::setSelectedTextColor(platform::ColorPtr color) {
    selectedTextColor_ = std::move(color);
    for (const auto& tab : tabViewArray_) tab->textButton->setTitleColor(selectedTextColor_, platform::ControlStateSelected);
}

void VQUTabsView::setBorderColor(platform::ColorPtr color) {
    borderColor_ = std::move(color);
    for (const auto& tab : tabViewArray_) {
        tab->leftBorder->setBackgroundColor(borderColor_);
        tab->rightBorder->setBackgroundColor(borderColor_);
    }
}

void VQUTabsView::setSelectedColor(platform::ColorPtr color) {
    selectedColor_ = std::move(color);
    for (const auto& tab : tabViewArray_) tab->selectedView->setBackgroundColor(selectedColor_);
}

// Finds the tab by the identity of its button. A tap on the selected tab does nothing, and the
// delegate is called only after the new index is stored, so it can read selectedIndex. Returning
// right after that call matters too: the delegate may set new texts, which replaces the array this
// loop walks.
void VQUTabsView::tabTapped(platform::Button& button) {
    for (std::size_t i = 0; i < tabViewArray_.size(); ++i) {
        if (tabViewArray_[i]->textButton.get() != &button) continue;
        if (i == selectedIndex_) return;
        setSelectedIndexAnimated(i, true);
        if (auto delegate = delegate_.lock()) delegate->selectedTabChangedWithNewSelectedIndex(static_cast<long>(i));
        return;
    }
}

void VQUTabsView::layoutSubviews() {
    // The old tabs have to leave the scroll view first; clearing the array alone would not take
    // them out of it.
    for (const auto& tab : tabViewArray_) tab->removeFromSuperview();
    tabViewArray_.clear();
    std::vector<double> natural;
    for (const std::string& text : tabsText_) {
        // Adds 30 points of room and keeps a tab at least 44 wide: a text of 10 gives 44, a text
        // of 50 gives 80.
        natural.push_back(std::max(VQFDrawing::calculateSizeWithFont(text, textFont_).width + 30, 44.0));
        auto tab = VQUTabView::create({0, 0, 20, 20});
        tab->textButton->addTarget(
            this, [this](platform::Control& sender) { tabTapped(static_cast<platform::Button&>(sender)); },
            platform::ControlEventTouchUpInside);
        tab->textButton->setTitle(text, platform::ControlStateNormal);
        tab->leftBorder->setBackgroundColor(borderColor_);
        tab->rightBorder->setBackgroundColor(borderColor_);
        tab->selectedView->setBackgroundColor(selectedColor_);
        tabViewArray_.push_back(tab);
        scrollView_->addSubview(tab);
    }
    const double stripWidth = bounds().width(), height = bounds().height();
    const std::vector<double> widths = tabWidths(natural, stripWidth);
    double x = 0;
    for (std::size_t j = 0; j < tabViewArray_.size(); ++j) {
        tabViewArray_[j]->setFrame({x, 0, widths[j], height});
        tabViewArray_[j]->rightBorder->setHidden(j + 1 == tabViewArray_.size());
        x += widths[j];
    }
    scrollView_->setContentSize({std::max(x, stripWidth), height});
    // Must follow the frames and the content size, because selecting reads the tab's frame to
    // scroll to it. The setters below then hand the stored fonts and colours to the new buttons.
    setSelectedIndexAnimated(selectedIndex_, false);
    setTextFont(textFont_);
    setSelectedTextFont(selectedTextFont_);
    setTextColor(textColor_);
    setSelectedTextColor(selectedTextColor_);
}
