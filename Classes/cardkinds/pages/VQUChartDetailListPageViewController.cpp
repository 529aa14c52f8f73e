/*
 * Shows a chart as a list card under genre tabs, an optional image carousel and, in the free
 * edition, an ad strip. Page updates reach cardPageControllerDidUpdatePage, which may insert the
 * list card and then has applyGenres fill the tabs, build the carousel and reload the list. Tab
 * taps, carousel moves and swipes all end in reloadListEmptying, which points the list at the
 * selected tab's genre, so the tabs must move before the reload runs. barTop_, topOffset() and the
 * table's top inset keep bars and rows aligned.
 */
#include "Classes/cardkinds/pages/VQUChartDetailListPageViewController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/ads/VQLAdSourceAgent.h"
#include "Classes/ads/VQLAdView.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFGenre.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/VQFApplicationFacts.h"

#include <algorithm>
#include <cctype>

namespace {

// Works byte by byte; the unsigned char parameter keeps bytes above 127 from reaching toupper as
// negative values, which is undefined.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A missing value on either side is no match, so two absent genres do not count as the same.
bool sameGenre(const std::optional<std::string>& type, const std::optional<std::string>& wanted) {
    return type && wanted && upper(*type) == upper(*wanted);
}

} // namespace

VQUChartDetailListPageViewController::VQUChartDetailListPageViewController(std::string templatePath,
                                                                           std::optional<std::string> fetchURL,
                                                                           std::optional<std::string> pageName,
                                                                           bool shouldDoServerUpdate, bool showBannerAd)
    : VQUGenericPageViewController(std::move(templatePath), std::move(fetchURL), std::move(pageName), shouldDoServerUpdate,
                                   showBannerAd) {}

VQUChartDetailListPageViewController::~VQUChartDetailListPageViewController() {
    // The ad source exists only if viewDidLoad made it, which happens in the free edition.
    if (privateAdSource_) privateAdSource_->setDown();
}

std::shared_ptr<platform::ViewController> VQUChartDetailListPageViewController::build(const VQUPageRequest& request) {
    // The page must be owned by a shared_ptr from the start, because viewDidLoad hands out shared
    // and weak pointers to it.
    auto page = std::make_shared<VQUChartDetailListPageViewController>(request.templatePath, request.fetchURL, request.pageName,
                                                                       request.shouldDoServerUpdate, request.showBannerAd);
    page->defaultCardType = request.defaultCardType;
    page->defaultCardTypeVariant = request.defaultCardTypeVariant;
    page->defaultCardName = request.defaultCardName;
    page->showBuy = request.showBuy;
    page->chartType = request.chartType;
    page->setInitiallySelectedGenre(request.initiallySelectedGenre);
    // Negative limits are raised to 0 before the cast; -1 would otherwise become a huge unsigned
    // number.
    page->defaultCardSubtitleMinLines =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, request.defaultCardSubtitleMinLines));
    page->defaultCardSubtitleMaxLines =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, request.defaultCardSubtitleMaxLines));
    page->setPageName("chart_" + request.chartType.value_or(""));
    return page;
}

// Takes what follows "ch,", or failing that what follows "#", or else the whole text: "ch,333333"
// gives "333333" and "#fb9a34" gives "fb9a34". The result is not checked here.
std::string VQUChartDetailListPageViewController::backgroundHexFromColorText(const std::optional<std::string>& text) {
    if (!text) return "";
    if (auto at = text->find("ch,"); at != std::string::npos) return text->substr(at + 3);
    if (auto at = text->find('#'); at != std::string::npos) return text->substr(at + 1);
    return *text;
}

