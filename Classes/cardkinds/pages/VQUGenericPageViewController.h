#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/cards/VQUPageViewController.h"

#include <optional>
#include <string>

struct VQUPageRequest;
class VQUPageUnreachableView;
namespace platform {
class Timer;
}

// The generic card page: when its view loads it shows its template file and then, when its
// page-map entry asks for it, the page fetched from the secure API with its fetch query. A
// failed fetch keeps what shows and tells the user; a page left with no cards says the network
// cannot be reached and offers to ask again. While it is on screen a failed page is asked for
// again every kRetryInterval seconds, so it fills in once the server answers. Main thread only.
class VQUGenericPageViewController : public VQUPageViewController {
public:
    static constexpr const char* kClassName = "VQUGenericPageViewController";
    static constexpr double kRetryInterval = 5;

    VQUGenericPageViewController(std::string templatePath, std::optional<std::string> fetchURL,
                                 std::optional<std::string> pageName, bool shouldDoServerUpdate = true,
                                 bool showBannerAd = false);
    std::string className() const override { return kClassName; }

    // The page manager's builder of the generic page types.
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    const std::string& templatePath() const { return templatePath_; }
    const std::optional<std::string>& fetchURL() const { return fetchURL_; }
    bool shouldDoServerUpdate() const { return shouldDoServerUpdate_; }
    bool showBannerAd() const { return showBannerAd_; }
    // The page map's "show_banner_ad": the page carries its zone's banner.
    bool adEnabled() const override { return showBannerAd_; }
    // True once a fetch has failed and the user was told.
    bool didShowNetworkError() const { return didShowNetworkError_; }
    // Shown while the server's page is missing and no card shows; else none.
    const std::shared_ptr<VQUPageUnreachableView>& unreachableView() const { return unreachableView_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerDidUpdatePage() override;
    virtual void showDefaultNetworkErrorAlert();
    // The table takes the background colour of the last card.
    void changeTableViewBackgroundColorToCardBackgroundColor();
    // List pages set a lone list card, or an image card over a list card, flush to the top.
    double gapAboveCard(const VQUCardController& card, long cardIndex,
                        const std::vector<std::shared_ptr<VQUCardController>>& all) override;
    // The gap those list pages give, or none where the base decides; by page type.
    static std::optional<double> listPageGapAboveCard(VQFPageType pageType,
                                                      const std::vector<std::shared_ptr<VQUCardController>>& all);

protected:
    // `userAsked`: the user wants to hear how it went, even when an earlier failure was told.
    void fetchPage(bool userAsked = true);
    // For a page whose own bar covers its top `covered` points: the first card starts below them.
    double gapAboveCardBelow(double covered, const VQUCardController& card, long cardIndex,
                             const std::vector<std::shared_ptr<VQUCardController>>& all);

private:
    std::string templatePath_;
    std::optional<std::string> fetchURL_;
    bool shouldDoServerUpdate_;
    bool showBannerAd_;
    bool didShowNetworkError_ = false;
    bool fetchFailed_ = false;
    bool onScreen_ = false;
    std::shared_ptr<VQUPageUnreachableView> unreachableView_;
    std::shared_ptr<platform::Timer> retryTimer_;

    void fetchFailed(bool userAsked);
    void scheduleRetry();
    void cancelRetry();
    void removeUnreachableView();
    // Adds a view to the content view under the toast that shows, if one does: the card table
    // made when the template's parse lands, or the word that the network is missing, would
    // otherwise cover the toast that says so.
    void addContentSubview(const platform::ViewPtr& subview);
};
