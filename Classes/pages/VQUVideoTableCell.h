#pragma once

#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerViewDelegate.h"
#include "Classes/pages/VQUPeravoTableCell.h"

#include <array>

class PeravoVideo;
class VQUYouTubePlayerView;

// The row of a video: its embedded player on the left, title, duration and views and the star
// rating on the right. It neither selects nor opens a page; it logs when the video starts and
// ends. Each video has a row of its own (its URL is the reuse identifier). Main thread.
class VQUVideoTableCell : public VQUPeravoTableCell, public VQUYouTubePlayerViewDelegate {
public:
    static constexpr const char* kClassName = "VQUVideoTableCell";
    static constexpr double kSpinnerLifetime = 1.5;

    VQUVideoTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier);
    ~VQUVideoTableCell() override;
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUVideoTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host,
                                                                   std::string reuseIdentifier) {
        return create<VQUVideoTableCell>(std::move(host), std::move(reuseIdentifier));
    }
    static double preferredHeightForIdiom();
    double preferredHeight() const override { return preferredHeightForIdiom(); }
    // Makes this kind the row of videos.
    static void registerRowKind();

    // The star image of a rating: none below 0 or for less than a quarter star.
    static std::optional<std::string> ratingImageName(double rating);
    // "m:ss", followed by " - N views" when the count is not 0.
    static std::string durationText(std::int64_t seconds, std::int64_t views);

    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void stopSpinner();
    void webViewDidFinishLoad();
    // A video row neither selects nor opens a page.
    void pressedCell(const platform::IndexPath&) override {}

    const std::shared_ptr<VQUYouTubePlayerView>& youtubeWebView() const { return youtubeWebView_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<platform::ImageView>& ratingView() const { return ratingView_; }
    const std::optional<std::string>& ratingImage() const { return ratingImage_; }
    bool isSpinning() const { return progress_ != nullptr; }

    bool respondsToYoutubePlayerViewChangedToState() const override { return true; }
    void youtubePlayerViewChangedToState(VQUYouTubePlayerView& view, long state) override;
    void doSubviewLayout() override;

protected:
    void setup() override;
    void setupSubviews() override;

private:
    void logVideoEvent(const char* action);

    std::shared_ptr<VQUYouTubePlayerView> youtubeWebView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> durationLabel_;
    std::shared_ptr<platform::ImageView> ratingView_;
    std::optional<std::string> ratingImage_;
    std::shared_ptr<platform::View> progress_;
};