// Returns a dark tint of the genre's colour as six hex digits, or an empty string when the text
// does not hold exactly six. The digit check comes first because std::stoi would throw on text
// that is not a number.
std::string VQUChartDetailListPageViewController::cardBackgroundHexForGenreColor(const std::optional<std::string>& text) {
    const std::string hex = backgroundHexFromColorText(text);
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); })) return "";
    int channels[3], brightest = 0;
    for (int i = 0; i < 3; ++i) brightest = std::max(brightest, channels[i] = std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    // Under a third of the genre's colour over the theme's darkest card grey, less of a bright
    // one: tinted, and about as dark as the theme's own cards (in thousandths).
    constexpr int kBase = 0x1A, kBrightLimit = 0x99;
    // Colours whose brightest channel is above the limit get a smaller share, which evens out the
    // result. For FF8000 the brightest is 255, so the share is 300 * 153 / 255 = 180.
    const int share = brightest > kBrightLimit ? 300 * kBrightLimit / brightest : 300;
    static const char* const kDigits = "0123456789ABCDEF";
    std::string shaded;
    for (const int channel : channels) {
        // Adding 500 rounds to the nearest whole value. With a share of 180, FF8000 mixes to 67,
        // 44 and 21, which is "432C15". The results stay far below 256, so two hex digits are
        // enough.
        const int mixed = (channel * share + kBase * (1000 - share) + 500) / 1000;
        shaded += kDigits[mixed / 16];
        shaded += kDigits[mixed % 16];
    }
    return shaded;
}

std::shared_ptr<VQFChart> VQUChartDetailListPageViewController::chart() const {
    return VQFPageObjectAs<VQFChart>(pageController()->pageSharedObjectForKey("chart"));
}

// Returns a shortened copy, empty without a chart. Tab indexes refer to this list, so code that
// looks up a genre by tab must use it and not the chart's full list.
VQUChartDetailListPageViewController::Genres VQUChartDetailListPageViewController::genres() const {
    auto c = chart();
    if (!c) return {};
    Genres all = c->genres();
    if (all.size() > kMaximumGenres) all.resize(kMaximumGenres);
    return all;
}

// A genre set on the page goes before the chart's active one. Both may be missing, and then
// applyGenres stays on the first tab.
std::optional<std::string> VQUChartDetailListPageViewController::initiallySelectedGenre() const {
    if (initiallySelectedGenre_) return initiallySelectedGenre_;
    auto c = chart();
    return c ? c->activeGenre() : std::nullopt;
}

// The height of the fixed bars above the carousel or the rows; the carousel's own height is added
// separately.
double VQUChartDetailListPageViewController::topOffset() const {
    return isFreeEditionBuild() ? kAdContainerViewHeight + kTabsViewHeight : kTabsViewHeight;
}

void VQUChartDetailListPageViewController::viewDidLoad() {
    VQUGenericPageViewController::viewDidLoad();
    sequence_.checkCalledOnValidSequence();
    setLogGAEventPageIdentity(*this, chartType.value_or(""));
    const auto& content = contentView() ? contentView() : view();
    const platform::Rect bounds = content->bounds();
    const bool adSupported = isFreeEditionBuild();

    // The tabs start below the ad strip's place in the free edition and at the top otherwise. The
    // table's own offset is added later, once the table exists.
    tabsView_ = VQUTabsView::create(
        {bounds.origin.x, adSupported ? kAdContainerViewHeight : bounds.origin.y, bounds.width(), kTabsViewHeight});
    tabsView_->setBackgroundColor(vqf_colorFromString("ch,333333"));
    tabsView_->setBorderColor(vqf_colorFromString("ch,4c4c4c"));
    tabsView_->setSelectedTextColor(vqf_colorFromString("ch,cccccc"));
    tabsView_->setSelectedColor(vqf_colorFromString("ch,fb9a34"));
    tabsView_->setTextColor(vqf_colorFromString("ch,999999"));
    tabsView_->setTextFont(VQUIAppearanceFactory::chartUnselectedTabFont());
    tabsView_->setSelectedTextFont(VQUIAppearanceFactory::chartSelectedTabFont());
    tabsView_->setDelegate(std::dynamic_pointer_cast<VQUTabsViewDelegate>(shared_from_this()));
    // Hidden until applyGenres has a chart to take the tab texts from.
    tabsView_->setHidden(true);
    tabsView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleBottomMargin);
    content->addSubview(tabsView_);

    // The spinner is for pages that wait for the server. It goes when genres are applied, when the
    // network alert is shown, or after a parse failure that meets the check below.
    if (shouldDoServerUpdate()) {
        activityIndicator_ = VQUActivityIndicatorView::activityIndicatorWithStyle(1, 0, nullptr);
        if (activityIndicator_) {
            activityIndicator_->setCenter({content->bounds().midX(), content->bounds().midY()});
            content->addSubview(activityIndicator_);
            activityIndicator_->startAnimating();
        }
    }

    if (adSupported) {
        adContainerView_ =
            std::make_shared<platform::View>(platform::Rect{0, 0, view()->bounds().width(), kAdContainerViewHeight});
        adContainerView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleBottomMargin);
        adContainerView_->setBackgroundColor(platform::Color::blackColor());
        content->addSubview(adContainerView_);
        // The ad source gets a weak pointer to the page, so that pointer does not keep the page
        // alive.
        privateAdSource_ = VQLAdSource::initWithOwningViewController(weak_from_this());
        // Delegate and zone are set before setUp, so the source has both when it starts.
        privateAdSource_->setDelegate(std::dynamic_pointer_cast<VQLAdSourceDelegate>(shared_from_this()));
        privateAdSource_->setZone(adZone());
        privateAdSource_->setUp();
        // There may be no ad view; later uses check for it, and the black strip keeps its place.
        adView_ = privateAdSource_->adViewForType(0, {320, 50});
        if (adView_) adContainerView_->addSubview(adView_);
    }
}

