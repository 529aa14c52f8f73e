/*
 * Builds an album page around one shared PeravoAlbum and fills it from the server. A page request
 * enters through build, which makes an album from the request's few fields; the constructor then
 * sets the bundled template and the log identities, and viewDidLoad starts the fetch. When the
 * page updates, the will-hook brings the held album and the page's shared "album" object together
 * before the base class runs, and the did-hook reads the IDs afterwards, when a merge may have
 * filled them in.
 */
#include "Classes/itempages/VQUAlbumPageViewController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"

// The base is initialised before album_, so it is handed the album before the move empties the
// parameter.
VQUAlbumPageViewController::VQUAlbumPageViewController(std::shared_ptr<PeravoAlbum> album)
    : VQUItemPageViewController(album), album_(std::move(album)) {
    setItemPageDefaultXMLTemplatePath(platform::Bundle::mainBundle()->pathForResource("AlbumPageDefaultXML", "xml"));
    setLogPageItemID(*this, album_ ? album_->albumId() : std::nullopt);
    setPageName(std::string("album"));
    setLogGAEventPageIdentity(*this, std::string("album"));
    setLogGAEventCardIdentity(*this, std::string("albumHeader"));
    setLogPageItemIDType(*this, std::string("album"));
}

std::shared_ptr<VQUAlbumPageViewController>
VQUAlbumPageViewController::initWithAlbumID(const std::optional<std::string>& albumID, const std::optional<std::string>& name,
                                            const std::optional<std::string>& artistName,
                                            const std::optional<std::string>& primaryImage) {
    return std::make_shared<VQUAlbumPageViewController>(
        PeravoAlbum::initWithId(albumID, name, artistName, primaryImage, std::nullopt));
}

std::shared_ptr<platform::ViewController> VQUAlbumPageViewController::build(const VQUPageRequest& request) {
    // Only a missing ID refuses the page; an ID that is present but empty still makes one.
    if (!request.albumID) return nullptr;
    auto page = initWithAlbumID(request.albumID, request.albumName, request.artistName, request.primaryImage);
    if (!request.templatePath.empty()) page->setItemPageDefaultXMLTemplatePath(request.templatePath);
    return page;
}

std::string VQUAlbumPageViewController::pageFetchURL(const PeravoAlbum& album, const std::string& secureAPIBaseURL) {
    // ID 42 ends the address in "album_id=42"; an album without an ID ends it in "album_id=".
    return secureAPIBaseURL + "?method=getAlbumPage&album_id=" + stringByURLEncoding(album.albumId().value_or(""));
}

std::optional<std::string> VQUAlbumPageViewController::URLForItemPageImage() const {
    if (!album_ || !album_->albumImageUrl() || album_->albumImageUrl()->empty()) return std::nullopt;
    return vqf_hiResImageURLFromLowRes(*album_->albumImageUrl());
}

std::shared_ptr<const platform::Image> VQUAlbumPageViewController::defaultItemPageImage() const {
    return platform::Image::imageNamed("noAlbumArt.png");
}

void VQUAlbumPageViewController::viewDidLoad() {
    VQUItemPageViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("albumPageTitleStringKey"));
    // Without an album the page keeps its title and template but asks the server for nothing.
    if (!album_) return;
    fetchItemPage(pageFetchURL(*album_, VQServerHosts::secureAPIBaseURL()));
}

void VQUAlbumPageViewController::cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) {
    VQUItemPageViewController::cardPageControllerDidCreateCardTableView(table);
    // The table can arrive while the fetch from viewDidLoad is still running; once the answer is
    // in, a new table gets no spinner.
    if (isFetchOutstanding()) showPageLoadingSpinner();
}

void VQUAlbumPageViewController::cardPageControllerWillUpdatePage() {
    const auto& controller = pageController();
    if (auto published = VQFPageObjectAs<PeravoAlbum>(controller->pageSharedObjectForKey("album"))) {
        // After the branch below has shared album_, a later update finds that same object here,
        // and the test keeps it from being merged with itself.
        if (album_ && published != album_) album_->mergeWithItem(*published);
    } else if (album_) {
        // Shared as the page parser shares an item, so that the cards find it as the album in context.
        controller->setPageSharedObject(std::static_pointer_cast<platform::Archivable>(album_), "album");
    }
    // Runs last, so that the base already finds the merged or newly shared album.
    VQUItemPageViewController::cardPageControllerWillUpdatePage();
}

void VQUAlbumPageViewController::cardPageControllerDidUpdatePage() {
    VQUItemPageViewController::cardPageControllerDidUpdatePage();
    if (!album_) return;
    if (album_->albumId() && !album_->albumId()->empty()) setQuilloAlbumIDs(*this, std::vector<std::string>{*album_->albumId()});
    if (album_->artistId() && !album_->artistId()->empty())
        setQuilloArtistIDs(*this, std::vector<std::string>{*album_->artistId()});
}
