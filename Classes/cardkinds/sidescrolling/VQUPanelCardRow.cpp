/*
 * Draws promotional panels in a strip and lets an invisible page view above it take the swipes.
 * setPanels() leads to rebuild(), which makes the pages, link buttons, strip and dots, and the
 * next layout pass adds the panel views. From then on the page view's scrolling drives the strip
 * through scrollViewDidScroll(), and the dots hold the current page that logging, rotation and
 * correction of the strip rely on. The height has to be set before the panels, because rebuild()
 * places the buttons, mask and shades with it.
 */
#include "Classes/cardkinds/sidescrolling/VQUPanelCardRow.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFPanel.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUPageIndicator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/Device.h"
#include "platform/system/DeviceOrientation.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool isPad() { return platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad; }

// Works byte by byte. The cast to unsigned char is needed because toupper() is undefined for
// negative values; in the default C locale the bytes of non-ASCII UTF-8 letters pass through
// unchanged.
std::string capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

VQUPanelCardRow::VQUPanelCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}

VQUPanelCardRow::~VQUPanelCardRow() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// weak_from_this() is empty until a shared_ptr owns the row, so this registration can't move into
// the constructor. The handler holds the row weakly and so doesn't keep it alive; the destructor
// removes the observer under the same key, this.
void VQUPanelCardRow::setUp() {
    VQUCardRow::setUp();
    std::weak_ptr<platform::View> weak = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        platform::kDeviceOrientationDidChangeNotification, nullptr,
        [weak](const platform::Notification&) {
            if (auto self = std::static_pointer_cast<VQUPanelCardRow>(weak.lock())) self->handleOrientationChange();
        },
        nullptr, this);
}

double VQUPanelCardRow::windowWidth() { return platform::Screen::bounds().size.width; }

// A phone 320 wide gives min(284, 320 - 36) = 284, one 300 wide gives 264, and a pad gives 284
// whatever its width.
double VQUPanelCardRow::panelWidth() {
    if (isPad()) return kMaxPanelWidth;
    return std::min(kMaxPanelWidth, windowWidth() - 2 * kPhoneSideMargin);
}

std::shared_ptr<platform::Label> VQUPanelCardRow::titleLabel(const VQFPanel& panel) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(platform::Font::systemFontOfSize(kTitleFontSize));
    label->setTextColor(panel.titleColor());
    label->setText(capitals(panel.title().value_or("")));
    return label;
}

// Zero lines means no limit, so the text wraps to the width given to sizeThatFits() and its height
// follows from that.
std::shared_ptr<platform::Label> VQUPanelCardRow::contentLabel(const VQFPanel& panel) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(platform::Font::systemFontOfSize(kContentFontSize));
    label->setNumberOfLines(0);
    label->setTextColor(panel.contentColor());
    label->setText(panel.content().value_or(""));
    return label;
}

// The dots are the one record of the page shown. Before rebuild() has made them the answer is 0.
long VQUPanelCardRow::currentPage() const { return indicator_ ? indicator_->currentPage().value_or(0) : 0; }

void VQUPanelCardRow::setPanels(std::optional<std::vector<std::shared_ptr<VQFPanel>>> panels) {
    // Has to be worked out before the move below overwrites panels_. Three panels, then an absent
    // list, then three again counts as a new length and builds afresh, since panels_ is empty in
    // between.
    const bool sameLength = panels && panels_ && panels->size() == panels_->size() && !viewControllers_.empty();
    panels_ = std::move(panels);
    // A list of the same length keeps the pages and panel views built for the one before.
    if (!panels_ || panels_->empty() || sameLength) return;
    rebuild();
}

// Besides the views, this clears the running positions: panelX_ at 0 makes the next panel start a
// new strip, and a stale lastOffset_ or xAnchor_ would shift the new strip by the old one's
// scroll.
void VQUPanelCardRow::tearDown() {
    if (pvc_) pvc_->view()->removeFromSuperview();
    if (sv_) sv_->removeFromSuperview();
    pvc_.reset();
    sv_.reset();
    indicator_.reset();
    gradients_.clear();
    viewControllers_.clear();
    linkButtons_.clear();
    panelViews_.clear();
    panelX_ = lastOffset_ = xAnchor_ = 0;
    didSet_ = false;
}

