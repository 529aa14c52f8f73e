#pragma once

#include "Classes/itempages/VQUItemPageViewController.h"

#include <memory>
#include <optional>
#include <string>

class PeravoArtist;
struct VQUPageRequest;

// The page of an artist: its template, then the server's artist page. Main thread only.
class VQUArtistPageViewController : public VQUItemPageViewController {
public:
    static constexpr const char* kClassName = "VQUArtistPageViewController";

    explicit VQUArtistPageViewController(std::shared_ptr<PeravoArtist> artist);
    static std::shared_ptr<VQUArtistPageViewController> initWithArtistID(const std::optional<std::string>& artistID,
                                                                         const std::optional<std::string>& name,
                                                                         const std::optional<std::string>& primaryImage);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);
    // The server page's address; the social token joins only when it is not empty.
    static std::string pageFetchURL(const PeravoArtist& artist, const std::optional<std::string>& facebookToken,
                                    const std::string& secureAPIBaseURL);
    // The signed-in social account's token, if any.
    static std::optional<std::string> facebookAccessToken();

    const std::shared_ptr<PeravoArtist>& artist() const { return artist_; }
    std::optional<std::string> URLForItemPageImage() const override;
    std::shared_ptr<const platform::Image> defaultItemPageImage() const override;

    void viewDidLoad() override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerWillUpdatePage() override;
    void cardPageControllerDidUpdatePage() override;

private:
    std::shared_ptr<PeravoArtist> artist_;
};
