/*
 * Builds the home page from a page request and puts a search button in its title bar, while
 * loading and showing the cards stay with the generic page.
 */
#include "Classes/cardkinds/pages/VQUHomePageViewController.h"

#include "Classes/cards/VQUPageRequest.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"

// Takes just the template path and the fetch query from the request; the constructor fixes the
// page name as "home" and leaves the server update on and the banner off.
std::shared_ptr<platform::ViewController> VQUHomePageViewController::build(const VQUPageRequest& request) {
    return std::make_shared<VQUHomePageViewController>(request.templatePath, request.fetchURL);
}

void VQUHomePageViewController::viewDidLoad() {
    VQUGenericPageViewController::viewDidLoad();
    searchButton_ = platform::Button::buttonWithType(platform::ButtonType::System);
    searchButton_->setFrame({0, 0, 44, 44});
    searchButton_->setBackgroundImage(platform::Image::imageNamed("ic_play_nav_magnifying_glass"), platform::ControlStateNormal);
    // A new search starts with an empty field.
    searchButton_->addTarget(
        this, [](platform::Control&) { VQULegacyTextSearchViewController::presentLegacyTextSearch(std::nullopt); },
        platform::ControlEventTouchUpInside);
    navigationItem().leftBarButtonItem = std::make_shared<platform::BarButtonItem>(searchButton_);
}
