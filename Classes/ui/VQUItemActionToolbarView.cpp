/*
 * Builds a row of item buttons on a toolbar and reports their use to a delegate. setItems stores
 * the list of types, and layoutItems turns it into bar items with spaces between them, asking the
 * delegate for the layout and the gaps. barItemForType makes a type's bar item on first use and
 * keeps it, so later layouts show the same buttons with their state. The preview and bookmark
 * buttons come from process-wide hooks that are read at that first use, so the hooks must be
 * installed before then. The delegate should be set before the items, as setting it lays nothing
 * out.
 */
#include "Classes/ui/VQUItemActionToolbarView.h"

#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

struct InstalledHooks {
    VQUItemActionToolbarView::Hooks hooks;
};

// The reference points into the shared instance, so it must not be kept across a reset.
VQUItemActionToolbarView::Hooks& hooks() { return SharedInstance<InstalledHooks>::get()->hooks; }

// The constant exists for its initialiser, which registers the reset while the program's static
// data is set up.
[[maybe_unused]] const bool kHooksResetRegistered = ResetRegistry::add([] { SharedInstance<InstalledHooks>::reset(); });

std::shared_ptr<Button> plainButton() { return std::make_shared<Button>(Rect{0, 0, 50, 50}); }

std::shared_ptr<BarButtonItem> barItem(ViewPtr view) {
    auto item = std::make_shared<BarButtonItem>(std::move(view));
    item->setWidth(VQUItemActionToolbarView::kItemWidth);
    return item;
}

} // namespace

void VQUItemActionToolbarView::setHooks(Hooks installed) { hooks() = std::move(installed); }

const VQUItemActionToolbarView::Hooks& VQUItemActionToolbarView::currentHooks() { return hooks(); }

std::shared_ptr<VQUItemActionToolbarView> VQUItemActionToolbarView::create(Rect frame) {
    auto view = std::make_shared<VQUItemActionToolbarView>(Private{}, frame);
    // The toolbar is attached here, not in the constructor, so a view made without create would
    // not show it.
    view->addSubview(view->toolbar_);
    return view;
}

// The toolbar draws neither a background nor a hairline: the card under it shows.
VQUItemActionToolbarView::VQUItemActionToolbarView(Private, Rect frame)
    : View(frame), toolbar_(std::make_shared<Toolbar>(Rect{0, 0, frame.width(), frame.height()})) {
    toolbar_->setBarTintColor(Color::clearColor());
    toolbar_->setTranslucent(false);
    toolbar_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

std::shared_ptr<BarButtonItem> VQUItemActionToolbarView::spaceBarButtonItemWithGap(double gap, bool isEdgeGap) {
    // Exact comparison works because the constant is passed through without arithmetic.
    if (gap == kFlexibleGap) return BarButtonItem::flexibleSpace();
    // An edge gap of 20 becomes a fixed space of 4, and a gap of 0 between two buttons becomes
    // -10.
    return BarButtonItem::fixedSpace(gap - (isEdgeGap ? 16 : 10));
}

void VQUItemActionToolbarView::setItems(std::vector<int> items) {
    // An equal list returns early, so new delegate answers are not picked up by setting the same
    // items again.
    if (items == items_) return;
    items_ = std::move(items);
    layoutItems();
}

void VQUItemActionToolbarView::layoutItems() {
    toolbar_->setItems({});
    BarButtonItems list;
    // Room for n items, n - 1 separators and two edge spaces: three items need at most 7 entries.
    list.reserve(items_.size() * 2 + 1);
    // Locked once, so the delegate stays alive for all the questions of this layout.
    auto delegate = delegate_.lock();
    const int option = delegate ? delegate->actionToolbarLayoutOptionForItems(*this).value_or(Spread) : Spread;
    // The space is flexible when the layout demands it or the delegate names no gap. Packing to
    // one edge therefore puts a flexible space at the opposite end, whatever number the delegate
    // gives for that end.
    auto edgeGap = [&](std::optional<double> gap, bool flexible) {
        list.push_back(spaceBarButtonItemWithGap(!flexible && gap ? *gap : kFlexibleGap, true));
    };
    edgeGap(delegate ? delegate->actionToolbarGapBetweenToolbarAndFirstItem(*this) : std::nullopt, option == PackedTrailing);
    bool first = true, leadingGroup = true;
    for (int type : items_) {
        auto item = barItemForType(type);
        if (!item) continue; // no such item type
        // The flag is cleared only by an item that was really made, so an unknown type at the head
        // of the list leaves no stray separator.
        if (!first) {
            if (option == Spread) {
                list.push_back(BarButtonItem::flexibleSpace());
            } else if (option == PackedLeading || option == PackedTrailing) {
                list.push_back(spaceBarButtonItemWithGap(0, false));
            } else if (option == TwoGroups) {
                // The delegate is asked about each item after the first until it answers false.
                // That item gets the flexible space that splits the groups, and the later ones are
                // packed behind it without being asked about. For items 1, 2, 3 with false for 2,
                // the row is 1, flexible space, 2, fixed space, 3.
                const bool left =
                    !leadingGroup || !delegate || delegate->actionToolbarShouldPlaceItemInLeftSide(*this, type).value_or(true);
                if (leadingGroup && !left) leadingGroup = false;
                list.push_back(left ? spaceBarButtonItemWithGap(0, false) : BarButtonItem::flexibleSpace());
            }
        }
        first = false;
        list.push_back(std::move(item));
    }
    edgeGap(delegate ? delegate->actionToolbarGapBetweenToolbarAndLastItem(*this) : std::nullopt, option == PackedLeading);
    toolbar_->setItems(std::move(list));
}

VQUItemActionToolbarView::PreviewPlayButton VQUItemActionToolbarView::preparePreviewPlayView() {
    PreviewPlayButton made;
    if (hooks().makePreviewPlayButton) made = hooks().makePreviewPlayButton(*this);
    // Covers both a hook that isn't installed and one that returns no view.
    if (!made.view) {
        auto button = plainButton();
        made = {button,
                [weak = std::weak_ptr<Button>(button)] {
                    // The button is held weakly, so a simulated tap after it is gone does nothing.
                    if (auto b = weak.lock()) b->sendActionsForControlEvents(ControlEventTouchUpInside);
                },
                nullptr};
    }
    made.view->setFrame({0, 0, 50, 50});
    made.view->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin);
    return made;
}

