/*
 * Gives the screen catalogue its named openers. An opener takes the request's parameters and
 * returns a ready check, or nullopt when the screen cannot be opened. Some openers push a finished
 * page at once, and their check waits until it is in a window. The others leave the work to the
 * check, which returns false while the home screen is not free and puts its screen up on the first
 * call that can. What such a check must remember between calls sits behind shared pointers it
 * captures, so repeated calls show one screen, not several.
 */
#include "Classes/app/VQScreenCatalogueHookup.h"

#include "Classes/ads/VQUWebAdVC.h"
#include "Classes/app/VQListeningScreenOpener.h"
#include "Classes/app/VQUHistoryHookup.h"
#include "Classes/app/VQUPlaylistScreens.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/cards/VQUGenericMessageAlertViewController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NotificationToastView.h"
#include "Classes/ui/VQGradientButton.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUItemActionToolbarView.h"
#include "Classes/ui/VQULabelWithEdgeInsets.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUPickerSheetView.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQUScrollableTextView.h"
#include "Classes/ui/VQUSheet.h"
#include "Classes/ui/VQUTabsView.h"
#include "Classes/ui/VQUTitledHeaderView.h"
#include "Classes/ui/VQUToast.h"
#include "Classes/ui/VQUTranslucentTopBar.h"
#include "Classes/ui/VQUTutorialCalloutCircle.h"
#include "Classes/ui/VQUTutorialCalloutRectangle.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <charconv>

namespace {

// The application's root as the launch leaves it: the global task controller on screen with
// the bottom bar shown, and the home page settled.
std::optional<VQUScreenCatalogue::ReadyCheck> openHome(const VQUScreenCatalogue::Parameters&) {
    // Nothing is opened here: the launch has already put the home page up, so the check is
    // homeSettled itself.
    return VQUScreenCatalogue::ReadyCheck(&VQScreenCatalogueHookup::homeSettled);
}

// Opens a modal screen over the home screen once the launch's own screens (the migration's)
// have gone; ready when it is on screen and `settled` holds.
template <typename Screen>
VQUScreenCatalogue::ReadyCheck presentOverHome(std::function<std::shared_ptr<Screen>()> present,
                                               std::function<bool(Screen&)> settled = {}) {
    // A shared pointer to a shared pointer: the outer one is the cell that the check and its
    // copies have in common, and that a non-mutable lambda can still write through. The inner one
    // stays empty until the screen has been presented.
    auto screen = std::make_shared<std::shared_ptr<Screen>>();
    return [present, settled, screen] {
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            // Asked only while the cell is empty. Once our own screen is up it is itself a
            // presented controller, so asking again would keep the check false for good.
            if (!navigation || navigation->presentedViewController()) return false;
            *screen = present();
            // A null screen leaves the cell empty, so the next call tries to present it again.
            if (!*screen) return false;
        }
        auto& shown = **screen;
        // The loaded test comes first, so view() is not asked of a screen whose view is not there
        // yet. Without a `settled` function, being in a window is enough.
        return shown.isViewLoaded() && shown.view()->window() && (!settled || settled(shown));
    };
}

// The text search with the term of "term=" typed in and its suggestions answered (or failed).
std::optional<VQUScreenCatalogue::ReadyCheck> openSearch(const VQUScreenCatalogue::Parameters& parameters) {
    // A missing "term=" is passed on as nullopt, while one given without a value is passed on as
    // an empty string.
    auto term = parameters.count("term") ? std::optional<std::string>(parameters.at("term")) : std::nullopt;
    return presentOverHome<VQULegacyTextSearchViewController>(
        [term] { return VQULegacyTextSearchViewController::presentLegacyTextSearch(term); },
        [](VQULegacyTextSearchViewController& screen) { return !screen.isFetchingSuggestions(); });
}

