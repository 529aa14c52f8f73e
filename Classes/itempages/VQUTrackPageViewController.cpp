#include "Classes/itempages/VQUTrackPageViewController.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyframeAnimation.h"

#include <cmath>
#include <numbers>

namespace {
constexpr const char* kTrackPageMediaContainerKey = "VQPageLevelSharedObjectKeyMediaContainer";
constexpr const char* kTrackPageQueryKey = "VQPageLevelSharedObjectKeyPeravoQuery";
} // namespace

std::shared_ptr<VQUTrackPageViewController> VQUTrackPageViewController::initWithTrackID(const std::string& trackID) {
    auto track =
        PeravoTrack::initWithTrackId(trackID, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    auto container = VQDMediaContainer::initWithItem(track);
    container->setSecureAPIHost(VQServerHosts::apiHost());
    container->runWithLookup(true);
    return initWithMediaContainer(std::move(container));
}

std::shared_ptr<VQUTrackPageViewController>
VQUTrackPageViewController::initWithMediaContainer(std::shared_ptr<VQDMediaContainer> container) {
    if (!container) return nullptr;
    return std::make_shared<VQUTrackPageViewController>(std::move(container));
}

VQUTrackPageViewController::VQUTrackPageViewController(std::shared_ptr<VQDMediaContainer> container)
    : VQUItemPageViewController(container ? container->track() : nullptr), mediaContainer_(std::move(container)) {
    setItemPageDefaultXMLTemplatePath(platform::Bundle::mainBundle()->pathForResource("TrackPageDefaultXML", "xml"));
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    setLogPageItemID(*this, track ? track->trackId() : std::nullopt);
    setPageName(std::string("track"));
    setLogGAEventPageIdentity(*this, std::string("track"));
    setLogGAEventCardIdentity(*this, std::string("trackHeader"));
    setLogPageItemIDType(*this, std::string("track"));
}

std::shared_ptr<platform::ViewController> VQUTrackPageViewController::build(const VQUPageRequest& request) {
    if (!request.trackID) return nullptr;
    auto page = initWithTrackID(*request.trackID);
    if (page && !request.templatePath.empty()) page->setItemPageDefaultXMLTemplatePath(request.templatePath);
    return page;
}

std::optional<std::string> VQUTrackPageViewController::pageFetchURL(const PeravoTrack& track,
                                                                    const std::string& secureAPIBaseURL) {
    const auto& trackID = track.trackId();
    if (!trackID || trackID->empty()) return std::nullopt;
    std::string url = secureAPIBaseURL + "?method=getTrackPage&track_id=" + stringByURLEncoding(*trackID);
    if (const auto& station = track.station(); station && station->siteId() && !station->siteId()->empty())
        url += "&station_id=" + stringByURLEncoding(*station->siteId());
    if (const auto search = track.searchId(); search && !search->empty()) url += "&search_id=" + stringByURLEncoding(*search);
    return url;
}

void VQUTrackPageViewController::setQuery(std::shared_ptr<PeravoQuery> query) {
    if (query == query_) return;
    query_ = std::move(query);
    if (query_) pageController()->setPageSharedObject(query_, kTrackPageQueryKey);
}

std::shared_ptr<PeravoTrack> VQUTrackPageViewController::pageTrack() const {
    if (auto shared = VQFPageObjectAs<PeravoTrack>(pageController()->pageSharedObjectForKey("track"))) return shared;
    return mediaContainer_ ? mediaContainer_->track() : nullptr;
}

std::optional<std::string> VQUTrackPageViewController::URLForItemPageImage() const {
    auto track = pageTrack();
    if (!track) return std::nullopt;
    auto image = track->albumImageUrl();
    if (!image || image->empty()) image = track->artistImageUrl();
    return vqf_hiResImageURLFromLowRes(image.value_or(""));
}

std::shared_ptr<const platform::Image> VQUTrackPageViewController::defaultItemPageImage() const {
    return platform::Image::imageNamed("noAlbumArt.png");
}

void VQUTrackPageViewController::viewDidLoad() {
    VQUItemPageViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("trackPageTitleStringKey"));
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    if (!track) return;
    auto url = pageFetchURL(*track, VQServerHosts::secureAPIBaseURL());
    if (!url) return;
    std::weak_ptr<VQUTrackPageViewController> weakPage = std::static_pointer_cast<VQUTrackPageViewController>(shared_from_this());
    fetchItemPage(*url, [weakPage] {
        if (auto page = weakPage.lock()) page->hasFullCardData_ = true;
    });
}