void VQUChartDetailListPageViewController::viewWillLayoutSubviews() {
    VQUGenericPageViewController::viewWillLayoutSubviews();
    const auto& content = contentView() ? contentView() : view();
    // The spinner has no resizing mask here, so it is centred again on each layout.
    if (activityIndicator_) activityIndicator_->setCenter({content->bounds().midX(), content->bounds().midY()});
}

void VQUChartDetailListPageViewController::cardPageControllerDidCreateCardTableView(
    const std::shared_ptr<VQUCardTableView>& table) {
    VQUGenericPageViewController::cardPageControllerDidCreateCardTableView(table);
    cardTableView_ = table;
    // Tabs, carousel and ad strip lie over the table's top, whatever sits above it.
    barTop_ = table->frame().origin.y;
    // Bars that already exist were placed as if the table began at 0, so they move down by its
    // real top. The carousel is made later and adds barTop_ itself.
    if (tabsView_) {
        auto frame = tabsView_->frame();
        frame.origin.y += barTop_;
        tabsView_->setFrame(frame);
    }
    if (adContainerView_) {
        auto frame = adContainerView_->frame();
        frame.origin.y += barTop_;
        adContainerView_->setFrame(frame);
    }
    table->setBackgroundColor(vqf_colorFromString("ch,222222"));
    // The table goes behind its siblings, so that the bars cover the rows scrolling under them.
    if (auto parent = table->superview()) parent->sendSubviewToBack(table);
}

void VQUChartDetailListPageViewController::removeActivityIndicator() {
    // Several paths end here, some more than once; after the first call the pointer is empty and
    // nothing happens.
    if (!activityIndicator_) return;
    activityIndicator_->stopAnimating();
    activityIndicator_->removeFromSuperview();
    activityIndicator_.reset();
}

void VQUChartDetailListPageViewController::showDefaultNetworkErrorAlert() {
    // A chart that cannot come keeps what shows; the spinner must not turn on for ever.
    removeActivityIndicator();
    VQUGenericPageViewController::showDefaultNetworkErrorAlert();
}

void VQUChartDetailListPageViewController::cardPageControllerFailedToParseData() {
    VQUGenericPageViewController::cardPageControllerFailedToParseData();
    // Earlier failures, and pages without a server update, leave the spinner to the other paths.
    if (pageUpdateState() >= 1 && shouldDoServerUpdate()) removeActivityIndicator();
}