// A toast over the home screen that stays ("text=" its message).
std::optional<VQUScreenCatalogue::ReadyCheck> openToast(const VQUScreenCatalogue::Parameters& parameters) {
    // The default stands in only when the parameter is missing; "text=" with nothing after it
    // gives an empty message.
    const std::string text = parameters.count("text") ? parameters.at("text") : std::string("Added to your favourites");
    auto toast = std::make_shared<std::shared_ptr<VQUToast>>();
    return VQUScreenCatalogue::ReadyCheck([text, toast] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        // Tested on every call, not just before the toast is made, so a modal screen that comes up
        // later turns the check false again.
        if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
        // The toast is made on the first call that gets this far; later calls find it and do not
        // stack a second one.
        if (!*toast) {
            *toast = VQUToast::initWithText(text);
            (*toast)->showIn(*navigation->view(), false);
        }
        return true;
    });
}

// A coach mark over the home screen and its bottom bar: a round hole over the middle of the bar
// and a rectangular one over the top of the page, each with its arrow and text.
std::optional<VQUScreenCatalogue::ReadyCheck> openCoachMark(const VQUScreenCatalogue::Parameters&) {
    auto overlay = std::make_shared<std::shared_ptr<VQUCalloutTutorial>>();
    return VQUScreenCatalogue::ReadyCheck([overlay] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        auto bar = VQUNavigationTabBar::sharedInstance();
        auto window = platform::Window::keyWindow();
        // The bar has to be in the key window, because its frame is converted to that window's
        // coordinates below and the overlay is shown in the same window. The window is tested for
        // null before it is compared.
        if (!navigation || navigation->presentedViewController() || !window || bar->window() != window.get()) return false;
        if (!*overlay) {
            const platform::Rect b = window->bounds();
            // The bar's bounds are in its own coordinates, while the overlay covers the whole
            // window, so the hole's position must be converted first.
            const platform::Rect barFrame = window->convertRectFromView(bar->bounds(), bar.get());
            const auto orange = platform::Color::colorWithRed(0.984, 0.596, 0.204, 1);
            // The radius is half the bar's height plus 4, so the hole reaches a little past the
            // bar: a bar 50 high gives a radius of 29 around its middle.
            auto circle = std::make_shared<VQUTutorialCalloutCircle>(platform::Point{barFrame.midX(), barFrame.midY()},
                                                                     barFrame.height() / 2 + 4);
            circle->setArrowPositionRelativeToShapeCallout(VQUTutorialCalloutShape::VQUCalloutArrowPosition::top);
            circle->setArrowLength(60);
            circle->setStrokeColor(orange);
            circle->setLabelHorizontalAlignment(VQUTutorialCalloutShape::VQUCalloutLabelHorizontalAlignment::center);
            circle->tutorialTextLabel()->setFont(platform::Font::boldSystemFontOfSize(18));
            circle->tutorialTextLabel()->setTextColor(platform::Color::whiteColor());
            circle->tutorialTextLabel()->setText("Tap to find the song playing around you");
            // Taking 24 off the width leaves 12 points on either side: in a window 375 wide the
            // hole runs from 12 to 363.
            auto rectangle = std::make_shared<VQUTutorialCalloutRectangle>(platform::Rect{12, 80, b.width() - 24, 64});
            rectangle->setArrowLength(40);
            rectangle->setStrokeColor(platform::Color::whiteColor());
            rectangle->setLabelHorizontalAlignment(VQUTutorialCalloutShape::VQUCalloutLabelHorizontalAlignment::left);
            rectangle->tutorialTextLabel()->setFont(platform::Font::systemFontOfSize(16));
            rectangle->tutorialTextLabel()->setTextColor(platform::Color::whiteColor());
            rectangle->tutorialTextLabel()->setText("Your searches and bookmarks are kept here");
            *overlay = VQUCalloutTutorial::create({circle, rectangle}, b);
            (*overlay)->show(window, std::nullopt, nullptr);
        }
        // Ready once the overlay is in a view and fully opaque; at any lower alpha the check stays
        // false.
        return (*overlay)->superview() != nullptr && (*overlay)->alpha() == 1;
    });
}

