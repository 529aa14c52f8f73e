#pragma once

#include "Classes/cards/VQUPageViewController.h"

#include <memory>
#include <optional>
#include <string>

class MiniBrowserController;
class PeravoArtist;
class PeravoItem;
struct VQUPageRequest;

// The page of an artist's whole biography or an album's whole review: one web page built from
// the item's HTML. A card hands the item in; a link gives only an artist or album ID, and the
// page loads the item (and an artist's members) first, then shows its name tappable. Requests
// belong to the page and end with it. Main thread only.
class VQUArtistAlbumReviewPageViewController : public VQUPageViewController {
public:
    static constexpr const char* kClassName = "VQUArtistAlbumReviewPageViewController";

    std::string className() const override { return kClassName; }
    // The page manager's builder: the IDs from the page parameters.
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    const std::optional<std::string>& albumID() const { return albumID_; }
    void setAlbumID(std::optional<std::string> id) { albumID_ = std::move(id); }
    const std::optional<std::string>& artistID() const { return artistID_; }
    void setArtistID(std::optional<std::string> id) { artistID_ = std::move(id); }
    // A PeravoArtist or a PeravoAlbum.
    const std::shared_ptr<PeravoItem>& albumArtist() const { return albumArtist_; }
    void setAlbumArtist(std::shared_ptr<PeravoItem> item) { albumArtist_ = std::move(item); }
    const std::shared_ptr<MiniBrowserController>& miniBrowser() const { return miniBrowserVC_; }
    // True once a request failed and the user was told.
    bool didShowNetworkError() const { return didShowNetworkError_; }

    // Only the configured API host may answer for an artist's members.
    static bool isOnAPIHost(const std::string& url);

    // Also until the web child shows its page.
    bool isBusy() const override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>&) override {}

private:
    void requestItem(const std::string& url, bool artist);
    void loadMembers(const std::shared_ptr<PeravoArtist>& artist);
    void show(bool tappableName);
    void requestFailed();

    std::shared_ptr<MiniBrowserController> miniBrowserVC_;
    std::optional<std::string> albumID_;
    std::optional<std::string> artistID_;
    std::shared_ptr<PeravoItem> albumArtist_;
    bool didShowNetworkError_ = false;
};
