#include "Classes/app/VQScreenCatalogueHookup.h"

#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQGradientButton.h"
#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQUSubjectSelectionNavigationController.h"
#include "Classes/ui/VQUTabsView.h"
#include "Classes/ui/VQUToast.h"
#include "platform/ui/Window.h"

namespace {

// The application's root as the launch leaves it: the global task controller on screen with
// the bottom bar shown.
std::optional<VQUScreenCatalogue::ReadyCheck> openHome(const VQUScreenCatalogue::Parameters&) {
    return VQUScreenCatalogue::ReadyCheck([] {
        auto window = platform::Window::keyWindow();
        auto bar = VQUNavigationTabBar::sharedInstance();
        return window && !window->isHidden() && bar->window() == window.get() && !bar->isHidden();
    });
}

// Opens a modal screen over the home screen once the launch's own screens (the migration's)
// have gone; ready when it is on screen and `settled` holds.
template <typename Screen>
VQUScreenCatalogue::ReadyCheck presentOverHome(std::function<std::shared_ptr<Screen>()> present,
                                               std::function<bool(Screen&)> settled = {}) {
    auto screen = std::make_shared<std::shared_ptr<Screen>>();
    return [present, settled, screen] {
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController()) return false;
            *screen = present();
            if (!*screen) return false;
        }
        auto& shown = **screen;
        return shown.isViewLoaded() && shown.view()->window() && (!settled || settled(shown));
    };
}

// The text search with the term of "term=" typed in and its suggestions answered (or failed).
std::optional<VQUScreenCatalogue::ReadyCheck> openSearch(const VQUScreenCatalogue::Parameters& parameters) {
    auto term = parameters.count("term") ? std::optional<std::string>(parameters.at("term")) : std::nullopt;
    return presentOverHome<VQULegacyTextSearchViewController>(
        [term] { return VQULegacyTextSearchViewController::presentLegacyTextSearch(term); },
        [](VQULegacyTextSearchViewController& screen) { return !screen.isFetchingSuggestions(); });
}

// The bottom sheet hosting the subject picker, on its first level.
std::optional<VQUScreenCatalogue::ReadyCheck> openSheet(const VQUScreenCatalogue::Parameters&) {
    return presentOverHome<VQUCustomViewSheetViewController>([] {
        std::vector<SubjectTreeNode> tree = {
            {"Song recognition", std::vector<SubjectTreeNode>{{"Wrong song", std::nullopt}, {"No result", std::nullopt}}},
            {"Lyrics",
             std::vector<SubjectTreeNode>{{"Missing", std::nullopt}, {"Out of sync", std::nullopt}, {"Wrong", std::nullopt}}},
            {"Account", std::nullopt},
            {"Playback", std::nullopt},
            {"Something else", std::nullopt},
        };
        auto level = std::make_shared<VQUSubjectSelectionViewController>("Choose a subject", std::move(tree));
        auto sheet = VQUCustomViewSheetViewController::initWithCustomViewController(
            VQUSubjectSelectionNavigationController::initWithRootViewController(level));
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        return sheet->presentFrom(*navigation) ? sheet : nullptr;
    });
}

// A toast over the home screen that stays ("text=" its message).
std::optional<VQUScreenCatalogue::ReadyCheck> openToast(const VQUScreenCatalogue::Parameters& parameters) {
    const std::string text = parameters.count("text") ? parameters.at("text") : std::string("Added to your favourites");
    auto toast = std::make_shared<std::shared_ptr<VQUToast>>();
    return VQUScreenCatalogue::ReadyCheck([text, toast] {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
        if (!*toast) {
            *toast = VQUToast::initWithText(text);
            (*toast)->showIn(*navigation->view(), false);
        }
        return true;
    });
}

// The reusable views on one screen: a gradient button of each of the thirteen presets and a
// text tab strip that scrolls.
std::optional<VQUScreenCatalogue::ReadyCheck> openWidgets(const VQUScreenCatalogue::Parameters&) {
    auto page = std::make_shared<platform::ViewController>();
    page->view()->setBackgroundColor(platform::Color::colorWithWhite(0.55, 1));
    for (int i = 0; i < VQGradientButton::kPresetCount; ++i) {
        const auto preset = static_cast<VQGradientButton::Preset>(i);
        auto button = std::make_shared<VQGradientButton>(
            platform::Rect{static_cast<double>(16 + (i % 2) * 176), static_cast<double>(80 + (i / 2) * 52), 167, 40});
        button->usePreset(preset);
        button->setStrokeColor(platform::Color::colorWithRed(0.076, 0.103, 0.195, 1));
        button->setStrokeWeight(1);
        std::string title = VQGradientButton::presetName(preset);
        button->setTitle(title.substr(3, title.size() - 8), platform::ControlStateNormal); // "use...Style"
        page->view()->addSubview(button);
    }
    auto strip = VQUTabsView::create({0, 450, 375, 44});
    strip->setBackgroundColor(platform::Color::colorWithWhite(0.15, 1));
    page->view()->addSubview(strip);
    strip->setTabsText({"Top 100", "Rising", "Indie", "Top songs of the week", "Hip hop"});
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return std::nullopt;
    navigation->pushViewController(page, false);
    return VQUScreenCatalogue::ReadyCheck([page] { return page->isViewLoaded() && page->view()->window(); });
}

} // namespace

void VQScreenCatalogueHookup::install() {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("home", openHome);
    catalogue.registerScreen("search", openSearch);
    catalogue.registerScreen("sheet", openSheet);
    catalogue.registerScreen("toast", openToast);
    catalogue.registerScreen("widgets", openWidgets);
}