std::shared_ptr<BarButtonItem> VQUItemActionToolbarView::barItemForType(int type) {
    switch (type) {
    case ItemPlay:
        if (!previewPlayBarButtonItem_) {
            previewPlayView_ = preparePreviewPlayView();
            previewPlayBarButtonItem_ = barItem(previewPlayView_.view);
        }
        return previewPlayBarButtonItem_;
    case BasicPlay:
        // Made once: the owner gives the preview button its songs, which a new one would lack.
        if (!itemPlayBarButtonItem_) {
            auto container = std::make_shared<View>(Rect{0, 0, 50, 50});
            playButtonImage_ = std::make_shared<ImageView>(Rect{0, 0, 50, 50});
            playButtonImage_->setImage(Image::imageNamed("playButtonWithProgressRing"));
            container->addSubview(playButtonImage_);
            basicPlayButton_ = plainButton();
            // Added after the image so that it lies on top and takes the touches.
            container->addSubview(basicPlayButton_);
            // Must follow the creation of both the image and the button, as it returns early
            // without them. It also applies media that was enabled before this item was first laid
            // out.
            addPlayButtonAction();
            // This view is not put in the container. It is made so that a tap on the basic button
            // has a preview button to be forwarded to, and one that already exists is reused.
            if (!previewPlayView_.view) previewPlayView_ = preparePreviewPlayView();
            itemPlayBarButtonItem_ = barItem(container);
        }
        return itemPlayBarButtonItem_;
    case Bookmark:
        if (!bookmarkBarButtonItem_) {
            bookmarkButton_ = hooks().makeBookmarkButton ? hooks().makeBookmarkButton() : nullptr;
            // A missing hook and a hook that returns null both end in the plain button.
            if (!bookmarkButton_) bookmarkButton_ = plainButton();
            bookmarkButton_->setFrame({0, 0, 50, 50});
            bookmarkButton_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin);
            bookmarkButton_->addTarget(
                this, [this](Control&) { toolbarButtonAction(Bookmark); }, ControlEventTouchUpInside);
            bookmarkBarButtonItem_ = barItem(bookmarkButton_);
        }
        return bookmarkBarButtonItem_;
    case Share:
        if (!shareBarButtonItem_) {
            shareButton_ = std::make_shared<Button>(Rect{0, 0, 50, 44});
            shareButton_->setImage(Image::imageNamed("ToolbarActionButtonShare"), ControlStateNormal);
            shareButton_->setAccessibilityLabel(VQULocalizedString::generalShareButtonAccessibilityLabelStringKey());
            shareButton_->addTarget(
                this, [this](Control&) { toolbarButtonAction(Share); }, ControlEventTouchUpInside);
            shareBarButtonItem_ = barItem(shareButton_);
        }
        return shareBarButtonItem_;
    default: return nullptr;
    }
}

// Without media the play image is half transparent and its button does nothing.
void VQUItemActionToolbarView::addPlayButtonAction() {
    // Nothing is lost when playback is enabled before the button exists: the flag stays set, and
    // building the item calls this again.
    if (!basicPlayButton_ || !playButtonImage_) return;
    if (!containsMedia_) {
        playButtonImage_->setAlpha(0.5);
        return;
    }
    playButtonImage_->setAlpha(1);
    basicPlayButton_->addTarget(
        this,
        [this](Control&) {
            // The preview button is looked up at the time of the tap, so the current one is used
            // even if it was replaced after this action was added.
            if (previewPlayView_.simulateTap) previewPlayView_.simulateTap();
        },
        ControlEventTouchUpInside);
}

void VQUItemActionToolbarView::enableAudioPlaybackForListener() {
    if (containsMedia_) return; // one action: a second would undo the first tap
    // Must be set before the call below, which reads it to choose between the dimmed and the
    // active state. Nothing in this class sets it back.
    containsMedia_ = true;
    addPlayButtonAction();
}

void VQUItemActionToolbarView::playerSwitched() {
    if (auto delegate = delegate_.lock()) delegate->playerSwitchedFromActionToolbar(*this);
}

void VQUItemActionToolbarView::didChangeAudioPlayerState(View& playPauseButton) {
    auto delegate = delegate_.lock();
    // Reported as the preview item even when the tap came through the basic play button. The
    // delegate hears of the selection first and of the changed state last, after the basic button
    // has been enabled again.
    if (delegate) delegate->actionToolbarDidSelectItem(*this, ItemPlay);
    if (basicPlayButton_ && !basicPlayButton_->isEnabled()) basicPlayButton_->setEnabled(true);
    if (delegate) delegate->actionToolbarPlayPauseButtonStateChanged(*this, playPauseButton);
}

void VQUItemActionToolbarView::toolbarButtonAction(int itemType) {
    // The delegate is held weakly, so once it is gone a tap is dropped.
    if (auto delegate = delegate_.lock()) delegate->actionToolbarDidSelectItem(*this, itemType);
}
