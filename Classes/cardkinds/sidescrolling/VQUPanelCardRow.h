#pragma once

#include "Classes/cardkinds/sidescrolling/VQUPanelCardRowDelegate.h"
#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/PageViewController.h"

#include <memory>
#include <optional>
#include <vector>

class VQFPanel;
class VQUPageIndicator;

namespace platform {
class Button;
class Label;
} // namespace platform

// The panel card's one row: the panels drawn side by side in a strip that takes no touches, under
// a transparent page view of one page per panel that does the swiping; the strip follows the page
// view, dots show the page, and a button at the bottom right of each page follows its panel's
// link. A list of the same length keeps what was built; another length builds afresh, dropping
// the old pages, buttons and panel views. Main thread only.
class VQUPanelCardRow : public VQUCardRow,
                        public platform::PageViewControllerDataSource,
                        public platform::PageViewControllerDelegate,
                        public platform::ScrollViewDelegate {
public:
    static constexpr const char* kClassName = "VQUPanelCardRow";
    static constexpr double kPanelInset = 15, kTitleY = 18, kTitleContentGap = 3, kPhoneSideMargin = 18;
    static constexpr double kMaxPanelWidth = 284, kDotsHeight = 5, kPanelGap = 12, kImageSize = 70;
    static constexpr double kTitleFontSize = 16, kContentFontSize = 12;
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    explicit VQUPanelCardRow(std::string reuseIdentifier);
    ~VQUPanelCardRow() override;
    std::string className() const override { return kClassName; }

    // The window's width as panels are laid out in it, and the panel width it gives.
    static double windowWidth();
    static double panelWidth();
    // The panel's title label and content label as measured and shown.
    static std::shared_ptr<platform::Label> titleLabel(const VQFPanel& panel);
    static std::shared_ptr<platform::Label> contentLabel(const VQFPanel& panel);

    std::shared_ptr<VQUPanelCardRowDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUPanelCardRowDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::vector<std::shared_ptr<VQFPanel>>>& panels() const { return panels_; }
    void setPanels(std::optional<std::vector<std::shared_ptr<VQFPanel>>> panels);
    std::optional<double> height() const { return height_; }
    void setHeight(std::optional<double> height) { height_ = height; }

    const std::vector<platform::ViewControllerPtr>& viewControllers() const { return viewControllers_; }
    const std::vector<std::shared_ptr<platform::Button>>& linkButtons() const { return linkButtons_; }
    const std::vector<platform::ViewPtr>& panelViews() const { return panelViews_; }
    const std::shared_ptr<platform::PageViewController>& pageView() const { return pvc_; }
    const std::shared_ptr<platform::ScrollView>& strip() const { return sv_; }
    const std::shared_ptr<VQUPageIndicator>& indicator() const { return indicator_; }
    long currentPage() const;

    void linkTap(long tag);
    void handleOrientationChange();

    // The page view.
    platform::ViewControllerPtr pageViewControllerViewControllerBefore(platform::PageViewController&,
                                                                       const platform::ViewControllerPtr& page) override;
    platform::ViewControllerPtr pageViewControllerViewControllerAfter(platform::PageViewController&,
                                                                      const platform::ViewControllerPtr& page) override;
    long presentationCountForPageViewController(platform::PageViewController&) override;
    long presentationIndexForPageViewController(platform::PageViewController&) override { return 0; }
    void pageViewControllerWillTransitionTo(platform::PageViewController&,
                                            const std::vector<platform::ViewControllerPtr>&) override;
    void pageViewControllerDidFinishAnimating(platform::PageViewController&, bool,
                                              const std::vector<platform::ViewControllerPtr>&, bool) override;
    // The page view's inner scroll view and the strip.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

protected:
    void setUp() override;
    void layoutSubviews() override;

private:
    void rebuild();
    void tearDown();
    void buildPanelViews();
    void layoutPanelView(const platform::ViewPtr& view);
    void stripMoved();
    double pageStep() const { return panelWidth() + kPanelGap; }

    std::weak_ptr<VQUPanelCardRowDelegate> delegate_;
    double titleSideMargin_ = 11;
    std::optional<std::vector<std::shared_ptr<VQFPanel>>> panels_;
    std::optional<double> height_;
    std::vector<platform::ViewControllerPtr> viewControllers_;
    std::vector<std::shared_ptr<platform::Button>> linkButtons_;
    std::vector<platform::ViewPtr> panelViews_;
    bool panelViewsDue_ = false;
    std::shared_ptr<platform::PageViewController> pvc_;
    std::shared_ptr<platform::ScrollView> sv_;
    std::shared_ptr<VQUPageIndicator> indicator_;
    std::vector<platform::ViewPtr> gradients_;
    double panelX_ = 0;
    double lastOffset_ = 0;
    double xAnchor_ = 0;
    double buttonHeight_ = 44;
    double buttonWidth_ = 100;
    bool didSet_ = false;
    bool guarding_ = false;
    double pageSpacing_ = 6;
    double pageMargin_ = 17;
};
