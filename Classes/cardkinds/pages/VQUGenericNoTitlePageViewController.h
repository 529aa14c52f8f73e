#pragma once

#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "platform/ui/ScrollView.h"

#include <memory>

// A landing page without a navigation bar: its first card starts below the status bar unless
// it is laid out to fill the top of the screen, a black strip over the status bar fades in as the
// content scrolls up, and the cards slide up into place once the server's page is in (or its
// fetch failed). On screen it clears the History tab's dot and, when the active streaming service
// changes, has the tab bar open History afresh. Main thread only.
class VQUGenericNoTitlePageViewController : public VQUGenericPageViewController, public platform::ScrollViewDelegate {
public:
    static constexpr const char* kClassName = "VQUGenericNoTitlePageViewController";
    // The streaming-service manager's notification, posted above this area.
    static constexpr const char* kActiveServiceChangedNotification = "activeServiceChanged";
    // Where the cards start their slide, and its spring.
    static constexpr double kRevealStartY = 300;
    static constexpr double kRevealDuration = 0.7, kRevealDelay = 0.25, kRevealDamping = 0.6;

    VQUGenericNoTitlePageViewController(std::string templatePath, std::optional<std::string> fetchURL,
                                        std::optional<std::string> pageName, bool shouldDoServerUpdate = true,
                                        bool showBannerAd = false);
    ~VQUGenericNoTitlePageViewController() override;
    std::string className() const override { return kClassName; }
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    bool hidesNavigationBar() const override { return true; }
    double statusBarHeight() const { return statusBarHeight_; }
    const platform::ViewPtr& statusBarLayer() const { return statusBarLayer_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void activeServiceChangedWithNotification();
    double gapAboveCard(const VQUCardController& card, long cardIndex,
                        const std::vector<std::shared_ptr<VQUCardController>>& all) override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerDidUpdatePage() override;
    void cardPageControllerFailedToParseData() override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    // The strip's opacity at a content offset: clear at rest, black after one status-bar height.
    static double statusBarOpacity(double offsetY, double statusBarHeight);

private:
    void reveal();

    double statusBarHeight_;
    platform::ViewPtr statusBarLayer_;
};
