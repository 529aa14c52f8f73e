/*
 * Runs an item's page: a table of cards that scrolls over a picture layer, under a navigation bar
 * the page owns. Table scrolls arrive in scrollViewDidScroll and go to
 * updateTableViewBackgroundOpacity, which adjusts the bar, shadow, background and picture and
 * starts the take-over once the table is pulled far enough. transitionState_ orders the take-over:
 * 0 at rest, 1 opening, 2 open, 3 returning, then 0 again. Page updates feed the header picture
 * and the gallery. Voice commands for the gallery, buying, favourites and sharing are handled at
 * the end; others go to the base class.
 */
#include "Classes/itempages/VQUItemPageViewController.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/Model/VQFQuilloCommandArg.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUGenericMessageAlertViewController.h"
#include "Classes/cards/VQUPeravoItemBookmarkButton.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/itempages/VQUItemPageChoreography.h"
#include "Classes/itempages/VQUItemPageHeaderTransitionView.h"
#include "Classes/itempages/VQUItemPagePopAnimator.h"
#include "Classes/itempages/VQUItemPageViewControllerLoadActivityView.h"
#include "Classes/itempages/VQUNavigationBarTransitionView.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/net/VQUFadingImageTransitionView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/pages/VQUImageGalleryViewController.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

constexpr double kItemPageBarHeight = 44;
// The gallery sits below the bar's height on a standard status bar.
constexpr double kItemPageGalleryTop = 64;
constexpr unsigned kItemPageEaseIn = 1u << 16;
constexpr unsigned kItemPageEaseOut = 2u << 16;
constexpr unsigned kItemPageLinear = 3u << 16;

// Runs the handler when the second of two animations ends.
std::function<void()> itemPageWhenBothEnd(std::function<void()> handler) {
    // The flag lives behind a shared pointer because the returned function is copied into two
    // animations, and both copies must see the same flag. If either one never calls it, the
    // handler never runs.
    auto first = std::make_shared<bool>(false);
    return [first, handler = std::move(handler)] {
        if (!*first) {
            *first = true;
            return;
        }
        if (handler) handler();
    };
}

} // namespace

// Only plain members are set here; views and delegates wait for viewDidLoad. The previous offset
// starts at the table's rest position, minus the header inset, so the first scroll isn't measured
// from zero.
VQUItemPageViewController::VQUItemPageViewController(std::shared_ptr<PeravoItem> item)
    : peravoItem_(std::move(item)),
      headerInset_(VQUItemPageChoreography::headerInsetForStatusBarHeight(platform::Screen::statusBarHeight())) {
    previousTableScrollOffset_ = {0, -headerInset_};
    if (peravoItem_) setLogPageItemID(*this, peravoItem_->itemId());
    popAnimator_ = VQUItemPagePopAnimator::init();
}

// An image request may still be under way when the page goes, and the table may outlive the page,
// so both are cut off here.
VQUItemPageViewController::~VQUItemPageViewController() {
    VQFImageManager::instance()->removeRequestsForOwner(imageRequestOwner_, std::nullopt, true);
    if (cardTableView_) cardTableView_->setScrollDelegate({});
}

std::shared_ptr<const platform::Image> VQUItemPageViewController::defaultItemPageImage() const {
    return platform::Image::imageNamed("ItemPageNoItemImageHeader");
}

std::vector<std::string> VQUItemPageViewController::staticImageHosts() { return {kVQOlderStaticHost, kVQCurrentStaticHost}; }

