#pragma once

#include "Classes/cards/VQUPeravoItemButton.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"

#include <memory>
#include <optional>
#include <string>

// The favourite toggle of an item: shows whether the item is among the bookmarks and adds or
// removes it on a tap. Its image follows the bookmark store, so every button of the same item
// changes when any of them, or a sync, changes the bookmark. Disabled until an item with an ID
// is set. Main thread only.
class VQUPeravoItemBookmarkButton : public VQUPeravoItemButton, public VQDBookSyncRepresentativeDelegate {
public:
    VQUPeravoItemBookmarkButton();
    ~VQUPeravoItemBookmarkButton() override;
    std::string className() const override { return "VQUPeravoItemBookmarkButton"; }
    static std::shared_ptr<VQUPeravoItemBookmarkButton> button();

    static platform::Size defaultSize() { return {24, 24}; }
    static std::shared_ptr<const platform::Image> buttonImageForStateIsBookmarked(bool bookmarked);
    platform::Rect contentRectForBounds(const platform::Rect& bounds) const override { return bounds; }
    platform::Rect titleRectForContentRect(const platform::Rect& contentRect) const override;

    void setItem(std::shared_ptr<PeravoItem> item) override;
    bool isBookmarked() const { return bookmarked_; }
    const std::optional<std::string>& parentViewControllerPageName() const { return pageName_; }
    void setParentViewControllerPageName(std::optional<std::string> name) { pageName_ = std::move(name); }
    const std::optional<std::string>& cardName() const { return cardName_; }
    void setCardName(std::optional<std::string> name) { cardName_ = std::move(name); }
    const std::shared_ptr<VQDBookSyncRepresentative>& bookSync() const { return bookSync_; }

    void updateStateIsBookmarked(bool bookmarked);
    // Adds the bookmark, or removes it when the store holds it now; the image follows the store.
    void toggleBookmarkState();
    std::string accessibilityHint() const;

    void bookSyncRepresentativeDidChangeRepresentedBookmark(VQDBookSyncRepresentative& representative) override;

private:
    void logTap(const char* element);

    bool bookmarked_ = false;
    std::optional<std::string> pageName_;
    std::optional<std::string> cardName_;
    std::shared_ptr<VQDBookSyncRepresentative> bookSync_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
