#pragma once

#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQUTranslucentTopBar;
namespace platform {
class Button;
class ImageView;
} // namespace platform

// The voice landing page: a card page with its own translucent bar holding the microphone
// button and its halo, a background that darkens with scrolling, cards that slide in with the
// server's page, and two voice tutorials from the page XML (a one-time coach mark around the
// microphone and a recurring bubble). Main thread only.
class VQUGenericWithMicrophonePageViewController : public VQUGenericPageViewController,
                                                   public VQUCalloutTutorialDelegate,
                                                   public platform::ScrollViewDelegate {
public:
    static constexpr const char* kClassName = "VQUGenericWithMicrophonePageViewController";
    static constexpr const char* kOverlayTutorialKey = "play_page_quillonet_overlay_tutorial";
    static constexpr const char* kTextTutorialKey = "play_page_quillonet_text_tutorial";
    static constexpr const char* kShownCountKey = "playLandingPageShownCountKey";
    static constexpr const char* kBlockingTutorialShownOnceKey = "okQuilloBlockingTutorialShowOnceKey";
    using VoiceSearchStarter = std::function<void(const std::shared_ptr<platform::View>& source)>;

    using VQUGenericPageViewController::VQUGenericPageViewController;
    ~VQUGenericWithMicrophonePageViewController() override;
    std::string className() const override { return kClassName; }
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);
    // The status bar's height at first use plus 44, once per process.
    static double barHeight();

    const std::optional<std::string>& tutorialToShow() const { return tutorialToShow_; }
    void setTutorialToShow(std::optional<std::string> name) { tutorialToShow_ = std::move(name); }
    bool isShortContent() const { return isShortContent_; }
    const std::shared_ptr<VQUCalloutTutorial>& okQuilloBlockingTutorial() const { return okQuilloBlockingTutorial_; }
    const std::shared_ptr<VQUTranslucentTopBar>& navBar() const { return navBar_; }
    const platform::ViewPtr& darkBackgroundView() const { return darkBackgroundView_; }
    const std::shared_ptr<platform::Button>& okQuilloButton();
    const std::shared_ptr<platform::ImageView>& okQuilloBarButtonHaloImageView();
    // The text bubble while it is up.
    const std::shared_ptr<platform::ViewController>& textTutorialOverlay() const { return textTutorialOverlay_; }
    // The shared voice manager unless a test gives its own.
    void setVoiceSearchStarter(VoiceSearchStarter starter) { voiceSearchStarter_ = std::move(starter); }

    bool hidesNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerDidUpdatePage() override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    // The first card starts below the bar, which is clear until the content scrolls under it.
    double gapAboveCard(const VQUCardController& card, long cardIndex,
                        const std::vector<std::shared_ptr<VQUCardController>>& all) override;

    void okQuilloButtonTapped();
    void quilloEnabledByServerStateChanged();
    void ctaButtonTapped();
    void revealButton();

    bool implementsAddSubViews() const override { return true; }
    std::optional<std::vector<platform::ViewPtr>> addSubViews(VQUCalloutTutorial& overlay) override;
    bool implementsCalloutLabelsLaidOut() const override { return true; }
    void calloutLabelsLaidOut(VQUCalloutTutorial& overlay) override;
    bool implementsDismissed() const override { return true; }
    void dismissed(VQUCalloutTutorial& overlay) override;

private:
    void layoutBar();
    void showBlockingTutorialIfNeeded();
    void showTextTutorialIfNeeded();
    void logTutorialEvent(const std::string& page, const std::string& element, const std::string& impression) const;

    std::optional<std::string> tutorialToShow_;
    bool isShortContent_ = true;
    std::shared_ptr<VQUCalloutTutorial> okQuilloBlockingTutorial_;
    platform::ViewPtr darkBackgroundView_;
    std::shared_ptr<VQUTranslucentTopBar> navBar_;
    std::shared_ptr<platform::Button> okQuilloButton_;
    std::shared_ptr<platform::ImageView> okQuilloBarButtonHaloImageView_;
    std::shared_ptr<platform::ViewController> textTutorialOverlay_;
    VoiceSearchStarter voiceSearchStarter_;
    platform::ScopedObserver serverSwitchObserver_;
    platform::ScopedObserver activeServiceObserver_;
};