// Builds the page from back to front: the picture layer goes into the content, then the shadow and
// the bar go into the view itself, and last the gallery goes into the picture layer. The card
// table comes separately, through cardPageControllerDidCreateCardTableView.
void VQUItemPageViewController::viewDidLoad() {
    VQUPageViewController::viewDidLoad();
    // The template goes in before the layers and the gallery below exist, so page callbacks that
    // run during it must cope with null members.
    if (!templatePath_.empty())
        if (auto data = platform::FileManager::contentsOfFile(templatePath_)) pageController()->updateWithPageXMLData(*data);
    auto page = self();
    std::weak_ptr<VQUItemPageViewController> weakPage = page;
    const auto& content = contentView() ? contentView() : view();

    takeOverTap_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap);
    takeOverTap_->setDelegate(std::static_pointer_cast<platform::GestureRecognizerDelegate>(page));
    // The page owns the recognizer and so its action; a strong pointer in it would keep the page
    // alive for good. The other handlers here use weak pointers for the same reason.
    takeOverTap_->setAction([weakPage](platform::GestureRecognizer& recognizer) {
        auto self = weakPage.lock();
        if (self && recognizer.state() == platform::GestureState::Ended && self->canInitiateAlbumArtTakeOver())
            self->showImageGallery();
    });

    secondaryContentView_ = VQUItemPageSecondaryContentView::initWithFrame(content->bounds());
    secondaryContentView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    secondaryContentView_->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    secondaryContentView_->setDelegate(std::static_pointer_cast<VQUItemPageSecondaryContentViewDelegate>(page));
    content->addSubview(secondaryContentView_);

    doneItem_ =
        std::make_shared<platform::BarButtonItem>(VQULocalizedString::localizedStringForKey("generalDoneButtonTitleStringKey"),
                                                  platform::BarButtonItem::Style::Done, [weakPage](platform::BarButtonItem&) {
                                                      if (auto self = weakPage.lock())
                                                          self->moveBackFromSecondaryContentViewToTableViewIfPossible();
                                                  });

    topShadow_ = VQUFadingImageTransitionView::initWithFrame({0, 0, view()->bounds().width(), 100}, 1);
    topShadow_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    topShadow_->imageView()->setResizeAndAlignImage(false);
    topShadow_->imageView()->setImageContentMode(platform::ContentMode::ScaleToFill);
    topShadow_->imageView()->setImage(platform::Image::imageNamed("ShadowUnderTransparentNavigationBar"));
    view()->addSubview(topShadow_);

    const double statusBar = platform::Screen::statusBarHeight();
    transparentNavigationBar_ = std::make_shared<VQUNavigationBarTransitionView>(
        platform::Rect{0, 0, view()->bounds().width(), statusBar + kItemPageBarHeight});
    transparentNavigationBar_->setNavigationBarBackgroundColor(VQUIAppearanceFactory::navigationBarOpaqueTintColor());
    titleArea_ = std::make_shared<platform::View>(platform::Rect{0, 0, 160, 44});
    platform::NavigationItem backNavigationItem;
    backNavigationItem.title = VQULocalizedString::localizedStringForKey("generalBackButtonTitleStringKey");
    platform::NavigationItem topNavigationItem;
    topNavigationItem.titleView = titleArea_;
    // The bar keeps its own items: its back button, the bar's own arrow, pops the page.
    backItem_ = std::make_shared<platform::BarButtonItem>("", platform::BarButtonItem::Style::Plain,
                                                          [weakPage](platform::BarButtonItem&) {
                                                              auto self = weakPage.lock();
                                                              if (!self) return;
                                                              if (auto navigation = self->navigationController())
                                                                  navigation->popViewControllerAnimated(true);
                                                          });
    const auto backTint = platform::Color::colorWithRed(0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1);
    backItem_->setTintColor(backTint);
    backItem_->setImage(platform::NavigationBar::backChevron(backTint));
    backItem_->setWidth(36);
    topNavigationItem.leftBarButtonItem = backItem_;
    transparentNavigationBar_->navigationBar()->setItems({backNavigationItem, topNavigationItem});
    transparentNavigationBar_->navigationBar()->setTintColor(platform::Color::whiteColor());
    view()->addSubview(transparentNavigationBar_);

    const auto titleFont = platform::Font::boldSystemFontOfSize(17);
    const unsigned sideMargins = platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleRightMargin;
    // The two labels and the button share one area of 160 by 44 points, and the opacities from
    // titleAreaLook decide which of them shows. The button is added last, so it lies over the
    // labels.
    pageTitleLabel_ = std::make_shared<platform::Label>(titleArea_->bounds());
    pageTitleLabel_->setAutoresizingMask(sideMargins);
    pageTitleLabel_->setTextAlignment(platform::TextAlignment::Center);
    pageTitleLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorNavigationButtonTint());
    pageTitleLabel_->setFont(titleFont);
    titleArea_->addSubview(pageTitleLabel_);
    galleryTitleLabel_ = std::make_shared<platform::Label>(titleArea_->bounds());
    galleryTitleLabel_->setAutoresizingMask(sideMargins);
    galleryTitleLabel_->setTextAlignment(platform::TextAlignment::Center);
    galleryTitleLabel_->setTextColor(platform::Color::whiteColor());
    galleryTitleLabel_->setFont(titleFont);
    titleArea_->addSubview(galleryTitleLabel_);
    galleryButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    galleryButton_->setFrame(titleArea_->bounds());
    galleryButton_->setAutoresizingMask(sideMargins);
    galleryButton_->setAccessibilityLabel(
        VQULocalizedString::localizedStringForKey("galleryImagesButtonAccessibiltyLabelStringKey"));
    galleryButton_->addTarget(
        this,
        [weakPage](platform::Control&) {
            if (auto self = weakPage.lock(); self && self->canInitiateAlbumArtTakeOver()) self->showImageGallery();
        },
        platform::ControlEventTouchUpInside);
    titleArea_->addSubview(galleryButton_);
    navigationBarTopViewState_ = -1; // not yet set: the first state applies its look
    transitionToNavigationBarState(0, false);

    if (popAnimator_) {
        view()->addGestureRecognizer(popAnimator_->popGestureRecognizer());
        popAnimator_->setDelegate(std::static_pointer_cast<VQUTransitionControllerDelegate>(page));
    }

    // The gallery starts empty: the completed page hands it its pictures.
    gallery_ = VQUImageGalleryViewController::initWithInitialURLs({}, 0, peravoItem_);
    gallery_->setDelegate(std::static_pointer_cast<VQUImageGalleryViewControllerDelegate>(page));
    // The page may have learned the header picture's address while gallery_ was still null;
    // without this the gallery would miss it.
    if (headerImageURL_) gallery_->setFirstImageURL(headerImageURL_);
    addChildViewController(gallery_);
    const auto& host = secondaryContentView_->galleryContentView();
    const platform::Rect hostBounds = host->bounds();
    // The lower bound keeps the height from going negative in a small host: 40 points give 0, not
    // 40 - 64 = -24.
    gallery_->view()->setFrame(
        {0, kItemPageGalleryTop, hostBounds.width(), std::max(0.0, hostBounds.height() - kItemPageGalleryTop)});
    gallery_->view()->setBackgroundColor(platform::Color::clearColor());
    gallery_->view()->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    host->addSubview(gallery_->view());
}

bool VQUItemPageViewController::hasGallery() const { return gallery_ && gallery_->totalImages() != 0; }