// The rows of the picker screen: a few store countries; remembers the last choice.
class PickerScreenRows : public VQUPickerSheetViewDelegate {
public:
    long numberOfComponentsInPickerView(platform::PickerView&) override { return 1; }
    long numberOfRowsInComponent(platform::PickerView&, long) override { return static_cast<long>(kRows.size()); }
    std::optional<std::string> titleForRow(const platform::PickerView&, long row, long) override {
        // The row is checked at both ends before it is cast to an unsigned index, where a negative
        // row would become a huge one. A row outside the list has no title.
        return row >= 0 && row < static_cast<long>(kRows.size())
                   ? std::optional<std::string>(kRows[static_cast<std::size_t>(row)])
                   : std::nullopt;
    }
    void didSelectRow(platform::PickerView&, long row, long) override { chosen = row; }

    // Holds -1, which is no row's number, until didSelectRow is first called.
    long chosen = -1;

private:
    // The position in this list is the row number: 0 is "Automatic", 5 is "United States".
    // numberOfRowsInComponent and titleForRow both read it, so adding a country here is enough.
    static inline const std::vector<std::string> kRows = {"Automatic", "Germany",        "France",
                                                          "Japan",     "United Kingdom", "United States"};
};

// A picker sheet sliding up from the bottom of the home screen, done wired to close it
// ("index=" the row it starts on; one past the rows starts on the first).
std::optional<VQUScreenCatalogue::ReadyCheck> openPicker(const VQUScreenCatalogue::Parameters& parameters) {
    // Without "index=" the picker is asked to start on row 1, which titleForRow names "Germany".
    long index = 1;
    if (auto found = parameters.find("index"); found != parameters.end()) {
        const std::string& text = found->second;
        // Text that does not begin with a number, such as "abc" or an empty value, and a number
        // too large for a long make the opener return nullopt. Only the error code is looked at,
        // so "3x" is read as 3.
        if (std::from_chars(text.data(), text.data() + text.size(), index).ec != std::errc()) return std::nullopt;
    }
    // Keeps the rows, the picker and the sheet alive for as long as the check or a copy of it
    // exists. Members are released in reverse order, so the sheet goes before the picker and the
    // picker before the rows it asks for titles.
    struct Shown {
        std::shared_ptr<PickerScreenRows> rows = std::make_shared<PickerScreenRows>();
        std::shared_ptr<VQUPickerSheetView> picker;
        std::shared_ptr<VQUSheet> sheet;
    };
    auto shown = std::make_shared<Shown>();
    return VQUScreenCatalogue::ReadyCheck([index, shown] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
        // The wait for a settled home page applies just to the first showing; once the sheet
        // exists, the check goes straight to isShowing.
        if (!shown->sheet) {
            // Over the home page as the server answered it, not its empty template.
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            shown->picker = VQUPickerSheetView::pickerSheetViewWithTag(1, index, true, shown->rows);
            shown->sheet = VQUSheet::initWithContentView(shown->picker);
            // The action is handed to the picker, which is the sheet's own content, so a strong
            // pointer to the sheet could let the two keep each other alive. With a weak one, a tap
            // after the sheet has gone does nothing.
            std::weak_ptr<VQUSheet> sheet = shown->sheet;
            shown->picker->setTargetActionForToolbarItemTag(
                shown.get(),
                [sheet] {
                    if (auto s = sheet.lock()) s->dismissSheetAnimated(true);
                },
                VQUPickerSheetView::kDoneTag);
            // The sheet starts from a rectangle without height along the bottom edge: in a view of
            // 375 by 667 that is {0, 667, 375, 0}.
            const platform::Rect b = navigation->view()->bounds();
            shown->sheet->presentSheetFromRect({0, b.height(), b.width(), 0}, navigation->view(), 0, 1, true);
        }
        // Follows the sheet's present state, so the check can turn false again after done has
        // dismissed it.
        return shown->sheet->isShowing();
    });
}

