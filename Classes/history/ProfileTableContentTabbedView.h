#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TabbedButton;

// The searches / favourites tab strip of the history page: each tab shows its title with its
// item count, the selected one underlined. Categories: 1 searches, 2 favourites, 0 none. A tap on
// the other tab selects it and then tells the target; setting the category from code tells
// nothing. Main thread.
class ProfileTableContentTabbedView : public platform::View {
public:
    using Action = std::function<void(ProfileTableContentTabbedView&)>;
    static constexpr long kCategorySearches = 1;
    static constexpr long kCategoryBookmarks = 2;

    static double preferredHeight() { return 44; }
    static std::shared_ptr<ProfileTableContentTabbedView> create(platform::Rect frame);
    explicit ProfileTableContentTabbedView(platform::Rect frame);
    std::string className() const override { return "ProfileTableContentTabbedView"; }

    long currentCategory() const;
    void setCurrentCategory(long category);
    std::shared_ptr<TabbedButton> buttonForCategory(long category) const;
    void setTitle(const std::optional<std::string>& title, long category);
    void setNumItems(long count, long category);
    void refreshButtonForCategory(long category);
    static platform::AttributedString attributedStringWithLocalizedString(const std::string& title, std::optional<long> count);
    void setTarget(Action action) { action_ = std::move(action); }
    void handleCategoryButton(TabbedButton& button);

    const std::shared_ptr<TabbedButton>& searchesButton() const { return searchesButton_; }
    const std::shared_ptr<TabbedButton>& bookmarksButton() const { return bookmarksButton_; }
    void layoutSubviews() override;

private:
    void setUp();

    std::shared_ptr<TabbedButton> searchesButton_, bookmarksButton_;
    std::vector<std::shared_ptr<TabbedButton>> buttons_;
    std::map<long, std::string> titles_;
    std::map<long, long> titleCounts_;
    platform::ViewPtr topBorder_, tabDivider_;
    Action action_;
};