void VQUItemPageViewController::viewWillLayoutSubviews() {
    VQUPageViewController::viewWillLayoutSubviews();
    if (transparentNavigationBar_)
        transparentNavigationBar_->setFrame(
            {0, 0, view()->bounds().width(), platform::Screen::statusBarHeight() + kItemPageBarHeight});
    const auto& content = contentView() ? contentView() : view();
    contentViewSize_ = content->bounds().size;
    // Runs on each layout pass; setPageSize returns at once if the size is the same, so a running
    // step isn't disturbed.
    if (secondaryContentView_) secondaryContentView_->setPageSize(contentViewSize_);
}

// Takes the back title from the page below, which sits second from the top of the stack. With two
// pages that is index 2 - 2 = 0. If this page isn't on top or has none below it, the title stays
// as it is.
void VQUItemPageViewController::viewWillAppear(bool animated) {
    VQUPageViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    if (!navigation || !transparentNavigationBar_) return;
    const auto& stack = navigation->viewControllers();
    if (stack.size() >= 2 && stack.back().get() == this) {
        auto items = transparentNavigationBar_->navigationBar()->items();
        if (!items.empty()) items.front().title = stack[stack.size() - 2]->title();
        transparentNavigationBar_->navigationBar()->setItems(items);
    }
}

// Card table.

void VQUItemPageViewController::cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) {
    if (cardTableView_) {
        cardTableView_->removeFromSuperview();
        cardTableView_->setScrollDelegate({});
    }
    cardTableView_ = table;
    const auto& content = contentView() ? contentView() : view();
    table->setFrame(content->bounds());
    table->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    auto inner = table->tableView();
    platform::EdgeInsets inset = inner->contentInset();
    // The top inset leaves the header picture uncovered at rest: with an inset of 250 the table
    // rests at offset -250, and offset 0 means the cards have covered the whole inset. The scroll
    // code below relies on this scale.
    inset.top = headerInset_;
    inner->setContentInset(inset);
    inner->setBackgroundColor(platform::Color::clearColor());
    setTakeOverTapAttached(true);
    table->setScrollDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(self()));

    // The background that fades in as the cards cover the header lies between it and the cards.
    if (pageTableViewBackgroundView_) pageTableViewBackgroundView_->removeFromSuperview();
    pageTableViewBackgroundView_ = std::make_shared<platform::View>(table->frame());
    pageTableViewBackgroundView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    pageTableViewBackgroundView_->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    pageTableViewBackgroundView_->setAlpha(0);
    content->addSubview(pageTableViewBackgroundView_);
    content->addSubview(table);
    // Puts the table at rest and brings the bar, shadow and background in line with that offset,
    // without waiting for a first scroll.
    inner->setContentOffset({0, -headerInset_});
    updateTableViewBackgroundOpacity();
}

// Called on each scroll of the table, so an unchanged wish returns early. Detaching gives the
// recognizer an empty view, so taps on the cards can't start the take-over.
void VQUItemPageViewController::setTakeOverTapAttached(bool attached) {
    if (!takeOverTap_ || attached == tapAttached_) return;
    tapAttached_ = attached;
    takeOverTap_->setView(attached && cardTableView_ ? std::weak_ptr<platform::View>(cardTableView_)
                                                     : std::weak_ptr<platform::View>());
}

// Header picture and completed pages.

void VQUItemPageViewController::cardPageControllerWillUpdatePage() {
    VQUPageViewController::cardPageControllerWillUpdatePage();
    updateHeaderImageWithURL(URLForItemPageImage());
}

// Chooses between picture and placeholder. No address leaves the last one stored and falls back to
// the placeholder; an empty address is stored and logged as noimage, then also falls back. An
// address judged the same as the stored one, with both static hosts given to the comparison,
// returns early; while the placeholder shows, even the same address is requested again.
void VQUItemPageViewController::updateHeaderImageWithURL(const std::optional<std::string>& url) {
    if (!url) {
        headerImageFailed();
        return;
    }
    if (headerImageURL_ && !isShowingPlaceholderHeaderImage_ &&
        VQUItemPageChoreography::imageURLIsSameAsImageURL(*url, *headerImageURL_, staticImageHosts()))
        return;
    headerImageURL_ = url;
    if (gallery_) gallery_->setFirstImageURL(url);
    logInternalRowItemDisplayWithType(url->empty() ? "noimage" : "image");
    if (url->empty()) {
        headerImageFailed();
        return;
    }
    std::weak_ptr<VQUItemPageViewController> weakPage = self();
    VQFImageManager::instance()->addRequestForURL(
        *url, imageRequestOwner_,
        [weakPage](std::shared_ptr<const platform::Image> image, const std::optional<platform::Error>&, const std::string&,
                   bool) {
            auto page = weakPage.lock();
            if (!page) return;
            if (!image) {
                page->headerImageFailed();
                return;
            }
            if (page->secondaryContentView_)
                page->secondaryContentView_->albumArtTransitionView()->imageView()->animateToImage(image);
            page->isShowingPlaceholderHeaderImage_ = false;
            if (page->gallery_) page->gallery_->setFirstImage(image);
        },
        platform::DispatchQueue::main());
}

// Shows the placeholder once. When it is already showing, the header isn't animated again; only
// the gallery is given the image, since the gallery may have been made after the placeholder
// appeared.
void VQUItemPageViewController::headerImageFailed() {
    auto imageView = secondaryContentView_ ? secondaryContentView_->albumArtTransitionView()->imageView() : nullptr;
    if (isShowingPlaceholderHeaderImage_) {
        if (imageView && gallery_) gallery_->setFirstImage(imageView->image());
        return;
    }
    isShowingPlaceholderHeaderImage_ = true;
    auto placeholder = defaultItemPageImage();
    if (imageView) imageView->animateToImage(placeholder);
    if (gallery_) gallery_->setFirstImage(placeholder);
}

