#pragma once

#include "Classes/app/PeravoNavigationController.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/itempages/VQUItemPagePopAnimator.h"
#include "Classes/itempages/VQUItemPageSecondaryContentView.h"
#include "Classes/pages/VQUImageGalleryViewControllerDelegate.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class VQUCardTableView;
class VQUFadingImageTransitionView;
class VQUImageGalleryViewController;
class VQUNavigationBarTransitionView;
class VQUPeravoItemBookmarkButton;
class VQUPeravoItemITMSButton;

namespace platform {
class Button;
class Image;
class Label;
} // namespace platform

// The base of the track, artist and album pages: the page template at once, then the server's
// page the subclass fetches; the cards scroll over a large header picture under a private bar
// that turns opaque as they rise; a pull past the threshold (a tap on the header, the gallery
// button) hands the screen to the picture and the gallery, and Done or a swipe brings the cards
// back. Main thread only.
class VQUItemPageViewController : public VQUPageViewController,
                                  public platform::ScrollViewDelegate,
                                  public platform::GestureRecognizerDelegate,
                                  public VQUItemPageSecondaryContentViewDelegate,
                                  public VQUImageGalleryViewControllerDelegate,
                                  public VQUTransitionControllerDelegate,
                                  public PeravoNavigationPopAnimated {
public:
    explicit VQUItemPageViewController(std::shared_ptr<PeravoItem> item);
    ~VQUItemPageViewController() override;
    std::string className() const override { return "VQUItemPageViewController"; }

    const std::shared_ptr<PeravoItem>& peravoItem() const { return peravoItem_; }
    const std::string& itemPageDefaultXMLTemplatePath() const { return templatePath_; }
    void setItemPageDefaultXMLTemplatePath(std::string path) { templatePath_ = std::move(path); }
    double kInternalTableViewContentInset() const { return headerInset_; }
    long transitionState() const { return transitionState_; }
    long navigationBarTopViewState() const { return navigationBarTopViewState_; }
    bool isShowingPlaceholderHeaderImage() const { return isShowingPlaceholderHeaderImage_; }
    bool itemArtTakeOverTapGestureRecognizerIsAdded() const { return tapAttached_; }
    const std::optional<std::string>& headerImageURL() const { return headerImageURL_; }
    const std::optional<std::string>& savedPageName() const { return savedPageName_; }
    const std::shared_ptr<VQUCardTableView>& cardTableView() const { return cardTableView_; }
    const std::shared_ptr<VQUItemPageSecondaryContentView>& secondaryContentView() const { return secondaryContentView_; }
    const platform::ViewPtr& pageTableViewBackgroundView() const { return pageTableViewBackgroundView_; }
    const std::shared_ptr<VQUNavigationBarTransitionView>& transparentNavigationBar() const { return transparentNavigationBar_; }
    const std::shared_ptr<VQUFadingImageTransitionView>& topFadingShadowImageTransitionView() const { return topShadow_; }
    const std::shared_ptr<platform::Label>& pageTitleTopNavigationBarLabel() const { return pageTitleLabel_; }
    const std::shared_ptr<platform::Label>& galleryTitleTopNavBarLabel() const { return galleryTitleLabel_; }
    const std::shared_ptr<platform::Button>& itemArtTakeOverTopNavigationBarButton() const { return galleryButton_; }
    const std::shared_ptr<platform::BarButtonItem>& doneWithSecondaryViewBarButtonItem() const { return doneItem_; }
    const std::shared_ptr<VQUPeravoItemITMSButton>& buyButton() const { return buyButton_; }
    platform::GestureRecognizer& itemArtTakeOverTapGestureRecognizer() { return *takeOverTap_; }
    const std::shared_ptr<VQUItemPagePopAnimator>& popAnimator() const { return popAnimator_; }
    // The gallery the take-over shows, made with the page's view; its first page is the header
    // picture.
    const std::shared_ptr<VQUImageGalleryViewController>& imageGalleryViewController() const { return gallery_; }
    bool hasGallery() const;

    // Subclass hooks.
    virtual std::optional<std::string> URLForItemPageImage() const { return std::nullopt; }
    virtual std::shared_ptr<const platform::Image> defaultItemPageImage() const;
    virtual void pageDidScroll() {}

    // Loading feedback of the server page's fetch.
    void showPageLoadingSpinner();
    void hidePageLoadingSpinner();
    void showDefaultNetworkErrorAlert();
    // True once the server page could not be fetched and the user was told.
    bool didShowNetworkError() const { return didShowNetworkError_; }
    void appendBarButtonItem(const std::shared_ptr<platform::BarButtonItem>& item);
    bool isGalleryModeEngaged() const;
    bool hidesNavigationBar() const override { return true; }
    bool canInitiateAlbumArtTakeOver() const;
    // Scrolls the cards to the take-over threshold, which starts the take-over.
    void showImageGallery();
    void moveBackFromSecondaryContentViewToTableViewIfPossible();
    void transitionToNavigationBarState(long state, bool animated, std::function<void()> completion = {});
    // The scroll choreography for the card table's offset now.
    void updateTableViewBackgroundOpacity();
    // Gallery events: an image shown while the take-over replaced the page, an image selected;
    // the gallery fetches ahead only while the take-over shows it.
    void imageGalleryViewControllerDidShowGalleryImage(VQUImageGalleryViewController&, std::int64_t index) override;
    void imageGalleryViewControllerDidSelectGalleryImage(VQUImageGalleryViewController&, std::int64_t index) override;
    bool isGalleryActive() override { return isGalleryModeEngaged(); }
    // The header picture's update for a URL, as each page update makes it.
    void updateHeaderImageWithURL(const std::optional<std::string>& url);
    // The static image hosts of the same-image test.
    static std::vector<std::string> staticImageHosts();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerWillUpdatePage() override;
    void cardPageControllerDidUpdatePage() override;

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    bool gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(platform::GestureRecognizer&, platform::GestureRecognizer&) override {
        return true;
    }
    void secondaryContentViewUserTriggeredMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) override;
    bool secondaryContentViewHasGallery(VQUItemPageSecondaryContentView&) override { return hasGallery(); }
    bool secondaryContentViewCanTriggerMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) override {
        return transitionState_ == 2;
    }
    void transitionControllerInteractionDidStart(VQUItemPagePopAnimator&) override;
    // The pop animator (none for a page decoded from an archive: the plain pop).
    std::shared_ptr<platform::ViewControllerAnimatedTransitioning> popAnimationController() override { return popAnimator_; }

    // Voice commands on the item: show the gallery, buy, add to or remove from the favourites,
    // share; a command that cannot be carried out speaks its failure text and changes nothing.
    // Other commands go to the card page's handling.
    std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const override;
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override;
    const std::shared_ptr<VQUPeravoItemITMSButton>& itmsButtonForQuilloCommand() const { return itmsButtonForQuilloCommand_; }
    bool isFetchOutstanding() const { return fetchOutstanding_; }