// The generic message alert as the pages show their network-error notice: 300 points wide,
// centred by the app-wide window controller ("text=" its message).
std::optional<VQUScreenCatalogue::ReadyCheck> openMessage(const VQUScreenCatalogue::Parameters& parameters) {
    const std::string text = parameters.count("text") ? parameters.at("text") : std::string("Cannot reach the network");
    auto alert = std::make_shared<std::shared_ptr<VQUGenericMessageAlertViewController>>();
    return VQUScreenCatalogue::ReadyCheck([text, alert] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
        // The alert is put up by the presenter, but the navigation controller is still tested, so
        // that it appears over a home screen with no modal screen on it.
        if (!navigation || navigation->presentedViewController() || !navigation->view()->window() || !presenter) return false;
        if (!*alert) {
            // As with the picker, the page beneath must have settled before the alert is made, and
            // later calls no longer ask.
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            *alert = std::make_shared<VQUGenericMessageAlertViewController>();
            (*alert)->titleLabel()->setText(text);
            (*alert)->setIcon(platform::Image::imageNamed("ios7_ic-loading-error"));
            // The height is asked for after the title and icon are set, so that it can take them
            // into account, and for the same width the alert is then given.
            const double width = 300;
            presenter->presentAlertViewController(*alert, {width, (*alert)->requiredAlertHeightWithWidth(width)}, {}, false,
                                                  nullptr, false);
        }
        return presenter->isAlertViewControllerPresent(*alert);
    });
}

// The reusable views on one screen: a gradient button of each of the thirteen presets, a text
// tab strip that scrolls, a titled header and a translucent top bar with its two buttons.
std::optional<VQUScreenCatalogue::ReadyCheck> openWidgets(const VQUScreenCatalogue::Parameters&) {
    auto page = std::make_shared<platform::ViewController>();
    page->view()->setBackgroundColor(platform::Color::colorWithWhite(0.55, 1));
    for (int i = 0; i < VQGradientButton::kPresetCount; ++i) {
        const auto preset = static_cast<VQGradientButton::Preset>(i);
        // Two columns, 176 points apart, in rows 52 points apart. Button 5 has column 1 and row 2,
        // so it lies at x 192, y 184; button 12, the last of thirteen, lies at x 16, y 392 and
        // ends at 432. The casts are needed because a computed int inside the braces would be a
        // narrowing conversion to double.
        auto button = std::make_shared<VQGradientButton>(
            platform::Rect{static_cast<double>(16 + (i % 2) * 176), static_cast<double>(80 + (i / 2) * 52), 167, 40});
        button->usePreset(preset);
        button->setStrokeColor(platform::Color::colorWithRed(0.076, 0.103, 0.195, 1));
        button->setStrokeWeight(1);
        std::string title = VQGradientButton::presetName(preset);
        // Cuts 3 characters off the front and 5 off the end, 8 in all: a name like "useDarkStyle"
        // has 12, so 4 are taken from position 3, giving "Dark". This relies on preset names
        // having both the prefix and the suffix.
        button->setTitle(title.substr(3, title.size() - 8), platform::ControlStateNormal); // "use...Style"
        page->view()->addSubview(button);
    }
    auto strip = VQUTabsView::create({0, 482, 375, 44});
    strip->setBackgroundColor(platform::Color::colorWithWhite(0.15, 1));
    page->view()->addSubview(strip);
    strip->setTabsText({"Top 100", "Rising", "Indie", "Top songs of the week", "Hip hop"});
    auto topBar = VQUTranslucentTopBar::initWithFrame({0, 528, 375, 70});
    topBar->setBackgroundColor(platform::Color::colorWithWhite(0.15, 0.6));
    topBar->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    topBar->titleLabel()->setTextColor(platform::Color::whiteColor());
    topBar->titleLabel()->setText("Translucent top bar");
    for (const char* title : {"<", "?"}) {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(std::string(title), platform::ControlStateNormal);
        // The first character picks the side: "<" goes to the left and the other title to the
        // right.
        title[0] == '<' ? topBar->setLeftButton(button) : topBar->setRightButton(button);
    }
    page->view()->addSubview(topBar);
    // Starts at 436, 4 points below the last row of buttons; the tab strip at 482 and the top bar
    // at 528 follow it, though they were added earlier. Adding a row of presets means moving all
    // three.
    auto header = VQUTitledHeaderView::initWithFrame({0, 436, 375, VQUTitledHeaderView::kHeight});
    header->setBackgroundColor(platform::Color::colorWithWhite(0.9, 1));
    header->setLeftButtonText("Close");
    header->setTitleText("Titled header");
    page->view()->addSubview(header);
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    // Without a navigation controller there is nothing to push onto, so the opener gives up and
    // the page is released on return.
    if (!navigation) return std::nullopt;
    navigation->pushViewController(page, false);
    // The check holds the page itself, so asking about it stays valid even after it has been
    // popped.
    return VQUScreenCatalogue::ReadyCheck([page] { return page->isViewLoaded() && page->view()->window(); });
}