// Needs a non-empty panels_, as the first page is shown at once, and a row already owned by a
// shared_ptr, as shared_from_this() is used.
void VQUPanelCardRow::rebuild() {
    // A reused row given another count: nothing of the old pages, strip or dots stays.
    tearDown();
    const double h = height_.value_or(0);
    const double window = windowWidth();
    auto self = std::static_pointer_cast<VQUPanelCardRow>(shared_from_this());
    for (std::size_t index = 0; index < panels_->size(); ++index) {
        auto page = std::make_shared<platform::ViewController>();
        page->view()->setBackgroundColor(platform::Color::clearColor());
        auto clear = std::make_shared<platform::View>(platform::Rect{0, 0, window, h});
        clear->setBackgroundColor(platform::Color::clearColor());
        page->view()->addSubview(clear);
        auto button = std::make_shared<platform::Button>();
        // The right edge meets that of the centred panel: with a window of 320 and a panel of 284,
        // x = 160 + 142 - 100 = 202 and the button ends at 302.
        button->setFrame({windowWidth() / 2 + panelWidth() / 2 - buttonWidth_, h - buttonHeight_, buttonWidth_, buttonHeight_});
        // The tag is the panel's index, by which linkTap() finds the link in panels_ at the time
        // of the tap.
        button->setTag(static_cast<long>(index));
        // The row owns the button, so a strong pointer in the handler would form a cycle and
        // neither would be freed.
        std::weak_ptr<VQUPanelCardRow> weak = self;
        button->addTarget(
            this,
            [weak](platform::Control& sender) {
                if (auto row = weak.lock()) row->linkTap(sender.tag());
            },
            platform::ControlEventTouchUpInside);
        clear->addSubview(button);
        linkButtons_.push_back(button);
        viewControllers_.push_back(page);
    }
    // The panel views wait for layoutSubviews(), which builds them once for each rebuild.
    panelViewsDue_ = true;

    // Added before the page view and therefore beneath it. Touches are off here because the page
    // view does the swiping and carries the buttons.
    sv_ = std::make_shared<platform::ScrollView>();
    sv_->setContentSize({4 * window, h});
    sv_->setUserInteractionEnabled(false);
    sv_->setShowsHorizontalScrollIndicator(false);
    sv_->setScrollDelegate(std::shared_ptr<platform::ScrollViewDelegate>(self, self.get()));
    addSubview(sv_);

    pvc_ = std::make_shared<platform::PageViewController>();
    pvc_->setDataSource(std::shared_ptr<platform::PageViewControllerDataSource>(self, self.get()));
    pvc_->setDelegate(std::shared_ptr<platform::PageViewControllerDelegate>(self, self.get()));
    pvc_->view()->setBackgroundColor(platform::Color::clearColor());
    addSubview(pvc_->view());
    // Seen from the page view: its top margin (where the top shade goes) and nothing below the row.
    auto mask = std::make_shared<platform::ShapeLayer>();
    mask->setPath(platform::BezierPath::pathWithRect({-100, -pageMargin_, 2 * window, h + pageMargin_}));
    pvc_->view()->setMaskLayer(mask);
    pvc_->scrollView()->setScrollDelegate(std::shared_ptr<platform::ScrollViewDelegate>(self, self.get()));
    pvc_->pageControl()->setHidden(true);
    // This runs before the dots exist, so a scroll callback arriving from here finds indicator_
    // null; scrollViewDidScroll() checks for that.
    pvc_->setViewControllers({viewControllers_.front()}, platform::PageViewController::NavigationDirection::forward, true);

    indicator_ = std::make_shared<VQUPageIndicator>();
    indicator_->setUserInteractionEnabled(false);
    indicator_->setPageCount(static_cast<long>(panels_->size()));
    indicator_->setCurrentPage(0);
    std::weak_ptr<VQUPageIndicator> weakIndicator = indicator_;
    // The page view's own control is hidden but still reports page changes, and this handler is
    // what moves the dots, and with them currentPage().
    pvc_->pageControl()->setCurrentPageChangeHandler([weakIndicator](long page) {
        if (auto dots = weakIndicator.lock()) dots->setCurrentPage(page);
    });
    pvc_->view()->addSubview(indicator_);

    // With a window of 320 and a margin of 17, the side shades cover x 0 to 17 and 303 to 320, and
    // the top one covers 17 to 303 just above the row, from y -17 to 0.
    const platform::Rect gradientFrames[] = {{0, 0, pageMargin_, h},
                                             {window - pageMargin_, 0, pageMargin_, h},
                                             {pageMargin_, -pageMargin_, window - 2 * pageMargin_, pageMargin_}};
    const char* gradientNames[] = {"education_card_gradient_left", "education_card_gradient_right", "ic_btn_top_gradient"};
    for (int i = 0; i < 3; ++i) {
        auto shade = std::make_shared<platform::ImageView>(platform::Image::imageNamed(gradientNames[i]));
        shade->setFrame(gradientFrames[i]);
        shade->setContentMode(platform::ContentMode::ScaleToFill);
        shade->setUserInteractionEnabled(false);
        pvc_->view()->addSubview(shade);
        gradients_.push_back(shade);
    }
    // The top shade lies at negative y, so clipping to the bounds would hide it.
    pvc_->view()->setClipsToBounds(false);
    setNeedsLayout();
}

void VQUPanelCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    if (!pvc_ || !sv_) return;
    const double h = height_.value_or(bounds().height());
    // The page view and strip overhang the row by the page spacing on both sides: a row 320 wide
    // gives a frame from -6 to 326, 332 wide.
    const platform::Rect spread{-pageSpacing_, 0, bounds().width() + 2 * pageSpacing_, h};
    sv_->setFrame(spread);
    // The page view reaches below the row, where its own dots would sit.
    pvc_->view()->setFrame({spread.x(), 0, spread.width(), h + buttonHeight_});
    pvc_->view()->layoutIfNeeded();
    // For a height of 100, y = 100 - 2.5 - 22 + 1 = 76.5, which puts the middle of the dots at 79,
    // one point below the middle of the 44 high link button.
    indicator_->setFrame({(spread.width() - indicator_->dotsWidth()) / 2, h - kDotsHeight / 2 - buttonHeight_ / 2 + 1,
                          indicator_->dotsWidth(), kDotsHeight});
    if (panelViewsDue_) buildPanelViews();
}

// Fills the strip from left to right. The order matters, as layoutPanelView() places each panel
// after the one before it. A null entry gets no view, while the tags still follow the index in
// panels_.
void VQUPanelCardRow::buildPanelViews() {
    panelViewsDue_ = false;
    for (std::size_t index = 0; index < panels_->size(); ++index) {
        const auto& panel = (*panels_)[index];
        if (!panel) continue;
        auto view = std::make_shared<platform::View>();
        view->setBackgroundColor(panel->backgroundColor());
        view->setTag(static_cast<long>(index));
        const double h = height_.value_or(0);
        double textX = kPanelInset;
        if (panel->imageURL()) {
            auto image =
                std::make_shared<VQUTransitionImageView>(platform::Rect{kPanelInset, kPanelInset, kImageSize, kImageSize});
            image->setImageURL(panel->imageURL(), static_cast<long>(kImageSize));
            image->setContentMode(platform::ContentMode::ScaleAspectFit);
            // All corners with a radius of half the side, 35 of 70, make the image round.
            image->maskRoundCorners(~0u, kImageSize / 2);
            view->addSubview(image);
            textX = kPanelInset + kImageSize + titleSideMargin_;
        }
        auto title = titleLabel(*panel);
        const auto titleSize = title->sizeThatFits({1000, 100});
        title->setFrame({textX, kTitleY, titleSize.width, titleSize.height});
        view->addSubview(title);
        auto content = contentLabel(*panel);
        // In a panel 284 wide the text gets 284 - 30 = 254, or 254 - 85 = 169 beside an image,
        // where it starts at x = 15 + 70 + 11 = 96.
        const double textWidth = panelWidth() - 2 * kPanelInset - (panel->imageURL() ? kPanelInset + kImageSize : 0);
        const auto contentSize = content->sizeThatFits({textWidth, h - kPanelInset - buttonHeight_});
        content->setFrame({textX, title->frame().maxY() + kTitleContentGap, contentSize.width, contentSize.height});
        view->addSubview(content);
        auto tryIt = std::make_shared<platform::Label>();
        tryIt->setText("TRY IT NOW");
        tryIt->setTextColor(platform::Color::whiteColor());
        tryIt->setFont(platform::Font::systemFontOfSize(kContentFontSize));
        // This is the visible caption of the page's untitled button. It starts at 184 in a panel
        // 284 wide; with the first panel at 18 that is 202, the button's own x in a window of 320.
        tryIt->setFrame({panelWidth() - buttonWidth_, h - buttonHeight_, buttonWidth_, buttonHeight_});
        view->addSubview(tryIt);
        panelViews_.push_back(view);
        layoutPanelView(view);
        sv_->addSubview(view);
    }
}