void VQUChartDetailListPageViewController::cardPageControllerDidUpdatePage() {
    VQUGenericPageViewController::cardPageControllerDidUpdatePage();
    sequence_.checkCalledOnValidSequence();
    const auto state = pageUpdateState();
    if (state == 1) {
        // Returning here skips applyGenres, so the spinner stays and the tabs remain hidden until
        // a later update.
        if (shouldDoServerUpdate()) return;
        insertDefaultListCard();
    } else if (state >= 2 && autoPlayPlaylist(*this)) {
        auto cards = pageController()->cardControllers();
        if (auto list = cards.empty() ? nullptr : std::dynamic_pointer_cast<VQUListCardController>(cards.front()))
            list->setDelegate(std::dynamic_pointer_cast<VQUListCardControllerDelegate>(shared_from_this()));
    }
    applyGenres();
}

void VQUChartDetailListPageViewController::insertDefaultListCard() {
    // Without a card type, or with one that maps to 0, no card is inserted. The later dereference
    // of defaultCardType relies on this check.
    if (!defaultCardType || defaultCardType->empty() ||
        VQFPageContentDataSource::cardTypeWithCardTypeString(defaultCardType) == 0)
        return;
    auto content = std::make_shared<VQFListCardContentDataSource>();
    // Numbers and flags are passed as text, since initWithXMLAttributes reads them as XML
    // attributes.
    platform::Dictionary attributes{
        {"title", platform::Value("")},
        {"border", platform::Value("to_edge")},
        {"list_update_url", platform::Value(kListUpdateURL)},
        {"show_buy", platform::Value(showBuy ? "true" : "false")},
        {"subtitle_min_lines", platform::Value(std::to_string(defaultCardSubtitleMinLines))},
        {"subtitle_max_lines", platform::Value(std::to_string(defaultCardSubtitleMaxLines))},
    };
    if (defaultCardName) attributes["name"] = platform::Value(*defaultCardName);
    if (defaultCardTypeVariant) attributes["type_variant"] = platform::Value(*defaultCardTypeVariant);
    content->initWithXMLAttributes(attributes);
    const Genres all = genres();
    if (chart() && !all.empty()) {
        const auto wanted = initiallySelectedGenre();
        auto found = std::find_if(all.begin(), all.end(), [&](const auto& g) { return sameGenre(g->type(), wanted); });
        // A wanted genre beyond the first tab gets an empty "detail_list" object, and its
        // parameters are left to the reload that applyGenres requests next. If it is the first, or
        // is not found, the list is pointed at the first genre straight away.
        if (found != all.end() && found != all.begin()) {
            pageController()->setPageSharedObject(VQFPageObject(), "detail_list");
        } else {
            content->setListUpdateURLParams({{"chart_type", platform::Value(chartType.value_or(""))},
                                             {"genre", platform::Value(all.front()->type().value_or(""))}});
        }
    }
    insertCardsWithConfigurations({VQUInsertCardConfig{*defaultCardType, content, 0}});
}

