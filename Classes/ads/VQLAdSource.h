#pragma once

#include "Classes/ads/VQLAdPackage.h"
#include "Classes/ads/VQLAdTypeSource.h"
#include "Classes/ui/VQUAdHost.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"
#include "platform/system/LocationManager.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQLAdSource;
class VQDXMLDocumentFetcher;
class VQDImageCache;

// The screen's side of an ad source. Main thread.
class VQLAdSourceDelegate {
public:
    virtual ~VQLAdSourceDelegate() = default;
    virtual void adSourceNeedsNavigationDisabled(VQLAdSource&) = 0;
    virtual void adSourceNavigationCanBeReenabled(VQLAdSource&) = 0;
    virtual void adSourceWillChangeAdForType(VQLAdSource&, std::size_t) {}
    virtual void adSourceDidChangeAdForType(VQLAdSource&, std::size_t) {}
    virtual void adSourceDidErrorForType(VQLAdSource&, std::size_t) {}
    virtual void adSourceAdViewWasClosed(VQLAdSource&) {}
    virtual void adSourceAdViewDidResize(VQLAdSource&) {}
    virtual void adSourceWillPresentAdModallyForType(VQLAdSource&, std::size_t) {}
    virtual void adCustomDFPDidFinishLoading(VQLAdSource&) {}
};

// The one object a screen talks to for ads in a zone: it fetches the zone's ad package once (or
// takes one it was handed), gives each of its four type sources its list, passes their reports
// on, sends the ad log, counts impressions and opens the addresses ads ask for. Main thread.
class VQLAdSource : public VQLAdTypeSourceDelegate, public VQUAdHost, public std::enable_shared_from_this<VQLAdSource> {
public:
    static constexpr std::size_t kTypeCount = 4;
    // The longest the ad package may take; a fetch past it ends as failed.
    static constexpr double kFetchTimeout = 15;

    // What the ad layer asks of the application above it; the launch installs them.
    struct Hooks {
        std::function<bool(const std::string& url)> handleAppURL; // one of the application's own links
        std::function<bool(const std::string& url)> canOpenExternally;
        std::function<void(const std::string& url)> openExternally;
        std::function<void(const std::shared_ptr<platform::ViewController>& owner, const std::string& url)> pushWebPage;
        std::function<std::shared_ptr<VQDImageCache>()> imageCache; // for image ads
        // The user's last known location, only when the user allows ads to use it.
        std::function<std::optional<platform::Location>()> adLocation;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    // What went out and came back, for the command line and tests.
    struct Observer {
        std::function<void(const std::string& url)> fetchStarted;
        std::function<void(bool ok)> fetchEnded;
        std::function<void(const std::string& url)> logSent;
    };

    VQLAdSource() = default;
    explicit VQLAdSource(std::weak_ptr<platform::ViewController> owner);
    ~VQLAdSource() override;
    static std::shared_ptr<VQLAdSource> initWithOwningViewController(std::weak_ptr<platform::ViewController> owner);

    void setUp() override;
    void setDown() override;
    std::shared_ptr<VQLAdView> adViewForType(std::size_t type, platform::Size nominalSize);
    std::shared_ptr<VQUAdBannerView> bannerViewForType(std::size_t type, platform::Size nominalSize) override {
        return adViewForType(type, nominalSize);
    }
    void adBecameVisibleForType(std::size_t type) override;
    void adBecameInvisibleForType(std::size_t type) override;
    void sendDeferredLoad();
    // The package is being fetched, or the type's waterfall waits for an answer.
    bool isLoadingType(std::size_t type) const override;
    void sendDeferredDisplay();
    std::optional<platform::Dictionary> getDFPJsonDict() const;
    void simulateDFPTap();

    // The fetch address for the zone and targets: keys and values encoded.
    std::string fetchURL() const;
    // The log address for an item.
    static std::string logURL(const VQLAdLogItem& item);