// panelX_ is the running left edge, and 0 means start again with a centred first panel. In a
// window of 320 the panels start at 18, 314 and 610, one pageStep() of 296 apart.
void VQUPanelCardRow::layoutPanelView(const platform::ViewPtr& view) {
    if (panelX_ == 0) panelX_ = isPad() ? (windowWidth() - kMaxPanelWidth) / 2 : (windowWidth() - panelWidth()) / 2;
    view->setFrame({panelX_, 0, panelWidth(), height_.value_or(0)});
    panelX_ = view->frame().maxX() + kPanelGap;
}

void VQUPanelCardRow::handleOrientationChange() {
    if (!sv_) return;
    // The offset set here would otherwise reach stripMoved() and could be taken for a jump.
    guarding_ = true;
    sv_->setContentOffset({pageStep() * currentPage(), sv_->contentOffset().y});
    guarding_ = false;
    lastOffset_ = sv_->contentOffset().x;
    // Lets the next movement of the strip through unchecked, whatever its size.
    didSet_ = true;
    panelX_ = 0;
    for (const auto& view : panelViews_) layoutPanelView(view);
    if (isPad())
        for (const auto& button : linkButtons_)
            button->setFrame({windowWidth() / 2 + panelWidth() / 2 - buttonWidth_, height_.value_or(0) - buttonHeight_,
                              buttonWidth_, buttonHeight_});
}

void VQUPanelCardRow::linkTap(long tag) {
    // The tags date from the last rebuild, while panels_ may since have become absent or empty
    // without one, so the range is checked at each tap.
    if (!panels_ || tag < 0 || static_cast<std::size_t>(tag) >= panels_->size()) return;
    const auto& panel = (*panels_)[static_cast<std::size_t>(tag)];
    const auto link = panel ? panel->link() : nullptr;
    if (!link) return;
    const auto& open = VQUCardPageHooks::current().openExternalLink;
    // Without a hook, or when the hook returns false, the tap is not reported to the delegate.
    if (!open || !open(link, {})) return;
    // A link without a title still names where the tap went.
    if (auto listener = delegate()) listener->panelCardRowDidTapLinkWithTitle(link->title().value_or(""), currentPage());
}

// Null for the first page or an unknown one ends the swiping there; the pages don't wrap round.
platform::ViewControllerPtr VQUPanelCardRow::pageViewControllerViewControllerBefore(platform::PageViewController&,
                                                                                    const platform::ViewControllerPtr& page) {
    auto found = std::find(viewControllers_.begin(), viewControllers_.end(), page);
    if (found == viewControllers_.end() || found == viewControllers_.begin()) return nullptr;
    return *(found - 1);
}

