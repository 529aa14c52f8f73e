#pragma once

#include "Classes/ads/VQLAdSource.h"
#include "Classes/cardkinds/lists/VQUListCardControllerDelegate.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/pages/VQUImageCarousel.h"
#include "Classes/ui/VQUTabsView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFChart;
class VQLAdView;
class VQUActivityIndicatorView;
class VQUCardTableView;
class VQUListCardController;

// The page of one chart: a tab per genre (the first 256), a banner carousel when the genres
// carry images, and one list card of the selected genre's items that pages in more from the
// server. Tabs, carousel and swipes on the list keep one another in step, log the change, reload
// the list and load a fresh banner ad (the ad-supported edition shows a banner strip above the
// tabs). The tabs stick to the top while the list scrolls. Main thread only.
class VQUChartDetailListPageViewController : public VQUGenericPageViewController,
                                             public VQUTabsViewDelegate,
                                             public VQUImageCarouselDelegate,
                                             public VQLAdSourceDelegate,
                                             public VQUListCardControllerDelegate,
                                             public platform::ScrollViewDelegate {
public:
    static constexpr const char* kClassName = "VQUChartDetailListPageViewController";
    static constexpr const char* kListUpdateURL = "method=getChartList&type=$chart_type&genre=$genre";
    static constexpr double kTabsViewHeight = 44;
    static constexpr double kAdContainerViewHeight = 50;
    // The tab strip holds its selection in 8 bits.
    static constexpr std::size_t kMaximumGenres = 256;

    VQUChartDetailListPageViewController(std::string templatePath, std::optional<std::string> fetchURL,
                                         std::optional<std::string> pageName, bool shouldDoServerUpdate, bool showBannerAd);
    ~VQUChartDetailListPageViewController() override;
    std::string className() const override { return kClassName; }
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    // The six hex digits of a genre's background: after "ch," or "#" when it has one.
    static std::string backgroundHexFromColorText(const std::optional<std::string>& text);
    // The list card's background for a genre's colour: a dark shade of it, so the rows' title
    // and subtitle colours of the dark theme stay legible on any colour the server picks. Empty
    // when the text is not six hex digits.
    static std::string cardBackgroundHexForGenreColor(const std::optional<std::string>& text);

    // Configuration.
    std::optional<std::string> defaultCardType, defaultCardTypeVariant, defaultCardName, chartType;
    bool showBuy = true;
    std::uint64_t defaultCardSubtitleMinLines = 1;
    std::uint64_t defaultCardSubtitleMaxLines = 1;
    // The explicit one, else the chart's active genre.
    std::optional<std::string> initiallySelectedGenre() const;
    void setInitiallySelectedGenre(std::optional<std::string> genre) { initiallySelectedGenre_ = std::move(genre); }

    const std::shared_ptr<VQUTabsView>& tabsView() const { return tabsView_; }
    const std::shared_ptr<VQUImageCarousel>& imageCarousel() const { return imageCarousel_; }
    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const platform::ViewPtr& adContainerView() const { return adContainerView_; }
    const std::shared_ptr<VQLAdView>& adView() const { return adView_; }
    double imageCarouselHeight() const { return imageCarouselHeight_; }
    const std::shared_ptr<platform::GestureRecognizer>& swipeLeft() const { return swipeLeft_; }
    const std::shared_ptr<platform::GestureRecognizer>& swipeRight() const { return swipeRight_; }
    // The shared "chart" when it is a chart.
    std::shared_ptr<VQFChart> chart() const;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerDidUpdatePage() override;
    void cardPageControllerFailedToParseData() override;
    void showDefaultNetworkErrorAlert() override;
    double gapAboveCard(const VQUCardController&, long, const std::vector<std::shared_ptr<VQUCardController>>&) override {
        return 0;
    }

    void selectedTabChangedWithNewSelectedIndex(long index) override;
    void activeImageDidChangeWithActiveImageIndex(long index) override;
    void swiped(unsigned direction);
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void moreItemsLoaded(ItemRange range) override;
    void adSourceAdViewDidResize(VQLAdSource&) override;
    void adSourceNeedsNavigationDisabled(VQLAdSource&) override {}
    void adSourceNavigationCanBeReenabled(VQLAdSource&) override {}

private:
    using Genres = std::vector<std::shared_ptr<class VQFGenre>>;
    Genres genres() const;
    double topOffset() const;
    void insertDefaultListCard();
    void applyGenres();
    void reloadListEmptying(bool emptying);
    std::shared_ptr<VQUListCardController> listCard() const;
    void genreChanged(const std::string& logType, long index);
    void removeActivityIndicator();

    double imageCarouselHeight_ = 0;
    // Where the card table starts in the content view: under the navigation bar when it shows.
    double barTop_ = 0;
    std::shared_ptr<VQUTabsView> tabsView_;
    std::shared_ptr<VQUImageCarousel> imageCarousel_;
    std::shared_ptr<VQUCardTableView> cardTableView_;
    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
    std::shared_ptr<VQLAdView> adView_;
    platform::ViewPtr adContainerView_;
    std::shared_ptr<VQLAdSource> privateAdSource_;
    std::shared_ptr<platform::GestureRecognizer> swipeLeft_, swipeRight_;
    std::optional<std::string> initiallySelectedGenre_;
};