// Runs on each page update, but the buy button and the opening of the gallery wait for update
// state 2.
void VQUItemPageViewController::cardPageControllerDidUpdatePage() {
    VQUPageViewController::cardPageControllerDidUpdatePage();
    // The button is kept even when it isn't available, so a later update doesn't build and test
    // another one.
    if (pageUpdateState() == 2 && !buyButton_) {
        buyButton_ = VQUPeravoItemITMSButton::button();
        buyButton_->setItem(peravoItem_);
        if (buyButton_->isAvailable()) {
            buyButton_->setITunesButtonType(4);
            const platform::Size size = VQUPeravoItemITMSButton::sizeWithType(4);
            buyButton_->setFrame({0, 0, size.width, size.height});
            std::weak_ptr<VQUItemPageViewController> weakPage = self();
            buyButton_->addTarget(
                this,
                [weakPage](platform::Control&) {
                    if (auto page = weakPage.lock()) page->buyButtonTapped();
                },
                platform::ControlEventTouchUpInside);
            auto holder = std::make_shared<platform::View>(platform::Rect{0, 0, size.width, size.height});
            holder->addSubview(buyButton_);
            appendBarButtonItem(std::make_shared<platform::BarButtonItem>(holder));
        }
    }
    // The gallery's pictures: a list with its total, or the plain array of a page-level object.
    const auto gallery = pageController()->pageSharedObjectForKey("gallery_images");
    // Points into gallery, a local copy that lives to the end of the method. It stays null for any
    // other type of value, and then the gallery keeps the pictures it has.
    const std::vector<std::shared_ptr<platform::Archivable>>* pictures = nullptr;
    std::optional<long> total;
    if (auto list = VQFPageObjectAs<VQFDataObjectList>(gallery)) {
        pictures = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects());
        total = long(list->totalCount());
    } else {
        pictures = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&gallery);
    }
    if (pictures && gallery_) {
        std::vector<std::string> urls;
        for (const auto& object : *pictures)
            if (auto image = std::dynamic_pointer_cast<VQFImageLink>(object)) {
                auto url = image->imageURL() ? image->imageURL() : image->URL();
                if (url && !url->empty()) urls.push_back(*url);
            }
        // A list's total may exceed the addresses it brings: 10 links with a total of 40 give 10
        // addresses and a total of 40. A negative total becomes 0. A plain array has no total, so
        // three links of which one lacks an address give 2.
        gallery_->setInitialImageURLs(urls, std::size_t(std::max(0L, total.value_or(long(urls.size())))));
    }
    if (pageUpdateState() == 2) {
        const auto show = pageController()->pageSharedObjectForKey("ShowGallery");
        const bool* flag = std::any_cast<bool>(&show);
        if (flag && *flag) {
            std::weak_ptr<VQUItemPageViewController> weakPage = self();
            // Opening waits for a later turn of the main queue, after the current update has
            // finished.
            platform::DispatchQueue::main()->async([weakPage] {
                if (auto page = weakPage.lock()) page->showImageGallery();
            });
        }
    }
}

void VQUItemPageViewController::buyButtonTapped() {
    VQUUiEvent event;
    event.pageName = ::logGAEventPageIdentity(*this);
    event.uiElement = "buy";
    event.impression = "tap";
    event.itemIDType =
        peravoItem_ ? std::optional<std::string>(PeravoItem::itemIDTypeForPeravoDataType(peravoItem_->itemType())) : std::nullopt;
    event.adPosition = "0";
    event.extraParams = platform::Dictionary{{"buyStoreName", platform::Value("iTunes")}};
    VQUUiEventRecorder::record(event);
}

// Feedback.

void VQUItemPageViewController::fetchItemPage(const std::string& url, std::function<void()> onData) {
    // This method doesn't start the spinner, but the answer hides it in either case, before the
    // data is used. If the page has gone by then, the answer is dropped.
    fetchOutstanding_ = true;
    std::weak_ptr<VQUItemPageViewController> weakPage = self();
    fetchXMLWithURLOrOverrideXML(url, [weakPage, onData = std::move(onData)](const std::optional<platform::Data>& data) {
        auto page = weakPage.lock();
        if (!page) return;
        page->fetchOutstanding_ = false;
        page->hidePageLoadingSpinner();
        if (data) {
            // Runs before the new data goes in, so the caller can prepare the page for it. It
            // isn't called on failure.
            if (onData) onData();
            page->pageController()->updateWithPageXMLData(*data);
        } else
            page->showDefaultNetworkErrorAlert();
    });
}

// The spinner lives in the table's footer, which is reused while it is there. If the table has a
// footer of another type, the cast fails and no spinner shows.
void VQUItemPageViewController::showPageLoadingSpinner() {
    if (!cardTableView_) return;
    auto inner = cardTableView_->tableView();
    if (!inner->tableFooterView()) {
        auto footer = std::make_shared<VQUItemPageViewControllerLoadActivityView>(
            platform::Rect{0, 0, cardTableView_->bounds().width(), 40});
        inner->setTableFooterView(footer);
    }
    if (auto footer = std::dynamic_pointer_cast<VQUItemPageViewControllerLoadActivityView>(inner->tableFooterView()))
        if (footer->pageLoadActivityIndicator()) footer->pageLoadActivityIndicator()->startAnimating();
}