void VQUChartDetailListPageViewController::applyGenres() {
    // Comes before the chart check, so the spinner goes even when the update brought no chart.
    removeActivityIndicator();
    auto c = chart();
    if (!c) return;
    setLogGAEventPageIdentity(*this, "chart_" + c->type().value_or(""));
    const auto wanted = initiallySelectedGenre();
    const Genres all = genres();
    long selected = 0;
    std::vector<std::string> texts;
    std::vector<std::string> images;
    std::uint64_t imageWidth = 0, imageHeight = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& genre = all[i];
        if (sameGenre(genre->type(), wanted)) selected = static_cast<long>(i); // the last match wins
        texts.push_back(upper(genre->name().value_or("")));
        const auto& link = genre->externalLink();
        if (link && link->imageURL() && !link->imageURL()->empty()) {
            images.push_back(*link->imageURL());
            // The last genre with an image sets the proportions for the whole carousel.
            imageWidth = link->image_width();
            imageHeight = link->image_height();
        }
    }
    tabsView_->setHidden(false);
    // Unchanged texts are not set again, so a repeated update does not rebuild the tabs.
    if (tabsView_->tabsText() != texts) {
        tabsView_->setTabsText(texts);
        tabsView_->layoutIfNeeded();
    }
    const auto& content = contentView() ? contentView() : view();
    // The carousel is made once, and only with non-zero image sizes, as the height is found by
    // division. On a 320 wide page a 640 by 200 image gives a height of 100.
    if (!imageCarousel_ && !images.empty() && imageWidth > 0 && imageHeight > 0) {
        const double width = content->bounds().width();
        imageCarouselHeight_ = width * double(imageHeight) / double(imageWidth);
        imageCarousel_ = VQUImageCarousel::initWithFrame({0, barTop_ + topOffset(), width, imageCarouselHeight_});
        imageCarousel_->setDelegate(std::dynamic_pointer_cast<VQUImageCarouselDelegate>(shared_from_this()));
        imageCarousel_->setImageURLs(images);
        imageCarousel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleBottomMargin);
        content->insertSubviewBelow(imageCarousel_, tabsView_);
        logInternalRowItemDisplayWithType("customMiniMasthead");
    }
    // The selection moves without animation and before the reload, whose block reads the selected
    // tab. Index 0 needs no move, so there the first track may play at once.
    if (selected > 0) {
        if (imageCarousel_) imageCarousel_->setActiveImageIndexAnimated(selected, false);
        tabsView_->setSelectedIndexAnimated(static_cast<std::size_t>(selected), false);
    } else if (autoPlayPlaylist(*this)) {
        autoPlayFirstTrack();
    }
    // On the first tab the rows already loaded may stay; any other initial genre starts from an
    // emptied list.
    reloadListEmptying(selected > 0);

    if (!cardTableView_) return;
    // Runs on every update with a chart, so this check keeps a second pair of recognisers from
    // being added to the table.
    if (!swipeLeft_) {
        // The page holds the recognisers, so a strong pointer in their actions would form a cycle
        // and keep the page alive.
        std::weak_ptr<platform::ViewController> weak = weak_from_this();
        auto make = [&](unsigned direction) {
            auto recognizer = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Swipe, cardTableView_);
            recognizer->setDirection(direction);
            recognizer->setAction([weak, direction](platform::GestureRecognizer& r) {
                auto self = std::static_pointer_cast<VQUChartDetailListPageViewController>(weak.lock());
                // Acting only on the ended state gives one genre change for each swipe.
                if (self && r.state() == platform::GestureState::Ended) self->swiped(direction);
            });
            return recognizer;
        };
        swipeLeft_ = make(platform::SwipeDirectionLeft);
        swipeRight_ = make(platform::SwipeDirectionRight);
        cardTableView_->addGestureRecognizer(swipeLeft_);
        cardTableView_->addGestureRecognizer(swipeRight_);
    }
    cardTableView_->setScrollDelegate(std::dynamic_pointer_cast<platform::ScrollViewDelegate>(shared_from_this()));
    // The inset leaves room for ad strip, tabs and carousel, and the matching negative offset puts
    // the first row just below them.
    const double inset = topOffset() + (imageCarousel_ ? imageCarouselHeight_ : 0);
    const auto& table = cardTableView_->tableView();
    platform::EdgeInsets insets = table->contentInset();
    insets.top = inset;
    table->setContentInset(insets);
    table->setContentOffset({0, -inset});
}

// Looks for the card by its default name, then falls back to the page's first card. The result is
// null if neither is a list card.
std::shared_ptr<VQUListCardController> VQUChartDetailListPageViewController::listCard() const {
    auto named = std::dynamic_pointer_cast<VQUListCardController>(
        pageController()->cardControllerWithCardName(defaultCardName.value_or("")));
    if (named) return named;
    auto cards = pageController()->cardControllers();
    return cards.empty() ? nullptr : std::dynamic_pointer_cast<VQUListCardController>(cards.front());
}