protected:
    // The subclasses' fetch: the completion hides the spinner and applies the page (after
    // onData) or tells the user; counts as outstanding until it has run.
    void fetchItemPage(const std::string& url, std::function<void()> onData = {});

private:
    std::shared_ptr<VQUItemPageViewController> self() {
        return std::static_pointer_cast<VQUItemPageViewController>(shared_from_this());
    }
    void setTakeOverTapAttached(bool attached);
    void animateTableViewOutOfScreenAndTransitionToSecondaryViewWithCompletionHandler(std::function<void()> completion);
    void headerImageFailed();
    void buyButtonTapped();
    void requestAdRefresh();
    void buyForQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion);
    void changeFavouritesForQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion);
    void shareForQuilloCommand(const VQFQuilloCommand& command);

    std::shared_ptr<PeravoItem> peravoItem_;
    std::string templatePath_;
    double headerInset_;
    long transitionState_ = 0;
    long navigationBarTopViewState_ = 0;
    platform::Point previousTableScrollOffset_;
    bool isShowingPlaceholderHeaderImage_ = false;
    bool tapAttached_ = false;
    bool fetchOutstanding_ = false;
    bool didShowNetworkError_ = false;
    platform::Size contentViewSize_;
    std::shared_ptr<VQUItemPagePopAnimator> popAnimator_;
    std::shared_ptr<VQUCardTableView> cardTableView_;
    std::shared_ptr<VQUItemPageSecondaryContentView> secondaryContentView_;
    platform::ViewPtr pageTableViewBackgroundView_;
    std::shared_ptr<VQUNavigationBarTransitionView> transparentNavigationBar_;
    std::shared_ptr<platform::BarButtonItem> doneItem_;
    std::shared_ptr<platform::BarButtonItem> backItem_;
    std::shared_ptr<VQUFadingImageTransitionView> topShadow_;
    platform::ViewPtr titleArea_;
    std::shared_ptr<platform::Label> pageTitleLabel_;
    std::shared_ptr<platform::Label> galleryTitleLabel_;
    std::shared_ptr<platform::Button> galleryButton_;
    std::optional<std::string> headerImageURL_;
    std::optional<std::string> savedPageName_;
    std::shared_ptr<platform::GestureRecognizer> takeOverTap_;
    std::shared_ptr<VQUPeravoItemITMSButton> buyButton_;
    std::shared_ptr<VQUPeravoItemITMSButton> itmsButtonForQuilloCommand_;
    std::shared_ptr<VQUPeravoItemBookmarkButton> favouriteButtonForQuilloCommand_;
    platform::BarButtonItems rightItemsBackup_;
    std::shared_ptr<VQUImageGalleryViewController> gallery_;
    std::shared_ptr<int> imageRequestOwner_ = std::make_shared<int>(0);
};