void VQUItemPageViewController::hidePageLoadingSpinner() {
    if (!cardTableView_) return;
    auto inner = cardTableView_->tableView();
    auto footer = std::dynamic_pointer_cast<VQUItemPageViewControllerLoadActivityView>(inner->tableFooterView());
    if (!footer) return;
    std::weak_ptr<platform::TableView> weakTable = std::static_pointer_cast<platform::TableView>(inner);
    // The footer is removed after the fade, and only if it is still the table's footer, so one set
    // in the meantime stays.
    platform::View::animateWithDuration(
        0.2, [footer] { footer->setAlpha(0); },
        [weakTable, footer](bool) {
            auto table = weakTable.lock();
            if (table && table->tableFooterView() == footer) table->setTableFooterView(nullptr);
        });
}

void VQUItemPageViewController::showDefaultNetworkErrorAlert() {
    didShowNetworkError_ = true;
    auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    if (!presenter) return;
    auto alert = std::make_shared<VQUGenericMessageAlertViewController>();
    alert->titleLabel()->setText(VQULocalizedString::localizedStringForKey("accountErrorNetworkErrorTitleStringKey"));
    alert->setIcon(platform::Image::imageNamed("ios7_ic-loading-error"));
    const double width = 300;
    std::weak_ptr<VQUWindowAlertPresenter> weakPresenter = presenter;
    presenter->presentAlertViewController(
        alert, {width, alert->requiredAlertHeightWithWidth(width)}, {}, true,
        [weakPresenter, alert] {
            // Nobody has to close the alert: it is dismissed 0.8 seconds after the presenter's
            // callback. The delayed block keeps the alert alive until then but holds the presenter
            // only weakly.
            platform::DispatchQueue::main()->after(0.8, [weakPresenter, alert] {
                if (auto shown = weakPresenter.lock()) shown->dismissAlertViewController(alert, true, nullptr);
            });
        },
        false);
}

// Works on the items taken from the bar and sets them again. The top item's right items, as
// rightItems() returns them, move into the list together with the new one, so the single slot is
// cleared.
void VQUItemPageViewController::appendBarButtonItem(const std::shared_ptr<platform::BarButtonItem>& item) {
    if (!transparentNavigationBar_ || !item) return;
    auto items = transparentNavigationBar_->navigationBar()->items();
    if (items.empty()) return;
    auto& top = items.back();
    auto right = top.rightItems();
    right.push_back(item);
    top.rightBarButtonItems = right;
    top.rightBarButtonItem = nullptr;
    transparentNavigationBar_->navigationBar()->setItems(items);
}

// True from the start of the take-over, because the layer changes its state before it animates;
// transitionState_ becomes 2 only when the animations have ended.
bool VQUItemPageViewController::isGalleryModeEngaged() const {
    return secondaryContentView_ && secondaryContentView_->contentState() == 1;
}

// One header picture is enough: a page without a gallery can still open its picture to fill the
// page.
bool VQUItemPageViewController::canInitiateAlbumArtTakeOver() const {
    return hasGallery() || (headerImageURL_ && !headerImageURL_->empty());
}

void VQUItemPageViewController::requestAdRefresh() {
    // The banner's ad source belongs to the page's ad zone; a page without one has nothing to do.
}

// Scroll choreography.

void VQUItemPageViewController::scrollViewDidScroll(platform::ScrollView&) {
    // The order matters: the update compares the new offset with previousTableScrollOffset_ for
    // the parallax, so the old value may be replaced only afterwards.
    updateTableViewBackgroundOpacity();
    if (cardTableView_) previousTableScrollOffset_ = cardTableView_->tableView()->contentOffset();
    pageDidScroll();
}

// Turns the table's offset into the look of the page. With a bar of height 64 and an inset of 250,
// an offset of 0 or more has the cards at the top of the page, -64 up to 0 has them passing under
// the bar, and anything below -64 still leaves the picture visible beneath the bar.
void VQUItemPageViewController::updateTableViewBackgroundOpacity() {
    if (!cardTableView_ || !transparentNavigationBar_) return;
    auto inner = cardTableView_->tableView();
    const double y = inner->contentOffset().y;
    const double h = transparentNavigationBar_->bounds().height();
    const double I = headerInset_;
    auto background = pageTableViewBackgroundView_;
    if (y >= 0) {
        transparentNavigationBar_->transitionToPortion(1, 0, false);
        if (background && background->alpha() < 1) background->setAlpha(1);
    } else if (y >= -h) {
        // Tested before animating, so that each scroll in this band doesn't start the animation
        // afresh.
        if (transparentNavigationBar_->transitionPortion() < 1) {
            transitionToNavigationBarState(2, true);
            transparentNavigationBar_->transitionToPortion(1, 0.1, true);
        }
        if (topShadow_ && topShadow_->transitionPortion() < 1) topShadow_->transitionToPortion(1, 0.05, true);
    } else {
        // Title changes are held back in states 1 and 2, when the take-over has set the title area
        // for itself.
        if (navigationBarTopViewState_ != 0 && (transitionState_ == 0 || transitionState_ == 3))
            transitionToNavigationBarState(0, true);
        const double p = VQUItemPageChoreography::barPortion(y, h, I, isGalleryModeEngaged());
        transparentNavigationBar_->transitionToPortion(p, 0.1, true);
        if (topShadow_) topShadow_->transitionToPortion(p, 0.05, true);
        if (background) background->setAlpha(p);
    }
    if (y < 0 && secondaryContentView_) {
        auto& header = *secondaryContentView_;
        // The resting centre is where the layer lies with no shift: an anchor of 0.5 and a height
        // of 568 give 284.
        const double resting = header.anchorPoint().y * header.bounds().height();
        const double current = header.center().y;
        const double next = VQUItemPageChoreography::parallaxPosition(y, previousTableScrollOffset_.y, I, current, resting);
        if (next != current)
            platform::View::animateWithDuration(0.05, [&header, next] { header.setCenter({header.center().x, next}); });
    }
    if (transitionState_ == 0 && y < 0) {
        if (VQUItemPageChoreography::shouldEnterTakeOver(transitionState_, y, I, inner->isDecelerating(),
                                                         canInitiateAlbumArtTakeOver())) {
            // Set before the animations begin, because the changes they make to the table can
            // cause further scroll calls, and those could start the take-over again.
            transitionState_ = 1;
            secondaryContentView_->albumArtTransitionView()->transitionToPortion(1, 0.3, true);
            std::weak_ptr<VQUItemPageViewController> weakPage = self();
            animateTableViewOutOfScreenAndTransitionToSecondaryViewWithCompletionHandler([weakPage] {
                if (auto page = weakPage.lock()) page->transitionState_ = 2;
            });
        } else if (secondaryContentView_) {
            secondaryContentView_->albumArtTransitionView()->transitionToPortion(
                VQUItemPageChoreography::headerPortionForOffset(y, I), 0.1, true);
        }
    }
    // Only in this band does a tap on the table count as a tap on the picture; outside it the
    // recognizer is detached.
    if (VQUItemPageChoreography::isInTapBand(y, I)) {
        setTakeOverTapAttached(true);
        if (navigationBarTopViewState_ != 3 && (transitionState_ == 0 || transitionState_ == 3))
            transitionToNavigationBarState(3, false);
    } else {
        setTakeOverTapAttached(false);
    }
}