// Small views on one screen: a label with a margin around its text, scrolling titles (one too
// long for its room, waiting to scroll, and one that fits, centred) and an item action toolbar
// (its buttons titled where their artwork is missing).
std::optional<VQUScreenCatalogue::ReadyCheck> openViews(const VQUScreenCatalogue::Parameters&) {
    auto page = std::make_shared<platform::ViewController>();
    page->view()->setBackgroundColor(platform::Color::colorWithWhite(0.55, 1));
    auto label = std::make_shared<VQULabelWithEdgeInsets>();
    label->setEdgeInsets({10, 16, 10, 16});
    label->setNumberOfLines(0);
    label->setBackgroundColor(platform::Color::colorWithWhite(0.15, 1));
    label->setTextColor(platform::Color::whiteColor());
    label->setText("A label that keeps a margin of 16 points at its sides and 10 above and below");
    // The label is measured at a width of 343, which leaves 16 points on either side of a page 375
    // wide. Text, insets and line count are set first because the fitted size depends on them.
    const platform::Size fitted = label->sizeThatFits({343, 0});
    label->setFrame({16, 80, fitted.width, fitted.height});
    page->view()->addSubview(label);
    // From here on y is the top of the next view. If the label came out 60 high, the two titles
    // would start at 156 and 204 and the toolbar at 252, each step being a height of 32 and a gap
    // of 16.
    double y = 80 + fitted.height + 16;
    for (const char* title : {"A song title far too long to fit in the room of its card", "Fits"}) {
        auto scrolling = VQUScrollableTextView::create({16, y, 343, 32});
        scrolling->setBackgroundColor(platform::Color::colorWithWhite(0.15, 1));
        scrolling->setFont(platform::Font::boldSystemFontOfSize(26));
        scrolling->setTextColor(platform::Color::whiteColor());
        scrolling->setTextAlignment(platform::TextAlignment::Center);
        scrolling->setContentInsets({0, 12, 0, 0});
        scrolling->setText(title);
        page->view()->addSubview(scrolling);
        y += 48;
    }
    auto toolbar = VQUItemActionToolbarView::create({16, y, 343, 50});
    toolbar->setBackgroundColor(platform::Color::colorWithWhite(0.15, 1));
    toolbar->setItems({VQUItemActionToolbarView::BasicPlay, VQUItemActionToolbarView::Bookmark, VQUItemActionToolbarView::Share});
    // Goes by the image a button really has, so one whose artwork was found keeps it and gets no
    // title. The comparison tells the two apart: the share button reads "Share", the bookmark
    // button "Save".
    for (const auto& button : {toolbar->bookmarkButton(), toolbar->shareButton()})
        if (!button->currentImage()) button->setTitle(std::string(button == toolbar->shareButton() ? "Share" : "Save"), 0);
    page->view()->addSubview(toolbar);
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return std::nullopt;
    navigation->pushViewController(page, false);
    return VQUScreenCatalogue::ReadyCheck([page] { return page->isViewLoaded() && page->view()->window(); });
}

