/*
 * Builds a results page and runs the search title in its navigation bar. build copies the request
 * into a new page, and viewDidLoad creates the two buttons and titles the first from the page
 * data. When the page data holds no term, a later page update supplies the list title instead.
 * Both buttons end in searchAgain, which reopens the text search with the title then on display.
 */
#include "Classes/pages/VQUSearchTextPageViewController.h"

#include "Classes/cards/VQUPageRequest.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <limits>

using namespace platform;

namespace {

std::string searchTextPageTrimmed(const std::string& text) {
    // Takes an unsigned char because std::isspace is undefined for negative values other than EOF,
    // which a plain char can hold.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    auto end = std::find_if_not(text.rbegin(), text.rend(), space).base();
    // For a text of white space only, begin is at the end and end at the start, so the test fails
    // and the result is empty.
    return begin < end ? std::string(begin, end) : std::string();
}

} // namespace

std::shared_ptr<ViewController> VQUSearchTextPageViewController::build(const VQUPageRequest& request) {
    auto page = std::make_shared<VQUSearchTextPageViewController>(request.templatePath, request.fetchURL, request.pageName,
                                                                  request.shouldDoServerUpdate, request.showBannerAd);
    page->setDefaultCardType(request.defaultCardType);
    page->setDefaultCardTypeVariant(request.defaultCardTypeVariant);
    page->setDefaultCardName(request.defaultCardName);
    page->setListPageTitle(request.title);
    page->setListUpdateURL(request.listUpdateURL);
    return page;
}

std::optional<std::string> VQUSearchTextPageViewController::searchTerm() const {
    const VQFPageObject term = pageDataForKey(textSearchTermKey());
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a plain
    // string and a Value can be tried in turn.
    if (const auto* text = std::any_cast<std::string>(&term)) return *text;
    if (const auto* value = std::any_cast<Value>(&term); value && value->isString()) return value->string();
    return std::nullopt;
}

void VQUSearchTextPageViewController::viewDidLoad() {
    VQUCustomListPageViewController::viewDidLoad();
    textSearchButton_ = Button::buttonWithType(ButtonType::System);
    textSearchButton_->setFrame({0, 0, std::numeric_limits<double>::max(), 44});
    if (auto term = searchTerm()) textSearchButton_->setTitle(*term, ControlStateNormal);
    textSearchButton_->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Left);
    textSearchButton_->titleLabel()->setTextAlignment(TextAlignment::Left);
    textSearchButton_->titleLabel()->setFont(VQUIAppearanceFactory::cardSystemFontPageSubtitle());
    // The handler captures this without owning it, so it must not run once the page is gone.
    textSearchButton_->addTarget(
        this, [this](Control&) { textSearchButtonTapped(); }, ControlEventTouchUpInside);

    magnifyingGlassButton_ = Button::buttonWithType(ButtonType::System);
    magnifyingGlassButton_->setFrame({0, 0, 44, 44});
    magnifyingGlassButton_->setBackgroundImage(Image::imageNamed("ic_play_nav_magnifying_glass"), ControlStateNormal);
    magnifyingGlassButton_->addTarget(
        this, [this](Control&) { magnifyingGlassButtonTapped(); }, ControlEventTouchUpInside);
    magnifyingGlassBarButtonItem_ = std::make_shared<BarButtonItem>(magnifyingGlassButton_);
    navigationItem().rightBarButtonItem = magnifyingGlassBarButtonItem_;
    navigationItem().titleView = textSearchButton_;
}

void VQUSearchTextPageViewController::cardPageControllerDidUpdatePage() {
    VQUCustomListPageViewController::cardPageControllerDidUpdatePage();
    // Before viewDidLoad there is no button to title. A value under the term key, of whatever
    // type, keeps the present title.
    if (!textSearchButton_ || pageDataForKey(textSearchTermKey()).has_value()) return;
    textSearchButton_->setTitle(listPageTitle_, ControlStateNormal);
}

std::optional<std::string> VQUSearchTextPageViewController::searchAgainTerm() const {
    // No title gives nullopt, while a title of white space only passes this test and comes back as
    // an empty string.
    if (!textSearchButton_ || !textSearchButton_->titleLabel() || textSearchButton_->titleLabel()->text().empty())
        return std::nullopt;
    return searchTextPageTrimmed(textSearchButton_->titleLabel()->text());
}

void VQUSearchTextPageViewController::searchAgain() {
    VQULegacyTextSearchViewController::presentLegacyTextSearch(searchAgainTerm());
}