// Slides the cards out below the page and opens the picture layer. The caller must have set
// transitionState_ to 1 and made sure that the table, the layer and the bar exist. The completion
// runs when both the layer's step, 0.3 seconds, and the table's slide, 0.5 seconds, have ended;
// the shadow's fade isn't waited for.
void VQUItemPageViewController::animateTableViewOutOfScreenAndTransitionToSecondaryViewWithCompletionHandler(
    std::function<void()> completion) {
    transitionToNavigationBarState(hasGallery() ? 1 : 0, true);
    auto both = itemPageWhenBothEnd(std::move(completion));
    auto shadow = topShadow_;
    platform::View::animateWithDuration(
        0.1, 0, kItemPageEaseOut,
        [shadow] {
            if (shadow) shadow->setAlpha(0);
        },
        [shadow](bool) {
            if (shadow) shadow->setHidden(true);
        });
    auto bar = transparentNavigationBar_->navigationBar();
    auto items = bar->items();
    if (!items.empty()) {
        // The right items are kept for the return, which puts them and the back button in place
        // again. Done takes the back button's place, so the bar's arrow can't pop the page while
        // the gallery is open.
        rightItemsBackup_ = items.back().rightItems();
        items.back().rightBarButtonItems.clear();
        items.back().rightBarButtonItem = nullptr;
        items.back().leftBarButtonItem = doneItem_;
        bar->setItems(items);
    }
    auto inner = cardTableView_->tableView();
    const double y = inner->contentOffset().y;
    platform::EdgeInsets inset = inner->contentInset();
    // Makes the place the table was pulled to its rest position: at -330 with an inset of 250, it
    // gets an inset of 330. With the old inset it could spring back to -250 during the slide.
    inset.top = std::fabs(y);
    inner->setContentInset(inset);
    inner->setShowsVerticalScrollIndicator(false);
    inner->setScrollEnabled(false);
    requestAdRefresh();
    logInternalRowItemDisplayWithType("openImageGallery");

    secondaryContentView_->moveToAlbumArtTakeOverStepAnimated(true, both);
    const auto& content = contentView() ? contentView() : view();
    const platform::Size size = content->bounds().size;
    auto table = cardTableView_;
    std::weak_ptr<VQUItemPageViewController> weakPage = self();
    platform::View::animateWithDuration(
        0.5, 0, kItemPageLinear,
        [table, size] {
            table->setFrame({0, size.height, size.width, size.height});
            table->setAlpha(0);
        },
        [weakPage, both](bool) {
            if (auto page = weakPage.lock()) {
                page->logInternalRowItemTapWithType("image", std::string("imageGallery"));
                // The saved name does two jobs: it is restored on return, and
                // imageGalleryViewControllerDidShowGalleryImage logs pictures only while it is
                // set.
                page->savedPageName_ = ::logGAEventPageIdentity(*page);
                setLogGAEventPageIdentity(*page, std::string("imageGallery"));
                page->logInternalRowItemDisplayWithType("imageFull", 0);
                page->logInternalRowItemDisplayWithType("imageGallery", 0);
                auto inner = page->cardTableView_->tableView();
                platform::EdgeInsets restored = inner->contentInset();
                // The table is out of sight now, so its normal inset can come back unseen.
                // Scrolling stays off until the return.
                restored.top = page->headerInset_;
                inner->setContentInset(restored);
                inner->setShowsVerticalScrollIndicator(true);
            }
            // Called even if the page has gone, since both parts must report; the completion
            // checks for the page itself.
            both();
        });
}