// The card tiles: a side-scrolling strip's tile (picture, title, subtitle) plain and
// selected, and a video tile showing its thumbnail under its play button.
std::optional<VQUScreenCatalogue::ReadyCheck> openCardTiles(const VQUScreenCatalogue::Parameters&) {
    auto page = std::make_shared<platform::ViewController>();
    page->view()->setBackgroundColor(platform::Color::colorWithWhite(0.9, 1));
    const auto picture = platform::Image::filled({122, 122}, 2, 60, 120, 190);
    for (int i = 0; i < 2; ++i) {
        // The tiles start at 16 and 148, and with a width of 124 there are 8 points between them.
        // Writing 16.0 makes x a double, as the braces would not accept a computed int.
        auto tile = std::make_shared<VQUGenericSideScrollingCollectionViewCell>(platform::Rect{16.0 + i * 132, 80, 124, 181});
        tile->itemImageView()->setImage(picture);
        tile->titleLabel()->setText(i == 0 ? "Harbour Lights, the long version" : "Night Ferry");
        tile->subtitleLabel()->setText("The Lanterns");
        // The second tile alone is selected, so both states can be compared side by side with the
        // same picture.
        tile->setSelected(i == 1);
        page->view()->addSubview(tile);
    }
    auto video = VQUYouTubePlayerView::create({16, 280, 264, 148});
    video->thumbnailImageView()->setImage(platform::Image::filled({264, 148}, 2, 190, 90, 60));
    page->view()->addSubview(video);
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return std::nullopt;
    navigation->pushViewController(page, false);
    return VQUScreenCatalogue::ReadyCheck([page] { return page->isViewLoaded() && page->view()->window(); });
}

// The web ad page over the house ad the ad server serves (or the page of "url="), its done
// button titled; ready once the ad's page is in.
std::optional<VQUScreenCatalogue::ReadyCheck> openWebAd(const VQUScreenCatalogue::Parameters& parameters) {
    auto page = std::make_shared<VQUWebAdVC>();
    page->setPageTitle(VQULocalizedString::localizedStringForKey("webNavigationAdPageTitleStringKey"));
    page->setDoneButtonTitle(VQULocalizedString::localizedStringForKey("generalDoneButtonTitleStringKey"));
    // A given "url=" is used as it stands, host included; the API base address goes in front of
    // the built-in path alone.
    page->setURL(parameters.count("url") ? parameters.at("url") : VQServerHosts::apiBaseURL() + "/ads/house/concerts");
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return std::nullopt;
    navigation->setNavigationBarHidden(true, false); // the page has a header of its own
    navigation->pushViewController(page, false);
    // The web view is tested for null before it is asked whether it is loading, and both come
    // after the tests on the page's own view.
    return VQUScreenCatalogue::ReadyCheck(
        [page] { return page->isViewLoaded() && page->view()->window() && page->webView() && !page->webView()->isLoading(); });
}