void VQUChartDetailListPageViewController::reloadListEmptying(bool emptying) {
    auto card = listCard();
    if (!card || !std::dynamic_pointer_cast<VQFListCardContentDataSource>(card->contentDataSource())) return;
    // The card holds the block until it reloads, so page and card are captured weakly and checked
    // again when it runs.
    std::weak_ptr<platform::ViewController> weakPage = weak_from_this();
    std::weak_ptr<VQUListCardController> weakCard = card;
    card->setNeedsReloadDataWithDataBlock([weakPage, weakCard, emptying] {
        auto self = std::static_pointer_cast<VQUChartDetailListPageViewController>(weakPage.lock());
        auto card = weakCard.lock();
        if (!self || !card) return;
        auto content = std::dynamic_pointer_cast<VQFListCardContentDataSource>(card->contentDataSource());
        if (!content) return;
        if (emptying) {
            // Cancelled first, so that a request still under way for the previous genre does not
            // add its tracks to the emptied list.
            card->cancelLoadMoreRequest();
            // The rows are cleared by passing an empty track list through the usual parsed-data
            // path and copying it into the existing content object, which the card goes on using.
            auto empty = PeravoItemList::initWithTypeSearchTokenSearchId(1, std::string(), std::string());
            auto dataObject = VQFDataObject::initWithXMLAttributes({});
            dataObject->setParsedDataObject(VQFPageObject(VQFDataObjectList::initWithPeravoItemList(empty)));
            dataObject->setParsedDataType(VQFDataObjectDataTypeTracks);
            auto emptied = std::make_shared<VQFListCardContentDataSource>();
            emptied->setParsedDataObject(dataObject);
            // The total is kept but never falls below 1: 200 stays 200, and 0 becomes 1.
            emptied->setTotalItemCount(std::max<std::uint64_t>(1, content->totalItemCount()));
            content->updateWithDataSourceObject(emptied);
        }
        // Back to the top, which is minus the inset and not 0, or the first rows would lie under
        // the bars.
        if (auto table = self->pageController()->cardPresenterView())
            table->tableView()->setContentOffset({0, -table->tableView()->contentInset().top});
        const Genres all = self->genres();
        auto c = self->chart();
        std::shared_ptr<VQFGenre> genre;
        if (c && !all.empty()) {
            card->setShowShareButton(c->showShare());
            const std::size_t index = self->tabsView_ ? self->tabsView_->selectedIndex() : 0;
            // An index past the end falls back to the last genre: with three genres, index 5 gives
            // the third.
            genre = all[std::min(index, all.size() - 1)];
            // Written after the emptying, so that the update from the blank source cannot replace
            // the new genre's parameters.
            content->setListUpdateURLParams({{"chart_type", platform::Value(c->type().value_or(""))},
                                             {"genre", platform::Value(genre->type().value_or(""))}});
            if (const auto& link = genre->externalLink()) {
                content->setTitle(link->title());
                content->setSubtitle(link->subtitle());
            }
        }
        auto descriptor = self->defaultCardName
                              ? self->pageController()->cardAppearanceDescriptorForCardName(*self->defaultCardName)
                              : self->pageController()->cardAppearanceDescriptorWithIndex(0);
        if (!descriptor) return;
        const auto& link = genre ? genre->externalLink() : nullptr;
        // A genre without a link or a usable colour passes an empty string; the call is still
        // made, so the descriptor is told about every change of genre.
        descriptor->setBackgroundColorWithHexString(cardBackgroundHexForGenreColor(link ? link->bgColor() : std::nullopt));
    });
}

// Only logs the change; callers move the tabs and reload. An index outside genres(), negative ones
// included, is not logged.
void VQUChartDetailListPageViewController::genreChanged(const std::string& logType, long index) {
    const Genres all = genres();
    if (chart() && index >= 0 && static_cast<std::size_t>(index) < all.size())
        logInternalRowItemTapWithType(
            logType, std::string(), -1,
            platform::Dictionary{{"musicGenre", platform::Value(all[static_cast<std::size_t>(index)]->name().value_or(""))}});
}

void VQUChartDetailListPageViewController::selectedTabChangedWithNewSelectedIndex(long index) {
    genreChanged("selectGenre", index);
    if (imageCarousel_) imageCarousel_->setActiveImageIndexAnimated(index, true);
    // The reload takes its genre from the tabs view and not from index, so the tabs must already
    // have made their selection when the block runs.
    reloadListEmptying(true);
    if (adView_)
        if (auto agent = adView_->sourceAgent()) (void)agent->loadAd();
}

