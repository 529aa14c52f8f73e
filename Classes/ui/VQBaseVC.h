#pragma once

#include "Classes/ui/VQUAdHost.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <optional>
#include <string>

// The base of every page controller: the page's content view (its bounds less the bottom bar,
// unless the page takes the whole height) and the host of its banner advertisement. A screen
// opts in by answering adEnabled, adZone, adTargets and adOptions; its ad source is made once,
// when it is first set up or asked for a banner, if the zone's switch allows it (a constructor
// cannot see the screen's own answers). Main thread.
class VQBaseVC : public platform::ViewController, public VQUAdHostDelegate {
public:
    enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8 };
    // adOptions bits.
    enum AdOption : unsigned {
        AdOptionBottom = 1,
        AdOptionOverlay = 2,
        AdOptionCloseButtonMask = 0xF0,
        AdOptionCloseButton = 0x10,
        AdOptionHoldPresentationMask = 0xF00,
    };

    VQBaseVC();
    ~VQBaseVC() override;
    std::string className() const override { return "VQBaseVC"; }

    virtual bool adEnabled() const { return false; }
    // The ad zone of the page's banner; none: no ads.
    virtual std::optional<std::string> adZone() const { return std::nullopt; }
    virtual VQUAdHost::Targets adTargets() const { return {}; }
    virtual unsigned adOptions() const { return 0; }
    virtual bool reserveSpaceForTabBar() const { return true; }
    platform::Size nominalBannerAdSize() const;

    // Sent by the application's navigation when it pushes and pops the screen.
    bool setUp();
    bool setDown();
    bool isSetUp() const { return setupState_; }

    void loadBannerIfNeeded();
    // A banner of the page's own web content in place of the zone's ad (320 x 50 before layout).
    bool useCustomBannerAd() const { return useCustomBannerAd_; }
    void setUseCustomBannerAd(bool use);
    void loadCustomBannerAdWebContent(const std::optional<std::string>& urlStr, const std::optional<std::string>& html);
    void addBannerView(const std::shared_ptr<VQUAdBannerView>& view, bool animated, bool fadeIn, double duration);
    void presentBannerAdAnimated(bool animated, bool fadeIn, double duration);
    void dismissBannerAdAnimated(bool animated, bool fadeOut, double duration);
    void removeBannerViewAnimated(bool animated, bool fadeOut, double duration);
    // Hooks for subclasses, inside the slide-in.
    virtual void adjustContentFrameForAdLoad(platform::Rect* contentFrame) { (void)contentFrame; }
    virtual void updateInnerContentWithFrame(const platform::Rect& frame) { (void)frame; }

    const platform::ViewPtr& contentView() const { return contentView_; }
    void setContentView(platform::ViewPtr view) { contentView_ = std::move(view); }
    const std::shared_ptr<VQUAdBannerView>& bannerView() const { return bannerView_; }
    const platform::ViewPtr& shadowContainerView() const { return shadowContainerView_; }
    const std::shared_ptr<platform::ImageView>& shadowView() const { return shadowView_; }
    const std::shared_ptr<VQUAdHost>& adSource() const { return adSource_; }
    void setAdSource(std::shared_ptr<VQUAdHost> source);
    const std::optional<std::string>& companionAdId() const { return companionAdId_; }
    void setCompanionAdId(std::optional<std::string> id) { companionAdId_ = std::move(id); }
    bool bannerOnScreen() const { return bannerOnScreen_; }
    bool dismissed() const { return dismissed_; }
    bool includeShadows() const { return includeShadows_; }
    void setIncludeShadows(bool include) { includeShadows_ = include; }
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool value) { extendedLayoutIncludesOpaqueBars_ = value; }
    bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
    bool showsShadows() const { return includeShadows_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // VQUAdHostDelegate: only this screen's own source is heard.
    void adHostAdViewWasClosed(VQUAdHost& source) override;
    void adHostNeedsNavigationDisabled(VQUAdHost& source) override;
    void adHostNavigationCanBeReenabled(VQUAdHost& source) override;
    void adHostAdViewDidResize(VQUAdHost& source) override;

private:
    void makeAdSourceIfAllowed();
    double tabBarReserve() const;
    void dismissBanner(bool animated, bool fadeOut, bool resizeContent, double duration);
    bool isOwnSource(const VQUAdHost& source) const { return adSource_.get() == &source; }

    platform::ViewPtr contentView_;
    std::shared_ptr<VQUAdBannerView> bannerView_;
    platform::ViewPtr shadowContainerView_;
    std::shared_ptr<platform::ImageView> shadowView_;
    std::shared_ptr<VQUAdHost> adSource_;
    bool adSourceDecided_ = false;
    bool useCustomBannerAd_ = false;
    std::optional<std::string> companionAdId_;
    bool setupState_ = false;
    bool bannerOnScreen_ = false;
    bool dismissed_ = false;
    bool includeShadows_ = true;
    unsigned edgesForExtendedLayout_ = RectEdgeNone;
    bool extendedLayoutIncludesOpaqueBars_ = false;
    bool automaticallyAdjustsScrollViewInsets_ = false;
    platform::ScopedObserver foregroundObserver_;
    platform::SequenceChecker sequence_;
};

// Runs the block on the main thread and waits for it: at once when already there.
void runOnMainThreadSync(const std::function<void()>& block);