// Notification banners slid down over a track's videos page once it has all its videos and
// pictures: a question with two answers, and below it a centred confirmation with its tick.
std::optional<VQUScreenCatalogue::ReadyCheck> openBanner(const VQUScreenCatalogue::Parameters&) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    // The cast gives null both when the lookup returns no page and when the page is of another
    // type; either way the opener returns nullopt before anything is pushed.
    auto page = std::dynamic_pointer_cast<VQUPageViewController>(
        VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("video_cards_page", {}));
    if (!navigation || !page) return std::nullopt;
    navigation->pushViewController(page, false);
    auto shown = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([page, shown] {
        // Once the banners are up the check stays true, even after one has been dismissed by its
        // answers.
        if (*shown) return true;
        // The banners wait until the page is in a window, its update state has reached 2, it is no
        // longer busy and no picture request is open. These are much the same conditions
        // homeSettled sets for the home page.
        if (!page->isViewLoaded() || !page->view()->window() || page->pageUpdateState() < 2 || page->isBusy() ||
            VQFImageManager::instance()->unansweredRequestCount() != 0)
            return false;
        NotificationToastViewActions answers;
        // Both answers just close the banner. It arrives as an argument, so the action need not
        // capture it and does not keep it alive.
        for (const char* answer : {"Yes", "No thanks"})
            answers.push_back(std::make_shared<NotificationToastViewAction>(
                answer, [](NotificationToastView& banner, NotificationToastViewAction&) { banner.dismissButtonTapped(); }));
        auto question = NotificationToastView::initWithTitle("Play the video?", "Watching it uses your mobile data.", nullptr,
                                                             answers, page->view());
        // Under the status and navigation bars, as a screen with a bar shows it.
        question->showWithSlideDownAnimation(platform::Screen::statusBarHeight() + platform::NavigationBar::kHeight + 8);
        auto done = NotificationToastView::initWithCenterAlignedMessage(
            "Added to your favourites", platform::Image::imageNamed("icAlertConfirm"), page->view());
        // Placed from the first banner's frame, so the question has to be shown before this line:
        // if it ended at 150, the confirmation would start at 166.
        done->showWithSlideDownAnimation(question->frame().maxY() + 16);
        *shown = true;
        return true;
    });
}

} // namespace

// Works from the outside in: first the window and tab bar, then the root page, then its content. A
// false means "not yet", so the checks above can ask again on their next call.
bool VQScreenCatalogueHookup::homeSettled() {
    auto window = platform::Window::keyWindow();
    auto bar = VQUNavigationTabBar::sharedInstance();
    if (!window || window->isHidden() || bar->window() != window.get() || bar->isHidden()) return false;
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    // With no page on the stack there is no content to wait for, so the window and bar are enough.
    if (!navigation || navigation->viewControllers().empty()) return true;
    // The front of the stack is its root, so the home page is the one examined even when another
    // page has been pushed over it.
    auto home = std::dynamic_pointer_cast<VQUGenericPageViewController>(navigation->viewControllers().front());
    // A root of another type, or one that does not ask the server for an update, counts as settled
    // at once.
    if (!home || !home->shouldDoServerUpdate()) return true;
    // A shown network error counts as an answer; without that, the screens that wait for this
    // would not open while the server is out of reach.
    const bool answered = home->pageUpdateState() >= 2 || home->didShowNetworkError();
    // The count comes from the shared image manager rather than from this page, so a picture
    // requested elsewhere delays the answer too.
    return home->isViewLoaded() && answered && !home->isBusy() && VQFImageManager::instance()->unansweredRequestCount() == 0;
}

void VQScreenCatalogueHookup::install() {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    // The strings are the names screens are asked for by, so changing one changes what callers
    // must pass, while the functions can be renamed freely. Of the openers above, "search" reads
    // "term", "toast" and "message" read "text", "picker" reads "index" and "web-ad" reads "url";
    // the rest ignore their parameters.
    catalogue.registerScreen("coach-mark", openCoachMark);
    catalogue.registerScreen("banner", openBanner);
    catalogue.registerScreen("dev-card-tiles", openCardTiles);
    catalogue.registerScreen("home", openHome);
    catalogue.registerScreen("listening", &VQListeningScreenOpener::open);
    catalogue.registerScreen("message", openMessage);
    catalogue.registerScreen("picker", openPicker);
    catalogue.registerScreen("search", openSearch);
    catalogue.registerScreen("toast", openToast);
    catalogue.registerScreen("dev-views", openViews);
    catalogue.registerScreen("dev-widgets", openWidgets);
    // These two are handed the catalogue itself instead of being registered under a name here.
    registerHistoryScreens(catalogue);
    registerPlaylistScreens(catalogue);
    catalogue.registerScreen("web-ad", openWebAd);
}
