/*
 * Declares an item page that keeps one album from construction on and refreshes it in place. Pages
 * come from build for a page request or from initWithAlbumID for loose fields, and both end in the
 * constructor. The view and card page overrides then fetch the server's page and merge its album
 * into the held one.
 */
#pragma once

#include "Classes/itempages/VQUItemPageViewController.h"

#include <memory>
#include <optional>
#include <string>

class PeravoAlbum;
struct VQUPageRequest;

// The page of an album: its template, then the server's album page. Main thread only.
class VQUAlbumPageViewController : public VQUItemPageViewController {
public:
    static constexpr const char* kClassName = "VQUAlbumPageViewController";

    explicit VQUAlbumPageViewController(std::shared_ptr<PeravoAlbum> album);
    static std::shared_ptr<VQUAlbumPageViewController> initWithAlbumID(const std::optional<std::string>& albumID,
                                                                       const std::optional<std::string>& name,
                                                                       const std::optional<std::string>& artistName,
                                                                       const std::optional<std::string>& primaryImage);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);
    // Takes the base address as a parameter and reads no page state, so the result depends on its
    // two arguments alone.
    static std::string pageFetchURL(const PeravoAlbum& album, const std::string& secureAPIBaseURL);

    const std::shared_ptr<PeravoAlbum>& album() const { return album_; }
    std::optional<std::string> URLForItemPageImage() const override;
    std::shared_ptr<const platform::Image> defaultItemPageImage() const override;

    void viewDidLoad() override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerWillUpdatePage() override;
    void cardPageControllerDidUpdatePage() override;

private:
    // May be null, which the methods check for. Set in the constructor and not replaced later:
    // updates change the object, not the pointer.
    std::shared_ptr<PeravoAlbum> album_;
};