// Works only from the open state, so a second tap on Done or a swipe during either animation does
// nothing. From 3 the state goes to 0 when both animations have ended.
void VQUItemPageViewController::moveBackFromSecondaryContentViewToTableViewIfPossible() {
    if (transitionState_ != 2) return;
    transitionState_ = 3;
    transitionToNavigationBarState(3, true);
    if (savedPageName_) setLogGAEventPageIdentity(*this, savedPageName_);
    savedPageName_.reset();
    secondaryContentView_->albumArtTransitionView()->transitionToPortion(0, 0.5, true);
    auto shadow = topShadow_;
    if (shadow) {
        // The shadow was hidden after its fade, so it has to be unhidden at opacity 0 before it
        // can fade in.
        shadow->setHidden(false);
        shadow->setAlpha(0);
    }
    auto bar = transparentNavigationBar_->navigationBar();
    platform::View::animateWithDuration(0.1, 0, kItemPageEaseIn, [shadow] {
        if (shadow) shadow->setAlpha(1);
    });
    auto items = bar->items();
    if (!items.empty()) {
        items.back().rightBarButtonItems = rightItemsBackup_;
        items.back().leftBarButtonItem = backItem_;
        bar->setItems(items);
    }
    std::weak_ptr<VQUItemPageViewController> weakPage = self();
    auto both = itemPageWhenBothEnd([weakPage] {
        auto page = weakPage.lock();
        if (!page) return;
        // Only now can a new take-over start. The gallery turns to its first page out of sight, so
        // that it opens there next time.
        page->transitionState_ = 0;
        if (page->gallery_) page->gallery_->goToFirstPage();
    });
    secondaryContentView_->moveToAlbumArtOfferStepAnimated(true, both);
    const auto& content = contentView() ? contentView() : view();
    const platform::Size size = content->bounds().size;
    platform::View::animateWithDuration(
        0.5, 0, kItemPageLinear,
        [this, size] {
            cardTableView_->setFrame({0, 0, size.width, size.height});
            cardTableView_->setAlpha(1);
            secondaryContentView_->setBackgroundColor(platform::Color::clearColor());
            // transitionState_ is 3 here, which lets the title follow the offset again but can't
            // start a new take-over.
            updateTableViewBackgroundOpacity();
        },
        [weakPage, both](bool) {
            if (auto page = weakPage.lock()) {
                auto inner = page->cardTableView_->tableView();
                platform::EdgeInsets restored = inner->contentInset();
                restored.top = page->headerInset_;
                inner->setContentInset(restored);
                inner->setShowsVerticalScrollIndicator(true);
                inner->setScrollEnabled(true);
                // Back inside its inset the table settles at rest, as a bounce would leave it.
                if (inner->contentOffset().y < -page->headerInset_) inner->setContentOffset({0, -page->headerInset_});
            }
            both();
        });
}

void VQUItemPageViewController::secondaryContentViewUserTriggeredMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) {
    requestAdRefresh();
    moveBackFromSecondaryContentViewToTableViewIfPossible();
}

// Opens nothing directly. It scrolls the table to the take-over offset, and the scroll calls on
// the way lead updateTableViewBackgroundOpacity to start the take-over, with its checks of state
// and content. Without a table the call does nothing.
void VQUItemPageViewController::showImageGallery() {
    if (!cardTableView_) return;
    cardTableView_->tableView()->setContentOffset({0, VQUItemPageChoreography::takeOverScrollOffset(headerInset_)}, true);
}

// Before viewDidLoad has built the labels, only the state is stored. Asking for the state already
// set starts no animation but calls the completion; for state 0 it also clears both titles again.
// A new state is stored before the animation, so scroll calls that ask for it meanwhile don't
// start it a second time.
void VQUItemPageViewController::transitionToNavigationBarState(long state, bool animated, std::function<void()> completion) {
    if (!pageTitleLabel_) {
        navigationBarTopViewState_ = state;
        if (completion) completion();
        return;
    }
    if (state == navigationBarTopViewState_) {
        if (state == 0) {
            pageTitleLabel_->setAlpha(0);
            galleryTitleLabel_->setAlpha(0);
        }
        if (completion) completion();
        return;
    }
    navigationBarTopViewState_ = state;
    if (state == 2) pageTitleLabel_->setText(title());
    const auto look = VQUItemPageChoreography::titleAreaLook(state);
    auto apply = [this, look] {
        galleryTitleLabel_->setAlpha(look.galleryTitleAlpha);
        pageTitleLabel_->setAlpha(look.pageTitleAlpha);
        galleryButton_->setAlpha(look.galleryButtonAlpha);
    };
    if (!animated) {
        apply();
        if (completion) completion();
        return;
    }
    platform::View::animateWithDuration(look.duration, apply, [completion = std::move(completion)](bool) {
        if (completion) completion();
    });
}

// Limits only the take-over tap; other recognizers may begin. Adding the table's offset turns the
// touch into a position in the content: a touch at 100 with offset -250 gives -150, above the
// first card and so on the picture.
bool VQUItemPageViewController::gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) {
    if (&recognizer != takeOverTap_.get() || !cardTableView_) return true;
    const auto inner = cardTableView_->tableView();
    return VQUItemPageChoreography::takeOverTapMayBegin(recognizer.locationInView().y + inner->contentOffset().y,
                                                        transitionState_, inner->contentOffset().y, headerInset_);
}