void VQUChartDetailListPageViewController::activeImageDidChangeWithActiveImageIndex(long index) {
    genreChanged("swipeGenre", index);
    // The tabs follow the carousel before the reload, which reads the selected tab. A fresh ad is
    // then requested, as for a tapped tab.
    tabsView_->setSelectedIndexAnimated(static_cast<std::size_t>(index), true);
    reloadListEmptying(true);
    if (adView_)
        if (auto agent = adView_->sourceAgent()) (void)agent->loadAd();
}

void VQUChartDetailListPageViewController::swiped(unsigned direction) {
    if (!tabsView_) return;
    const long count = static_cast<long>(tabsView_->tabsText().size());
    const long current = static_cast<long>(tabsView_->selectedIndex());
    // A left swipe goes to the next tab and a right swipe to the one before, without wrapping
    // round. On the last of four tabs, index 3, a left swipe leaves next at 3, and the method
    // returns before logging or reloading.
    long next = current;
    if (direction == platform::SwipeDirectionLeft && current + 1 < count) next = current + 1;
    if (direction == platform::SwipeDirectionRight && current > 0) next = current - 1;
    if (next == current) return;
    genreChanged("swipeGenre", next);
    tabsView_->setSelectedIndexAnimated(static_cast<std::size_t>(next), true);
    if (imageCarousel_) imageCarousel_->setActiveImageIndexAnimated(next, true);
    reloadListEmptying(true);
    if (adView_)
        if (auto agent = adView_->sourceAgent()) (void)agent->loadAd();
}

void VQUChartDetailListPageViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    // The bars are placed upwards from the first row: carousel, tabs, ad strip. Say these are 100,
    // 40 and 50 high and barTop_ is 0. At rest the offset is -190, which puts the carousel at 90,
    // the tabs at 50 and the ad at 0. At -130 the carousel is at 30, the tabs hold at 0 and the ad
    // has moved up to -60.
    double y = -scrollView.contentOffset().y;
    if (imageCarousel_) {
        y -= imageCarouselHeight_;
        auto frame = imageCarousel_->frame();
        frame.origin.y = barTop_ + y;
        imageCarousel_->setFrame(frame);
    }
    y -= kTabsViewHeight;
    if (tabsView_) {
        auto frame = tabsView_->frame();
        frame.origin.y = barTop_ + std::max(0.0, y); // the tabs stick to the top
        tabsView_->setFrame(frame);
    }
    if (adContainerView_) {
        auto frame = adContainerView_->frame();
        // Uses the unclamped y, so the ad strip scrolls away while the tabs stay.
        frame.origin.y = barTop_ + y - kAdContainerViewHeight;
        adContainerView_->setFrame(frame);
    }
}

void VQUChartDetailListPageViewController::moreItemsLoaded(ItemRange range) {
    // Only the first batch of a list can start playback; later pages of tracks are ignored.
    if (range.location != 0) return;
    auto c = chart();
    const Genres all = genres();
    const auto wanted = initiallySelectedGenre();
    if (!c || all.empty() || !wanted) return;
    auto cards = pageController()->cardControllers();
    if (auto first = cards.empty() ? nullptr : std::dynamic_pointer_cast<VQUListCardController>(cards.front()))
        first->setDelegate({});
    // Matched as the selection was: ignoring case.
    auto found = std::find_if(all.begin(), all.end(), [&](const auto& g) { return sameGenre(g->type(), wanted); });
    // Plays only if the tab selected now is still the wanted genre; a user who has since moved to
    // another tab hears nothing start.
    if (found != all.end() && static_cast<std::size_t>(found - all.begin()) == tabsView_->selectedIndex()) autoPlayFirstTrack();
}

void VQUChartDetailListPageViewController::adSourceAdViewDidResize(VQLAdSource&) {
    if (!adView_ || !adContainerView_) return;
    const auto size = adContainerView_->bounds().size;
    // The new ad size may differ from the one asked for, so the view is centred in the strip
    // again, in the strip's own coordinates.
    adView_->setCenter({size.width / 2, size.height / 2});
}
