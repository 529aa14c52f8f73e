/*
 * Keeps one bookmark representative per item and redraws the button from what it reports. setItem
 * replaces the representative and shows its present state; later changes arrive through the
 * delegate call, and both end in updateStateIsBookmarked. A tap only asks the store for a change
 * and blocks further touches until the answer is in. It never sets the image itself, so the button
 * shows what the store holds rather than what was asked for.
 */
#include "Classes/cards/VQUPeravoItemBookmarkButton.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

using namespace platform;

VQUPeravoItemBookmarkButton::VQUPeravoItemBookmarkButton() : VQUPeravoItemButton({{0, 0}, defaultSize()}) {
    addTarget(
        this, [this](Control&) { toggleBookmarkState(); }, ControlEventTouchUpInside);
    setTintColor(VQUIAppearanceFactory::cardSystemColorNavigationButtonTint());
    setImage(buttonImageForStateIsBookmarked(false), ControlStateNormal);
    imageView()->setContentMode(ContentMode::ScaleAspectFit);
    setAccessibilityLabel(VQULocalizedString::bookmarkButtonAccessibilityLabelStringKey());
    setEnabled(false);
}

VQUPeravoItemBookmarkButton::~VQUPeravoItemBookmarkButton() {
    // The representative is shared through bookSync() and may outlive the button, so it must not
    // keep a pointer to it.
    if (bookSync_) bookSync_->setDelegate(nullptr);
}

std::shared_ptr<VQUPeravoItemBookmarkButton> VQUPeravoItemBookmarkButton::button() {
    return std::make_shared<VQUPeravoItemBookmarkButton>();
}

std::shared_ptr<const Image> VQUPeravoItemBookmarkButton::buttonImageForStateIsBookmarked(bool bookmarked) {
    return Image::imageNamed(bookmarked ? "ToolbarActionButtonBookmarkActive" : "ToolbarActionButtonBookmark");
}

// A strip 10 high above the image and 20 wider on each side: a 24 wide button gets a title from
// -20 to 44.
Rect VQUPeravoItemBookmarkButton::titleRectForContentRect(const Rect& contentRect) const {
    return {-20, -10, contentRect.width() + 40, 10};
}

// The base takes the item first, because the parameter is empty after the move and the rest reads
// item(). The old representative is detached before it is dropped, so it can't report the former
// item's bookmark here. With a null item the button stays disabled and has no representative.
void VQUPeravoItemBookmarkButton::setItem(std::shared_ptr<PeravoItem> item) {
    VQUPeravoItemButton::setItem(std::move(item));
    setEnabled(false);
    if (bookSync_) bookSync_->setDelegate(nullptr);
    bookSync_.reset();
    if (!this->item()) return;
    bookSync_ = std::make_shared<VQDBookSyncRepresentative>();
    bookSync_->setRepresentedBookmarkItemID(this->item()->itemId());
    bookSync_->setDelegate(this);
    updateStateIsBookmarked(bookSync_->representedBookmarkExists());
}

void VQUPeravoItemBookmarkButton::updateStateIsBookmarked(bool bookmarked) {
    setImage(buttonImageForStateIsBookmarked(bookmarked), ControlStateNormal);
    const auto id = item() ? item()->itemId() : std::nullopt;
    // A missing or empty ID keeps the button disabled, whatever the bookmark state.
    setEnabled(id && !id->empty());
    bookmarked_ = bookmarked;
}

void VQUPeravoItemBookmarkButton::bookSyncRepresentativeDidChangeRepresentedBookmark(VQDBookSyncRepresentative& representative) {
    updateStateIsBookmarked(representative.representedBookmarkExists());
}

std::string VQUPeravoItemBookmarkButton::accessibilityHint() const {
    return bookmarked_ ? VQULocalizedString::bookmarkButtonRemoveAccessibilityHintLabelStringKey()
                       : VQULocalizedString::bookmarkButtonAddAccessibilityHintLabelStringKey();
}

void VQUPeravoItemBookmarkButton::logTap(const char* element) {
    const auto id = item() ? item()->itemId() : std::nullopt;
    LOG_GAEvent_UiEvent::logPageName(pageName_ ? Value(*pageName_) : Value(), element, "tap", "none", id ? Value(*id) : Value(),
                                     cardName_ ? Value(*cardName_) : Value(), {}, {}, {}, "0", "0", {}, {}, "0");
}

void VQUPeravoItemBookmarkButton::toggleBookmarkState() {
    // Also reachable by a direct call, not only by a tap, so the representative and the ID are
    // checked again.
    const auto id = item() ? item()->itemId() : std::nullopt;
    if (!bookSync_ || !id) return;
    setUserInteractionEnabled(false);
    // Only the button owns alive_, so the weak pointer expires with it and a late completion
    // leaves the destroyed button alone.
    std::weak_ptr<bool> alive = alive_;
    auto takeTouchesAgain = [this, alive] {
        if (!alive.expired()) setUserInteractionEnabled(true);
    };
    // Touches come back on the main queue whether or not the change succeeded; the error isn't
    // looked at, as the image follows the store.
    auto completion = [takeTouchesAgain](std::optional<Error>) { DispatchQueue::main()->async(takeTouchesAgain); };
    // Asked afresh: another button or a sync may have changed the bookmark since it was shown.
    bool queued = false;
    if (bookSync_->representedBookmarkExists()) {
        logTap("unfavorite");
        auto removed = bookSync_->removeBookmarkForItemID(*id, completion);
        queued = static_cast<bool>(removed);
    } else {
        logTap("favorite");
        auto added = bookSync_->addBookmark(item(), completion);
        queued = added && *added == VQDBookSyncRepresentative::AddOutcome::Added;
    }
    // A change the store refused never completes: the button must not stay untouchable.
    if (!queued) takeTouchesAgain();
}