void VQUTrackPageViewController::cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) {
    VQUItemPageViewController::cardPageControllerDidCreateCardTableView(table);
    if (isFetchOutstanding()) showPageLoadingSpinner();
}

void VQUTrackPageViewController::cardPageControllerWillUpdatePage() {
    const auto& controller = pageController();
    if (mediaContainer_) {
        controller->setPageSharedObject(mediaContainer_, kTrackPageMediaContainerKey);
        if (auto serverTrack = VQFPageObjectAs<PeravoTrack>(controller->pageSharedObjectForKey("track")))
            mediaContainer_->updateWithTrack(serverTrack);
        if (mediaContainer_->track()) controller->setPageSharedObject(mediaContainer_->track(), "track");
    }
    if (query_) controller->setPageSharedObject(query_, kTrackPageQueryKey);
    VQUItemPageViewController::cardPageControllerWillUpdatePage();
}

void VQUTrackPageViewController::cardPageControllerDidUpdatePage() {
    VQUItemPageViewController::cardPageControllerDidUpdatePage();
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    if (!track) return;
    if (pageUpdateState() == 2) {
        const auto omr = pageController()->pageSharedObjectForKey("isOMR");
        const bool* flag = std::any_cast<bool>(&omr);
        if (flag && *flag) doAddToHistoryAnimation();
    }
    if (track->trackId() && !track->trackId()->empty()) setQuilloTrackIDs(*this, std::vector<std::string>{*track->trackId()});
    std::vector<std::string> artists;
    for (const auto& artist : track->artists())
        if (artist && artist->artistId() && !artist->artistId()->empty()) artists.push_back(*artist->artistId());
    setQuilloArtistIDs(*this, artists);
    if (track->albumId() && !track->albumId()->empty()) setQuilloAlbumIDs(*this, std::vector<std::string>{*track->albumId()});
}

std::vector<VQUTrackPageViewController::AnimationDescriptor>
VQUTrackPageViewController::addToHistoryAnimationDescriptors(const std::shared_ptr<platform::View>& image) {
    constexpr double kTrackPageFlyDrop = 25 + 20;
    auto rotate = [image](double degrees) {
        return [image, degrees] { image->setTransform(platform::AffineTransform::rotation(degrees * std::numbers::pi / 180)); };
    };
    return {
        {0.5,
         [image] {
             image->setAlpha(1);
             image->setTransform(platform::AffineTransform::identity());
         }},
        {0.5, [] {}},
        {0.15, rotate(20)},
        {0.15, rotate(-20)},
        {0.15, rotate(10)},
        {0.15, rotate(-10)},
        {0.15, rotate(0)},
        {0.5, [] {}},
        {0.15,
         [image] {
             image->setAlpha(0);
             image->setTransform(platform::AffineTransform::scale(0.5, 0.5));
             image->setCenter({image->center().x, image->center().y + kTrackPageFlyDrop});
         }},
    };
}

void VQUTrackPageViewController::doAddToHistoryAnimation() {
    auto tabs = VQUNavigationTabBar::sharedInstance();
    const auto target = tabs ? tabs->tabFrameInWindow(VQUTabIdentifier::history) : std::nullopt;
    auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    auto windowView = presenter ? presenter->windowView() : nullptr;
    if (!target || !windowView) return;
    constexpr double kTrackPageFlyImageSize = 50;
    auto image = std::make_shared<VQUTransitionImageView>(platform::Rect{0, 0, kTrackPageFlyImageSize, kTrackPageFlyImageSize});
    image->setAlpha(0);
    image->setImage(defaultItemPageImage());
    image->setFallbackImage(defaultItemPageImage());
    image->setCenter({target->midX(), target->y() - 25 - 20});
    image->setTransform(platform::AffineTransform::scale(0, 0));
    windowView->addSubview(image);
    image->setImageURL(URLForItemPageImage(), long(kTrackPageFlyImageSize));

    const auto steps = addToHistoryAnimationDescriptors(image);
    double total = 0;
    for (const auto& step : steps) total += step.duration;
    tabs->bounceHistoryTab(total - 0.45);
    platform::KeyframeAnimation::animateKeyframesWithDuration(
        total, 0, 0,
        [&steps, total] {
            double start = 0;
            for (const auto& step : steps) {
                platform::KeyframeAnimation::addKeyframeWithRelativeStartTime(start / total, step.duration / total,
                                                                              step.animationBlock);
                start += step.duration;
            }
        },
        [image](bool) { image->removeFromSuperview(); });
}
