#pragma once

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class PageViewController;

// The pages around the one shown; none ends the pages on that side. With a count above 0 the
// page view shows its own dots at that count, starting at the index.
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual ViewControllerPtr pageViewControllerViewControllerBefore(PageViewController&, const ViewControllerPtr&) = 0;
    virtual ViewControllerPtr pageViewControllerViewControllerAfter(PageViewController&, const ViewControllerPtr&) = 0;
    virtual long presentationCountForPageViewController(PageViewController&) { return 0; }
    virtual long presentationIndexForPageViewController(PageViewController&) { return 0; }
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void pageViewControllerWillTransitionTo(PageViewController&, const std::vector<ViewControllerPtr>&) {}
    // Once per transition that began, completed or not.
    virtual void pageViewControllerDidFinishAnimating(PageViewController&, bool /*finished*/,
                                                      const std::vector<ViewControllerPtr>& /*previous*/, bool /*completed*/) {}
};

// Pages side by side in a horizontal, paging scroll view, one page a screen wide: the shown page
// sits in the middle of three slots, its neighbours (asked of the data source) in the others. A
// drag that settles on a neighbour makes it the shown page and moves the dots. The inner scroll
// view's delegate is free for the page view's user.
class PageViewController : public ViewController {
public:
    enum class NavigationDirection { forward, reverse };
    static constexpr double kPageControlHeight = 37;

    PageViewController();
    ~PageViewController() override;
    std::string className() const override { return "UIPageViewController"; }

    void setDataSource(std::weak_ptr<PageViewControllerDataSource> source) { dataSource_ = std::move(source); }
    void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<ViewControllerPtr>& viewControllers() const { return viewControllers_; }
    // Shows the first of them (the page view shows one page at a time); the completion hears true.
    void setViewControllers(std::vector<ViewControllerPtr> controllers, NavigationDirection direction, bool animated,
                            std::function<void(bool)> completion = {});

    // Loaded with the view.
    const std::shared_ptr<ScrollView>& scrollView();
    const std::shared_ptr<PageControl>& pageControl();

    // A test flick: a drag of one page width towards the next page (leftwards) or the previous.
    void swipe(bool towardsNext);

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    class InnerScrollView;
    void contentMoved();
    void layoutPages();
    void finishTransition(bool completed);
    void showPage(const ViewControllerPtr& page);

    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    std::vector<ViewControllerPtr> viewControllers_;
    ViewControllerPtr before_, after_, pending_;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<PageControl> pageControl_;
    bool relaying_ = false;
};

} // namespace platform
