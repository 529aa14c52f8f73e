/*
 * Builds two tab buttons and composes their texts from a title and an item count kept per
 * category. Titles and counts may arrive in either order, since each setter stores its value and
 * calls refreshButtonForCategory(), which waits for a title. Which tab is current is not stored
 * separately: setCurrentCategory() marks a button as selected and currentCategory() reads that
 * mark back. A tap goes through handleCategoryButton(), which selects first and then runs the
 * action.
 */
#include "Classes/history/ProfileTableContentTabbedView.h"

#include "Classes/history/TabbedButton.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <cctype>
#include <cmath>

namespace {

std::string tabTitleUpperCased(std::string text) {
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which bytes above 127 give where char is signed. Placeholders are upper-cased as well:
    // "%1$d" becomes "%1$D".
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

platform::AttributedString tabTitleColored(const platform::AttributedString& text, const platform::ColorPtr& color) {
    platform::AttributedString colored;
    // The text is rebuilt run by run so that the number keeps its own font while the colour
    // changes.
    for (const auto& run : text.runs()) {
        platform::TextAttributes attributes = run.attributes;
        attributes.foregroundColor = color;
        colored.append(run.text, attributes);
    }
    return colored;
}

} // namespace

std::shared_ptr<ProfileTableContentTabbedView> ProfileTableContentTabbedView::create(platform::Rect frame) {
    auto view = std::make_shared<ProfileTableContentTabbedView>(frame);
    view->setUp();
    return view;
}

ProfileTableContentTabbedView::ProfileTableContentTabbedView(platform::Rect frame) : platform::View(frame) {}

void ProfileTableContentTabbedView::setUp() {
    topBorder_ = std::make_shared<platform::View>();
    topBorder_->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    addSubview(topBorder_);
    std::weak_ptr<ProfileTableContentTabbedView> weak =
        std::static_pointer_cast<ProfileTableContentTabbedView>(shared_from_this());
    for (long category : {kCategorySearches, kCategoryBookmarks}) {
        auto button = std::make_shared<TabbedButton>();
        button->setTag(category);
        button->setup();
        button->addTarget(
            this,
            [weak](platform::Control& sender) {
                if (auto self = weak.lock()) self->handleCategoryButton(static_cast<TabbedButton&>(sender));
            },
            platform::ControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        (category == kCategorySearches ? searchesButton_ : bookmarksButton_) = button;
    }
    tabDivider_ = std::make_shared<platform::View>();
    tabDivider_->setBackgroundColor(VQUIAppearanceFactory::profileHeaderColorTabbedViewDivider());
    addSubview(tabDivider_);
    setCurrentCategory(kCategorySearches);
    // This comes last because setCurrentCategory() has just brought a button and the divider to
    // the front, over the border.
    bringSubviewToFront(topBorder_);
}

long ProfileTableContentTabbedView::currentCategory() const {
    if (searchesButton_ && searchesButton_->isSelected()) return kCategorySearches;
    if (bookmarksButton_ && bookmarksButton_->isSelected()) return kCategoryBookmarks;
    return 0;
}

void ProfileTableContentTabbedView::setCurrentCategory(long category) {
    // Both marks are cleared first, so a category other than 1 or 2 leaves no tab selected and
    // currentCategory() then returns 0.
    for (const auto& button : buttons_) button->setSelected(false);
    if (auto button = buttonForCategory(category); button && (category == 1 || category == 2)) {
        button->setSelected(true);
        bringSubviewToFront(button);
    }
    if (tabDivider_) bringSubviewToFront(tabDivider_);
}

std::shared_ptr<TabbedButton> ProfileTableContentTabbedView::buttonForCategory(long category) const {
    for (const auto& button : buttons_)
        if (button->tag() == category) return button;
    return nullptr;
}

void ProfileTableContentTabbedView::setTitle(const std::optional<std::string>& title, long category) {
    if (title)
        titles_[category] = tabTitleUpperCased(*title);
    else
        titles_.erase(category);
    refreshButtonForCategory(category);
}

void ProfileTableContentTabbedView::setNumItems(long count, long category) {
    titleCounts_[category] = count;
    refreshButtonForCategory(category);
}

void ProfileTableContentTabbedView::refreshButtonForCategory(long category) {
    auto button = buttonForCategory(category);
    auto title = titles_.find(category);
    // Without a stored title the button keeps the text it has; a count that came first stays in
    // titleCounts_ until setTitle() calls here again.
    if (!button || title == titles_.end()) return;
    auto count = titleCounts_.find(category);
    const auto text = attributedStringWithLocalizedString(
        title->second, count == titleCounts_.end() ? std::nullopt : std::optional<long>(count->second));
    button->setAttributedTitle(tabTitleColored(text, VQUIAppearanceFactory::profileHeaderFontColorTabbedSelected()),
                               platform::ControlStateSelected);
    button->setAttributedTitle(tabTitleColored(text, VQUIAppearanceFactory::profileHeaderFontColorTabbedNormal()),
                               platform::ControlStateNormal);
}

platform::AttributedString ProfileTableContentTabbedView::attributedStringWithLocalizedString(const std::string& title,
                                                                                              std::optional<long> count) {
    // A title whose placeholder has no count yet shows 0 there.
    const std::string number = std::to_string(count.value_or(0));
    // The search runs on a lower-case copy because stored titles are upper case. Changing case
    // byte by byte keeps the length, so the position found also fits the original title.
    std::string lower = title;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = lower.find("%1$d");
    platform::AttributedString text;
    // With a count of 3, "%1$D FAVORITES" becomes "3 FAVORITES", the 4 characters of the
    // placeholder being skipped. A title without one gets the count in front, as in "12 SEARCHES",
    // but a count of 0 or none leaves the bare title.
    if (at != std::string::npos) {
        text.append(title.substr(0, at));
        text.append(number, {VQUIAppearanceFontColorClass::font(6, 0), nullptr, nullptr, std::nullopt, std::nullopt});
        text.append(title.substr(at + 4));
    } else if (count && *count > 0) {
        text.append(number, {platform::Font::boldSystemFontOfSize(13), nullptr, nullptr, std::nullopt, std::nullopt});
        text.append(" " + title);
    } else {
        text.append(title);
    }
    return text;
}

void ProfileTableContentTabbedView::handleCategoryButton(TabbedButton& button) {
    if (button.isSelected()) return;
    // The selection changes before the action runs, so the action can read the new tab from
    // currentCategory().
    setCurrentCategory(button.tag());
    if (action_) action_(*this);
}

void ProfileTableContentTabbedView::layoutSubviews() {
    platform::View::layoutSubviews();
    const double width = bounds().width(), height = bounds().height();
    // Rounding down keeps the tab edge on a whole point: a width of 321 gives two tabs of 160 and
    // leaves the last point uncovered. At a height of 44 the divider starts at y = 11.
    const double half = std::floor(width / 2);
    if (searchesButton_) searchesButton_->setFrame({0, 0, half, height});
    if (bookmarksButton_) bookmarksButton_->setFrame({half, 0, half, height});
    if (topBorder_) topBorder_->setFrame({0, 0, width, 1});
    if (tabDivider_) tabDivider_->setFrame({half, (height - 22) / 2, 1, 22});
}
