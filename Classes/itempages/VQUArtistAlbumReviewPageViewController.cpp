/*
 * Turns an artist or album into one HTML page inside a child browser. An item handed in before
 * viewDidLoad is used directly; otherwise requestItem loads it by ID. An artist with a members
 * address goes through loadMembers first, and the paths meet in show, which builds the HTML from
 * albumArtist_ and adds the browser. Callbacks hold the page weakly, so an answer that comes after
 * the page has gone is dropped.
 */
#include "Classes/itempages/VQUArtistAlbumReviewPageViewController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/cardkinds/pages/VQUAlbumReviewCardController.h"
#include "Classes/cardkinds/pages/VQUArtistBioCardController.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/itempages/MiniBrowserController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

namespace {

// "scheme://host:port" lower-cased with the scheme's default port made explicit; none for an
// address without a plain host (user info, no authority).
std::optional<std::string> origin(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, schemeEnd);
    const auto authorityStart = schemeEnd + 3;
    const auto authorityEnd = url.find_first_of("/?#", authorityStart);
    // With no path, query or fragment, authorityEnd is npos; the count is then larger than what is
    // left, and substr takes everything to the end.
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    auto lower = [](std::string text) {
        // The unsigned char parameter matters: tolower is undefined for negative values, which a
        // plain char can hold for bytes above 127.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    scheme = lower(scheme);
    authority = lower(authority);
    // A host without a port on https gets ":443", so it compares equal to the same host with 443
    // written out. Other schemes than http and https get no port added.
    if (authority.find(':') == std::string::npos) {
        if (scheme == "https")
            authority += ":443";
        else if (scheme == "http")
            authority += ":80";
    }
    return scheme + "://" + authority;
}

} // namespace

std::shared_ptr<platform::ViewController> VQUArtistAlbumReviewPageViewController::build(const VQUPageRequest& request) {
    auto page = std::make_shared<VQUArtistAlbumReviewPageViewController>();
    page->setArtistID(request.artistID);
    page->setAlbumID(request.albumID);
    return page;
}

bool VQUArtistAlbumReviewPageViewController::isOnAPIHost(const std::string& url) {
    auto from = origin(url);
    // The first test is needed because two empty optionals compare equal: without it, an address
    // with no origin would match a base address with no origin.
    return from && from == origin(VQServerHosts::secureAPIBaseURL());
}

bool VQUArtistAlbumReviewPageViewController::isBusy() const {
    if (VQUPageViewController::isBusy()) return true;
    // Until show has made the browser there is no web view, and the base class alone decides.
    const auto web = miniBrowserVC_ ? miniBrowserVC_->webView() : nullptr;
    // The browser shows its web view a moment after the load, unless the load failed.
    return web && (web->isLoading() || (web->isHidden() && !miniBrowserVC_->failureView()));
}

void VQUArtistAlbumReviewPageViewController::viewDidLoad() {
    VQUPageViewController::viewDidLoad();
    // A handed-in item wins over the IDs, which are then not looked at.
    if (albumArtist_) {
        auto artist = std::dynamic_pointer_cast<PeravoArtist>(albumArtist_);
        if (artist && artist->membersUrl()) {
            // Members that are already there are used as they are, without a second request.
            if (artist->members() && artist->members()->count() > 0) return show(false);
            if (!artist->membersUrl()->empty()) return loadMembers(artist);
        }
        return show(false);
    }
    // Both IDs: the artist is asked for alone.
    if (artistID_)
        requestItem(VQServerHosts::secureAPIBaseURL() + "?method=getArtist&artist_id=" + stringByURLEncoding(*artistID_), true);
    else if (albumID_)
        requestItem(VQServerHosts::secureAPIBaseURL() + "?method=getAlbum&album_id=" + stringByURLEncoding(*albumID_), false);
}