platform::ViewControllerPtr VQUPanelCardRow::pageViewControllerViewControllerAfter(platform::PageViewController&,
                                                                                   const platform::ViewControllerPtr& page) {
    auto found = std::find(viewControllers_.begin(), viewControllers_.end(), page);
    if (found == viewControllers_.end()) return nullptr;
    const auto next = static_cast<std::size_t>(found - viewControllers_.begin()) + 1;
    if (!panels_ || next >= panels_->size() || next >= viewControllers_.size()) return nullptr;
    return viewControllers_[next];
}

long VQUPanelCardRow::presentationCountForPageViewController(platform::PageViewController&) {
    return panels_ ? static_cast<long>(panels_->size()) : 0;
}

// Touches stay off during the transition so that a second swipe can't start in the middle. Both
// the end of the animation and the end of deceleration turn them on again.
void VQUPanelCardRow::pageViewControllerWillTransitionTo(platform::PageViewController& page,
                                                         const std::vector<platform::ViewControllerPtr>&) {
    page.view()->setUserInteractionEnabled(false);
}

// The finished and completed flags are ignored, so a swipe that falls back also reports, with the
// page it fell back to.
void VQUPanelCardRow::pageViewControllerDidFinishAnimating(platform::PageViewController& page, bool,
                                                           const std::vector<platform::ViewControllerPtr>&, bool) {
    if (auto listener = delegate()) listener->panelCardRowDidShowPage(currentPage());
    page.view()->setUserInteractionEnabled(true);
}

// Serves two scroll views, told apart by address: the strip, whose moves are checked, and the page
// view's inner one, whose moves are passed on to the strip.
void VQUPanelCardRow::scrollViewDidScroll(platform::ScrollView& scrollView) {
    if (sv_ && &scrollView == sv_.get()) return stripMoved();
    if (!pvc_ || !sv_ || &scrollView != pvc_->scrollView().get()) return;
    const double w = scrollView.bounds().width();
    const double x = scrollView.contentOffset().x;
    // An offset of one page width counts as rest, and the strip's place is kept as the base for
    // the next swipe. With w = 332 and a step of 296, x = 498 is half a page on and moves the
    // strip 148 past that base.
    if (w - x == 0) {
        xAnchor_ = sv_->contentOffset().x;
    } else if (w > 0) {
        sv_->setContentOffset({xAnchor_ - (w - x) / w * pageStep(), sv_->contentOffset().y});
    }
    // The dots fade out half way between two pages and back in.
    if (!indicator_) return;
    const double W = pvc_->view()->bounds().width() + pageSpacing_;
    // Pulling back before the first page leaves the dots fully visible.
    if (x < W && currentPage() == 0) {
        indicator_->setAlpha(1);
    } else {
        const double half = W / 2;
        // With W = 338, x = 338 gives an alpha of 1 and x = 422.5 gives 0; the value stays at or
        // below 0 until three quarters of the way.
        const double v = std::abs(half - std::abs(W - x));
        indicator_->setAlpha(half > 0 ? (2 * v - half) / half : 1);
    }
}

void VQUPanelCardRow::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) {
    if (pvc_ && &scrollView == pvc_->scrollView().get()) pvc_->view()->setUserInteractionEnabled(true);
}

void VQUPanelCardRow::stripMoved() {
    if (guarding_) return;
    // Changes made here are not observed again.
    guarding_ = true;
    if (didSet_) {
        didSet_ = false;
    } else if (std::abs(sv_->contentOffset().x - lastOffset_) >= pageStep()) {
        // A jump of a whole page step or more in one change: back to the page shown.
        didSet_ = true;
        // guarding_ is still on, so the callback from this line is ignored and didSet_ lasts until
        // the next outside change, which is then accepted without the check.
        sv_->setContentOffset({pageStep() * currentPage(), sv_->contentOffset().y});
    }
    lastOffset_ = sv_->contentOffset().x;
    guarding_ = false;
}
