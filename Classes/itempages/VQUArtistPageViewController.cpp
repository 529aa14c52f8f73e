/*
 * Builds an artist page around one shared PeravoArtist and fills it from the server, adding the
 * signed-in social account's token to the request when there is one. A page request enters through
 * build, the constructor sets the bundled template and log identities, and viewDidLoad starts the
 * fetch. Before an update reaches the base class, the held artist is merged with the page's shared
 * "artist" object or becomes that object. After the update, the artist ID is passed on to the
 * page's properties.
 */
#include "Classes/itempages/VQUArtistPageViewController.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQFacebookAccount.h"
#include "Classes/account/VQFacebookAccountService.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"

// The base is handed the artist before artist_ takes over the parameter, because bases are
// initialised before members.
VQUArtistPageViewController::VQUArtistPageViewController(std::shared_ptr<PeravoArtist> artist)
    : VQUItemPageViewController(artist), artist_(std::move(artist)) {
    setItemPageDefaultXMLTemplatePath(platform::Bundle::mainBundle()->pathForResource("ArtistPageDefaultXML", "xml"));
    // A null artist is allowed here and leaves the log item ID unset.
    setLogPageItemID(*this, artist_ ? artist_->artistId() : std::nullopt);
    setPageName(std::string("artist"));
    setLogGAEventPageIdentity(*this, std::string("artist"));
    setLogGAEventCardIdentity(*this, std::string("artistHeader"));
    setLogPageItemIDType(*this, std::string("artist"));
}

std::shared_ptr<VQUArtistPageViewController>
VQUArtistPageViewController::initWithArtistID(const std::optional<std::string>& artistID, const std::optional<std::string>& name,
                                              const std::optional<std::string>& primaryImage) {
    return std::make_shared<VQUArtistPageViewController>(PeravoArtist::initWithId(artistID, name, primaryImage, std::nullopt));
}

std::shared_ptr<platform::ViewController> VQUArtistPageViewController::build(const VQUPageRequest& request) {
    if (!request.artistID) return nullptr;
    auto page = initWithArtistID(request.artistID, request.name, request.primaryImage);
    // Replaces the bundled template set by the constructor; an empty path keeps the bundled one.
    if (!request.templatePath.empty()) page->setItemPageDefaultXMLTemplatePath(request.templatePath);
    return page;
}

std::string VQUArtistPageViewController::pageFetchURL(const PeravoArtist& artist, const std::optional<std::string>& facebookToken,
                                                      const std::string& secureAPIBaseURL) {
    // Artist ID 7 gives "method=getArtistPage&artist_id=7"; without an ID the value stays empty.
    std::string url = secureAPIBaseURL + "?method=getArtistPage&artist_id=" + stringByURLEncoding(artist.artistId().value_or(""));
    if (facebookToken && !facebookToken->empty()) url += "&fb_access_token=" + stringByURLEncoding(*facebookToken);
    return url;
}

std::optional<std::string> VQUArtistPageViewController::facebookAccessToken() {
    auto service = VQAccountsManager::sharedManager()->facebookService();
    // A missing service, no account or an account of another type all end in a null pointer here,
    // and so in no token.
    auto account = service ? std::dynamic_pointer_cast<VQFacebookAccount>(service->account()) : nullptr;
    return account ? account->accessToken : std::nullopt;
}

std::optional<std::string> VQUArtistPageViewController::URLForItemPageImage() const {
    if (!artist_) return std::nullopt;
    // An artist without a picture passes an empty string on to the conversion; just a missing
    // artist returns none directly.
    return vqf_hiResImageURLFromLowRes(artist_->primaryImage().value_or(""));
}

std::shared_ptr<const platform::Image> VQUArtistPageViewController::defaultItemPageImage() const {
    return platform::Image::imageNamed("noArtistArt");
}

void VQUArtistPageViewController::viewDidLoad() {
    VQUItemPageViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("artistPageTitleStringKey"));
    if (!artist_) return;
    // The token is read at this moment, so a sign-in after the page has loaded does not change
    // this request.
    fetchItemPage(pageFetchURL(*artist_, facebookAccessToken(), VQServerHosts::secureAPIBaseURL()));
}

void VQUArtistPageViewController::cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) {
    VQUItemPageViewController::cardPageControllerDidCreateCardTableView(table);
    // Shown when the table comes before the answer; with no fetch running, the table appears
    // without a spinner.
    if (isFetchOutstanding()) showPageLoadingSpinner();
}

void VQUArtistPageViewController::cardPageControllerWillUpdatePage() {
    const auto& controller = pageController();
    if (auto published = VQFPageObjectAs<PeravoArtist>(controller->pageSharedObjectForKey("artist"))) {
        // The published artist is merged into the held one, so that holders of artist_ see the new
        // fields. The comparison skips the artist this page shared itself on an earlier update.
        if (artist_ && published != artist_) artist_->mergeWithItem(*published);
    } else if (artist_) {
        // Shared as the page parser shares an item, so that the cards find it as the artist in context.
        controller->setPageSharedObject(std::static_pointer_cast<platform::Archivable>(artist_), "artist");
    }
    VQUItemPageViewController::cardPageControllerWillUpdatePage();
}

void VQUArtistPageViewController::cardPageControllerDidUpdatePage() {
    VQUItemPageViewController::cardPageControllerDidUpdatePage();
    // Read after the update because the merge may have supplied the ID; a missing or empty one
    // leaves the earlier value alone.
    if (artist_ && artist_->artistId() && !artist_->artistId()->empty())
        setQuilloArtistIDs(*this, std::vector<std::string>{*artist_->artistId()});
}