void VQUArtistAlbumReviewPageViewController::requestItem(const std::string& url, bool artist) {
    std::weak_ptr<platform::ViewController> weakPage = weak_from_this();
    fetchXMLWithURLOrOverrideXML(url, [weakPage, artist](const std::optional<platform::Data>& data) {
        // Casting an empty pointer gives an empty pointer, so the test below covers a page that
        // has gone.
        auto page = std::static_pointer_cast<VQUArtistAlbumReviewPageViewController>(weakPage.lock());
        if (!page) return;
        std::shared_ptr<PeravoItem> item;
        if (artist)
            item = VQDPeravoData::itemOfClassFromXmlData<PeravoArtist>(data);
        else
            item = VQDPeravoData::itemOfClassFromXmlData<PeravoAlbum>(data);
        if (!item) return page->requestFailed();
        // Stored before going on, since show reads the item from albumArtist_ and not from a
        // parameter.
        page->albumArtist_ = item;
        auto loaded = std::dynamic_pointer_cast<PeravoArtist>(item);
        if (loaded && hasText_vqf(loaded->membersUrl())) return page->loadMembers(loaded);
        page->show(true);
    });
}

void VQUArtistAlbumReviewPageViewController::loadMembers(const std::shared_ptr<PeravoArtist>& artist) {
    // The server names the address; it is asked only on the API host the app is set up with.
    if (!isOnAPIHost(*artist->membersUrl())) return show(true);
    std::weak_ptr<platform::ViewController> weakPage = weak_from_this();
    fetchXMLWithURLOrOverrideXML(*artist->membersUrl(), [weakPage, artist](const std::optional<platform::Data>& data) {
        auto page = std::static_pointer_cast<VQUArtistAlbumReviewPageViewController>(weakPage.lock());
        if (!page) return;
        auto object = VQDPeravoData::peravoObjectFromXmlData(data);
        // The parsed object is a variant, and just its item alternative can hold a member list.
        // With no data, another alternative or another kind of item, the artist keeps the members
        // it had and the page is shown all the same.
        const auto* item = object ? std::get_if<std::shared_ptr<PeravoItem>>(&*object) : nullptr;
        if (auto members = item ? std::dynamic_pointer_cast<PeravoItemList>(*item) : nullptr) artist->setMembers(members);
        page->show(true);
    });
}

void VQUArtistAlbumReviewPageViewController::requestFailed() {
    didShowNetworkError_ = true;
    showToastMessage(VQULocalizedString::accountErrorNetworkErrorTitleStringKey(), true);
}

void VQUArtistAlbumReviewPageViewController::show(bool tappableName) {
    std::string html, title;
    if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(albumArtist_)) {
        title = VQULocalizedString::albumReviewPageTitleStringKey();
        html = VQUAlbumReviewCardController::reviewHTMLForAlbum(*album, tappableName);
    } else if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(albumArtist_)) {
        title = VQULocalizedString::biographyPageTitleStringKey();
        html = VQUArtistBioCardController::biographyHTMLForArtist(*artist, tappableName);
    } else {
        return;
    }
    setTitle(title);
    setPageData(platform::Value(title), "page_title");
    // An item without text still gives the page its title and page data, but no browser is made.
    if (html.empty()) return;
    miniBrowserVC_ = MiniBrowserController::initWithHTMLStr(html);
    miniBrowserVC_->setTitle(title);
    miniBrowserVC_->setPageName(pageName());
    // The child takes over the page's log identity, item ID and ID type, so that what is logged
    // for it counts for this page.
    setLogGAEventPageIdentity(*miniBrowserVC_, ::logGAEventPageIdentity(*this));
    setLogPageItemID(*miniBrowserVC_, ::logPageItemID(*this));
    setLogPageItemIDType(*miniBrowserVC_, ::logPageItemIDType(*this));
    miniBrowserVC_->setUseLightScrollBar(true);
    addChildViewController(miniBrowserVC_);
    const auto& content = contentView() ? contentView() : view();
    miniBrowserVC_->view()->setFrame(content->bounds());
    content->addSubview(miniBrowserVC_->view());
    miniBrowserVC_->view()->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Asks for a layout pass, in which viewWillLayoutSubviews replaces the plain content frame set
    // above with the taller one.
    view()->setNeedsLayout();
}

void VQUArtistAlbumReviewPageViewController::viewWillLayoutSubviews() {
    VQUPageViewController::viewWillLayoutSubviews();
    // Layout can run before the item has loaded, when there is no browser to place.
    if (!miniBrowserVC_) return;
    const auto& content = contentView() ? contentView() : view();
    platform::Rect frame = content->bounds();
    // The web page runs on under the tab bar.
    frame.size.height += VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow();
    // With content 600 high and a bar image of 50, the browser is 650 high and its last 50 points
    // lie beyond the content's bounds.
    miniBrowserVC_->view()->setFrame(frame);
}