// The pan has only begun at this point. The pop must be started as an animated one, since the
// animator moves the pages during that transition.
void VQUItemPageViewController::transitionControllerInteractionDidStart(VQUItemPagePopAnimator&) {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void VQUItemPageViewController::imageGalleryViewControllerDidShowGalleryImage(VQUImageGalleryViewController&,
                                                                              std::int64_t index) {
    // savedPageName_ is cleared when the return begins, so the turn to the first page after
    // closing isn't logged as a picture the user looked at.
    if (!savedPageName_) return;
    logInternalRowItemDisplayWithType("imageGallery", index);
    requestAdRefresh();
}

void VQUItemPageViewController::imageGalleryViewControllerDidSelectGalleryImage(VQUImageGalleryViewController&,
                                                                                std::int64_t index) {
    logInternalRowItemTapWithType("imageGallery", std::string("image"), index);
}

// Voice commands.

namespace {

// A type added here also needs its own case in executeQuilloCommand, whose default branch treats
// what is left as a change of favourites.
bool isItemPageCommand(VQFQuilloCommandType type) {
    switch (type) {
    case VQFQuilloCommandType::ShowGallery:
    case VQFQuilloCommandType::Buy:
    case VQFQuilloCommandType::AddToFavorites:
    case VQFQuilloCommandType::RemoveFromFavorites:
    case VQFQuilloCommandType::Share: return true;
    default: return false;
    }
}

std::optional<std::string> spokenText(const VQFQuilloCommand& command, const char* name) {
    auto arg = command.argWithName(name);
    return arg ? arg->stringValue() : std::nullopt;
}

} // namespace

// Says only that the page handles this type of command; carrying it out can still end in the
// failure response, for instance for a purchase without a store address.
std::optional<bool> VQUItemPageViewController::supportsQuilloCommand(const VQFQuilloCommand& command) const {
    if (isItemPageCommand(command.type())) return true;
    return VQUPageViewController::supportsQuilloCommand(command);
}

// Returns true once one of the page's own commands is taken on, even if it ends in the failure
// response. A false for missing hooks means the completion wasn't called here. The sharing and
// buying branches call the completion without a test, so it must not be empty.
bool VQUItemPageViewController::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto& hooks = VQUCardPageHooks::current();
    if (!isItemPageCommand(command.type())) return VQUPageViewController::executeQuilloCommand(command, std::move(completion));
    // The helpers below call both hooks without testing them, so this check has to come first.
    if (!hooks.quilloSpeak || !hooks.quilloFailureResponse) return false;
    const auto success = spokenText(command, VQFQuilloCommandArg::sayUponSuccessArgName);
    switch (command.type()) {
    case VQFQuilloCommandType::ShowGallery:
        if (!canInitiateAlbumArtTakeOver()) {
            hooks.quilloFailureResponse(command, std::move(completion));
            break;
        }
        platform::DispatchQueue::main()->async([weakPage = std::weak_ptr<VQUItemPageViewController>(self())] {
            if (auto page = weakPage.lock()) page->showImageGallery();
        });
        hooks.quilloSpeak(success, std::move(completion));
        break;
    case VQFQuilloCommandType::Buy: buyForQuilloCommand(command, std::move(completion)); break;
    case VQFQuilloCommandType::Share:
        shareForQuilloCommand(command);
        // Sharing reports no end, so the command is finished as soon as the request is handed
        // over.
        completion();
        break;
    default: changeFavouritesForQuilloCommand(command, std::move(completion)); break;
    }
    return true;
}

// Without a store address the command fails before any success is spoken. Otherwise the store
// button is pressed only when the speech hook calls back, and the completion runs even if the page
// has gone by then.
void VQUItemPageViewController::buyForQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto& hooks = VQUCardPageHooks::current();
    const auto store = VQUPeravoItemITMSButton::storeURLForItem(peravoItem_.get());
    if (!store || store->empty()) return hooks.quilloFailureResponse(command, std::move(completion));
    std::weak_ptr<VQUItemPageViewController> weakPage = self();
    hooks.quilloSpeak(spokenText(command, VQFQuilloCommandArg::sayUponSuccessArgName),
                      [weakPage, completion = std::move(completion)] {
                          if (auto page = weakPage.lock()) {
                              // Held until the page goes, so its store request can run.
                              page->itmsButtonForQuilloCommand_ = VQUPeravoItemITMSButton::button();
                              page->itmsButtonForQuilloCommand_->setItem(page->peravoItem_);
                              page->itmsButtonForQuilloCommand_->simulateTap();
                          }
                          completion();
                      });
}

void VQUItemPageViewController::changeFavouritesForQuilloCommand(const VQFQuilloCommand& command,
                                                                 std::function<void()> completion) {
    const auto& hooks = VQUCardPageHooks::current();
    const bool adding = command.type() == VQFQuilloCommandType::AddToFavorites;
    auto button = VQUPeravoItemBookmarkButton::button();
    button->setItem(peravoItem_);
    // Fails if there is nothing to change: adding an item already bookmarked, or removing one that
    // isn't. The toggle below depends on this, since it can then only go the wanted way.
    if (!button->isEnabled() || button->isBookmarked() == adding)
        return hooks.quilloFailureResponse(command, std::move(completion));
    if (const auto& alert = VQUItemCardHooks::current().submitBookmarksAlert) alert(adding);
    // Kept until the next such command: the store's answer reaches it later.
    favouriteButtonForQuilloCommand_ = button;
    button->setParentViewControllerPageName(::logGAEventPageIdentity(*this));
    button->toggleBookmarkState();
    // Success is spoken when the change has been asked for, not when the store has confirmed it.
    hooks.quilloSpeak(spokenText(command, VQFQuilloCommandArg::sayUponSuccessArgName), std::move(completion));
}

// Without a share hook nothing happens, and the command still completes. tapSource is taken only
// if the command's user info is a dictionary that has it.
void VQUItemPageViewController::shareForQuilloCommand(const VQFQuilloCommand& command) {
    const auto& share = VQUItemCardHooks::current().shareItem;
    if (!share) return;
    VQUItemShareRequest request;
    request.item = peravoItem_;
    request.shareMessages = pageController()->pageSharedObjectForKey("share_messages");
    request.pageName = ::logGAEventPageIdentity(*this);
    if (const auto* info = std::any_cast<platform::Dictionary>(&command.userInfo()))
        if (auto found = info->find("tapSource"); found != info->end())
            request.tapSource = found->second.stringValue().value_or("");
    share(request);
}