    std::shared_ptr<platform::ViewController> owningViewController() const { return owningViewController_.lock(); }
    void setOwningViewController(std::weak_ptr<platform::ViewController> owner) override;
    void setDelegate(std::weak_ptr<VQLAdSourceDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::string>& zone() const { return zone_; }
    void setZone(std::optional<std::string> zone) override { zone_ = std::move(zone); }
    // Targets in the order they are sent.
    const Targets& targets() const { return targets_; }
    void setTargets(Targets targets) override { targets_ = std::move(targets); }
    // The banner host's side: told of closing, navigation and size, as the delegate is.
    void setHostDelegate(std::weak_ptr<VQUAdHostDelegate> delegate) override { hostDelegate_ = std::move(delegate); }
    void setAdPackage(std::shared_ptr<VQLAdPackage> package) { adPackage_ = std::move(package); }
    bool includeCloseButtonTopLeft() const { return includeCloseButtonTopLeft_; }
    void setIncludeCloseButtonTopLeft(bool include) override;
    void setUseDeferredLoad(bool value) { useDeferredLoad_ = value; }
    void setUseDeferredDisplay(bool value) { useDeferredDisplay_ = value; }
    bool coveredByAd() const { return coveredByAd_; }
    bool isSetUp() const { return isSetUp_; }
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    const std::array<std::shared_ptr<VQLAdTypeSource>, kTypeCount>& typeSources() const { return typeSources_; }

    // VQLAdTypeSourceDelegate
    void typeSourceWillLoadAd(VQLAdTypeSource& source) override;
    void typeSourceDidLoadAd(VQLAdTypeSource& source) override;
    void typeSourceFailedToLoadAd(VQLAdTypeSource& source) override;
    void typeSourceDidLogItem(VQLAdTypeSource& source, const std::shared_ptr<VQLAdLogItem>& item) override;
    void typeSourceNeedsNavigationDisabled(VQLAdTypeSource& source) override;
    void typeSourceNavigationCanBeReenabled(VQLAdTypeSource& source) override;
    void typeSourceRequestsOpenURL(VQLAdTypeSource& source, const std::string& url, bool externally) override;
    void typeSourceDidResizeAd(VQLAdTypeSource& source) override;
    void typeSourceAdViewWasClosed(VQLAdTypeSource& source) override;
    void typeSourceWillModallyCoverOwningViewController(VQLAdTypeSource& source) override;
    void typeSourceWillModallyUncoverOwningViewController(VQLAdTypeSource& source) override;
    void typeSourceWillDisplayDeferredAd(VQLAdTypeSource& source) override;
    void typeSourceWillDisplayNonDeferredAd(VQLAdTypeSource& source) override;
    bool typeSourceShouldModallyCoverOwningViewController(VQLAdTypeSource& source) override;
    void typeSourceCustomDFPDidFinishLoading(VQLAdTypeSource& source) override;

private:
    void makeTypeSources(platform::Size nominalSize);
    void fetchPackage();
    void handOut(const std::shared_ptr<VQLAdPackage>& package);
    void recordImpression();
    std::size_t typeOf(const VQLAdTypeSource& source) const;
    std::shared_ptr<VQLAdSourceDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<platform::ViewController> owningViewController_;
    std::weak_ptr<VQLAdSourceDelegate> delegate_;
    std::weak_ptr<VQUAdHostDelegate> hostDelegate_;
    std::optional<std::string> zone_;
    Targets targets_;
    std::shared_ptr<VQLAdPackage> adPackage_;
    std::array<std::shared_ptr<VQLAdTypeSource>, kTypeCount> typeSources_;
    bool typeSourcesMade_ = false;
    bool includeCloseButtonTopLeft_ = false;
    bool useDeferredLoad_ = false;
    bool useDeferredDisplay_ = false;
    bool coveredByAd_ = false;
    bool isSetUp_ = false;
    std::shared_ptr<VQDXMLDocumentFetcher> fetcher_;
    Observer observer_;
    platform::SequenceChecker sequence_;
};
