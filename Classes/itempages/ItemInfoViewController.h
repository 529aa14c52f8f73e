#pragma once

#include "Classes/net/PeravoGrabberDelegate.h"
#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "Classes/pages/InfoHeaderView.h"
#include "Classes/pages/InfoViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoItem;
class VQDImageCache;
class VQDImageCacheRequest;
class VQDLogger;
class VQDRequestBookkeeper;

// The older info screen of one catalogue item: a table page with a large artwork header and a
// footer that carries the company strip. Merges a fuller copy of the item when one arrives,
// fetches the artwork and logs what was shown. Subclasses give the header kind, the artwork
// address and the fetch handling. Main thread.
class ItemInfoViewController : public InfoViewController, public VQDImageCacheRequestDelegate, public PeravoGrabberDelegate {
public:
    using HeaderMaker = std::function<std::shared_ptr<InfoHeaderView>(platform::Rect)>;

    explicit ItemInfoViewController(std::shared_ptr<PeravoItem> item);
    ~ItemInfoViewController() override;
    std::string className() const override { return "ItemInfoViewController"; }

    void encodeWithCoder(platform::KeyedArchiver& coder) override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::shared_ptr<DefaultFooterView> footerView() override;

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    void setItem(std::shared_ptr<PeravoItem> item);
    const std::shared_ptr<InfoHeaderView>& infoView() const { return infoView_; }
    const std::shared_ptr<VQDLogger>& logCompanyFooter() const { return logCompanyFooter_; }
    bool didMergeNewData() const { return didMergeNewData_; }
    bool imageLogged() const { return imageLogged_; }
    // No artwork to show, or the header shows it: the screen can be drawn.
    bool showsArtwork() const;

    void updateExistingItemFrom(const std::shared_ptr<PeravoItem>& fetched);
    void refreshViewsAndMedia();
    virtual void handleItemDidUpdate();
    void scheduleArtViewAnimations();
    void doArtViewAnimation();
    void loadImage();
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;
    void updateImageWithImage(const std::shared_ptr<const platform::Image>& image);

    // Subclass hooks: the header kind (none: no header) and the artwork address.
    virtual HeaderMaker infoViewClass() const { return nullptr; }
    virtual double infoViewPreferredHeight() const { return InfoHeaderView::preferredHeight(); }
    virtual std::optional<std::string> imageRequestURLStr() const { return std::nullopt; }
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    // The image cache the artwork comes from; the session's unless a test sets one.
    static void setImageCacheProvider(std::function<std::shared_ptr<VQDImageCache>()> provider);

    std::optional<std::string> logGAEventPageIdentity() const override { return eventPageIdentity_; }
    std::optional<std::string> logPageItemID() const override { return loggedItemID_; }
    std::optional<std::string> logPageItemIDType() const override { return loggedItemIDType_; }

protected:
    void setEventPageIdentity(std::optional<std::string> identity) { eventPageIdentity_ = std::move(identity); }
    void setLoggedItemID(std::optional<std::string> id) { loggedItemID_ = std::move(id); }
    void setLoggedItemIDType(std::optional<std::string> type) { loggedItemIDType_ = std::move(type); }
    void logDisplay(const std::string& uiElement, const platform::Dictionary* extra = nullptr);

private:
    bool didAnimateShowing_ = false;
    bool didMergeNewData_ = false;
    bool imageLogged_ = false;
    std::shared_ptr<InfoHeaderView> infoView_;
    std::shared_ptr<PeravoItem> item_;
    std::shared_ptr<VQDLogger> logCompanyFooter_;
    std::unique_ptr<VQDRequestBookkeeper> imageBookkeeper_;
    std::optional<std::string> eventPageIdentity_, loggedItemID_, loggedItemIDType_;
};
