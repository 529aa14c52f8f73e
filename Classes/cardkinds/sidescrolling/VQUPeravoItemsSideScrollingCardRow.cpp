/*
 * Shows a presenter's items as a horizontal strip of tiles and settles released drags near tile
 * edges. The presenter supplies the count, the tile size and the cell contents; the row holds it
 * weakly and reports no tiles once it is gone. Serving a cell records its width, that width plus
 * the line spacing becomes the snapping pitch, and the proposed end of a drag is rounded to a
 * multiple of the pitch. Scrolling fades the shadow as the right end comes near.
 */
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardRow.h"

#include "Classes/cardkinds/sidescrolling/VQUInnerCardCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"
#include "Classes/cardkinds/sidescrolling/VQUStripSnapInputs.h"
#include "Classes/cards/VQUCardController.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {
// Shared by every strip: a nudged right snap makes the next one land exactly.
bool gStripLastRightSnapNudged = false;

// The flag above outlives every row, so its reset is registered during static initialization; the
// bool exists only to run that call.
[[maybe_unused]] const bool kSideScrollingRowReset =
    platform::ResetRegistry::add(&VQUPeravoItemsSideScrollingCardRow::resetForTesting);

// Used while a row has no presenter, and for the estimated height, which is asked for before any
// row exists.
constexpr platform::Size kStripDefaultContentSize{122, 176};
} // namespace

double VQUPeravoItemsSideScrollingCardRow::rowHeightForCellContentSize(platform::Size contentSize) {
    // The 10 is the top and bottom of kSectionInsets, 6 + 4. Change them together: the strip fills
    // the row, so the tiles need exactly this much room around them.
    return VQUInnerCardCollectionViewCell::cellSizeWithCellContentSize(contentSize).height + 10;
}

double VQUPeravoItemsSideScrollingCardRow::estimatedHeight() { return rowHeightForCellContentSize(kStripDefaultContentSize); }

void VQUPeravoItemsSideScrollingCardRow::setRandomSourceForTesting(std::function<unsigned()> source) {
    VQUStripSnapInputs::setRandomSourceForTesting(std::move(source));
}

bool VQUPeravoItemsSideScrollingCardRow::lastRightSnapWasNudged() { return gStripLastRightSnapNudged; }

void VQUPeravoItemsSideScrollingCardRow::resetForTesting() {
    VQUStripSnapInputs::setRandomSourceForTesting(nullptr);
    gStripLastRightSnapNudged = false;
}

VQUPeravoItemsSideScrollingCardRow::VQUPeravoItemsSideScrollingCardRow(std::string reuseIdentifier)
    : VQUCardRow(std::move(reuseIdentifier)) {}

void VQUPeravoItemsSideScrollingCardRow::setUp() {
    VQUCardRow::setUp();
    // In a horizontal flow layout the line spacing is the gap between neighbouring tiles, so
    // kLineSpacing here and in separation() must stay the same value.
    auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(kLineSpacing);
    collectionView_ = std::make_shared<platform::CollectionView>(bounds(), layout);
    // shared_from_this needs a row already owned by a shared_ptr, so this cannot move into the
    // constructor. The two pointers made from self share the row's ownership and point at its data
    // source and delegate bases.
    auto self = std::static_pointer_cast<VQUPeravoItemsSideScrollingCardRow>(View::shared_from_this());
    collectionView_->setDataSource(std::shared_ptr<platform::CollectionViewDataSource>(self, self.get()));
    collectionView_->setDelegate(std::shared_ptr<platform::CollectionViewDelegate>(self, self.get()));
    collectionView_->setBackgroundColor(platform::Color::clearColor());
    addSubview(collectionView_);
    imgViewShadow_ = std::make_shared<platform::ImageView>(platform::Rect{0, 0, kShadowWidth, 5});
    imgViewShadow_->setImage(platform::Image::imageNamed("shadow-tile"));
    // The shade changes only across the strip, so stretching it down equals tiling it.
    imgViewShadow_->setContentMode(platform::ContentMode::ScaleToFill);
    insertSubviewAbove(imgViewShadow_, collectionView_);
}

platform::Size VQUPeravoItemsSideScrollingCardRow::cellContentSize() const {
    auto presenter = this->presenter();
    return presenter ? presenter->cellContentSize() : kStripDefaultContentSize;
}

void VQUPeravoItemsSideScrollingCardRow::setPresenter(
    const std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter>& presenter) {
    // An expired presenter locks to null, so replacing it with null counts as no change.
    const bool changed = presenter_.lock() != presenter;
    presenter_ = presenter;
    if (!changed) return;
    // A new presenter may have tiles of another width.
    separation_ = 0;
    // Must happen before the strip asks for cells, since cellForItemAtIndexPath dequeues by the
    // presenter's reuse identifiers.
    if (presenter) presenter->registerCollectionViewCellClasses(*collectionView_);
}

void VQUPeravoItemsSideScrollingCardRow::reloadItems() {
    collectionView_->reloadData();
    // The shadow's height follows the presenter's tile size, so new contents need a new layout as
    // well as a reload.
    setNeedsLayout();
}

double VQUPeravoItemsSideScrollingCardRow::separation() {
    // Zero means not yet computed. The first read fixes the pitch, such as 126 + 4 = 130 for tiles
    // 126 wide, and later changes of cellWidth_ do not alter it until separation_ is set to 0
    // again.
    if (separation_ == 0) separation_ = cellWidth_ + kLineSpacing;
    return separation_;
}

long VQUPeravoItemsSideScrollingCardRow::numberOfItemsInSection(platform::CollectionView&, long) {
    auto presenter = this->presenter();
    const long count = presenter ? presenter->numberOfItems() : 0;
    // Hiding depends on the count alone; scrollViewDidScroll handles the fade separately through
    // alpha. Two items hide the shadow, three show it.
    imgViewShadow_->setHidden(count < 3);
    return count;
}

platform::CollectionViewCellPtr
VQUPeravoItemsSideScrollingCardRow::cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) {
    auto presenter = this->presenter();
    if (!presenter) return nullptr;
    const long index = indexPath.item();
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(presenter->collectionViewCellReuseIdentifierForIndex(index),
                                                                      indexPath);
    if (!cell) return nullptr;
    // Other cell classes are returned without being configured, but still count as shown below.
    if (auto* inner = dynamic_cast<VQUInnerCardCollectionViewCell*>(cell.get())) {
        inner->setPresenter(presenter);
        presenter->configureCollectionViewCell(index, *cell);
    }
    // Runs whenever the strip asks for a cell, so the same index is reported again after a reload
    // or after scrolling away and back.
    presenter->didShowCell(index);
    // The snapping pitch is derived from this width.
    cellWidth_ = cell->frame().width();
    return cell;
}

std::optional<platform::Size> VQUPeravoItemsSideScrollingCardRow::sizeForItemAtIndexPath(platform::CollectionView&,
                                                                                         platform::CollectionViewFlowLayout&,
                                                                                         const platform::IndexPath&) {
    // One size for every index; snapping relies on it, because a single pitch has to fit the whole
    // strip.
    return VQUInnerCardCollectionViewCell::cellSizeWithCellContentSize(cellContentSize());
}

void VQUPeravoItemsSideScrollingCardRow::didSelectItemAtIndexPath(platform::CollectionView& collectionView,
                                                                  const platform::IndexPath& indexPath) {
    collectionView.deselectItemAtIndexPath(indexPath, true);
    if (auto presenter = this->presenter()) presenter->didTapCell(indexPath.item());
}

void VQUPeravoItemsSideScrollingCardRow::scrollViewWillBeginDragging(platform::ScrollView&) {
    auto controller = cardController();
    auto presenter = this->presenter();
    if (controller && presenter) controller->logInternalRowItemScrollWithType(presenter->logEventBody());
}

bool VQUPeravoItemsSideScrollingCardRow::scrollsToEnd(double target, double width, const platform::ScrollView& scrollView) const {
    const double windowWidth = VQUStripSnapInputs::windowWidth();
    // Both branches ask whether less than a window's width of content, or exactly that, remains
    // from the target on. With a 320 window and 1000 of content, targets from 680 up count as the
    // end.
    if (width <= 0) return target + windowWidth >= scrollView.contentSize().width;
    return target + (windowWidth / width) * width >= scrollView.contentSize().width;
}

double VQUPeravoItemsSideScrollingCardRow::remainder(double target) {
    const double pitch = separation();
    // How far the target lies past the last tile edge: with a pitch of 130, a target of 210 gives
    // 80. The hit tests compare this with fractions of the pitch.
    return pitch > 0 ? std::fmod(target, pitch) : 0;
}

bool VQUPeravoItemsSideScrollingCardRow::leftHit(double target) { return remainder(target) < 0.5 * separation(); }

bool VQUPeravoItemsSideScrollingCardRow::centerHit(double target) {
    const double r = remainder(target);
    return 0.25 * separation() < r && r < 0.75 * separation();
}

bool VQUPeravoItemsSideScrollingCardRow::leftCenter(double target) { return remainder(target) < 0.5 * separation(); }

bool VQUPeravoItemsSideScrollingCardRow::farEndHit(double target) { return remainder(target) > 0.875 * separation(); }

void VQUPeravoItemsSideScrollingCardRow::setLeftOffset(platform::Point& target) {
    // With a pitch of 100, a remainder of 30 snaps left, 60 or 80 snaps right with a possible
    // nudge, and 90 leaves the target as proposed.
    if (leftHit(target.x))
        snapLeft(target, false);
    else if (centerHit(target.x))
        leftCenter(target.x) ? snapLeft(target, false) : snapRight(target, true);
    else if (!farEndHit(target.x))
        snapRight(target, true);
}

void VQUPeravoItemsSideScrollingCardRow::setStaticOffset(platform::Point& target) { setLeftOffset(target); }

void VQUPeravoItemsSideScrollingCardRow::setRightOffset(platform::Point& target) {
    // Differs from setLeftOffset from three quarters of the pitch on: with a pitch of 100, a
    // remainder of 80 or 90 snaps right without asking for a nudge.
    if (leftHit(target.x))
        snapLeft(target, false);
    else if (centerHit(target.x))
        leftCenter(target.x) ? snapLeft(target, false) : snapRight(target, true);
    else
        snapRight(target, false);
}

void VQUPeravoItemsSideScrollingCardRow::snapLeft(platform::Point& target, bool nudge) {
    const double pitch = separation();
    if (pitch <= 0) return;
    // The random number is drawn only when a nudge is asked for, which matters to tests that
    // script the source.
    const double n = nudge && VQUStripSnapInputs::randomNumber() % 3 == 0 ? kSnapNudge : 0;
    // Tile n starts at 5 + n * pitch because of the left inset, so a multiple of the pitch keeps
    // that inset visible beside the tile. With a pitch of 130, a target of 170 becomes 130.
    target = {std::floor(target.x / pitch) * pitch - n, 0};
}

void VQUPeravoItemsSideScrollingCardRow::snapRight(platform::Point& target, bool nudge) {
    const double pitch = separation();
    if (pitch <= 0) return;
    double x = std::ceil(target.x / pitch) * pitch;
    // After a nudged snap the next right snap, in whichever row, lands exactly and clears the flag
    // without drawing a random number. Two nudges therefore never follow each other.
    if (gStripLastRightSnapNudged) {
        gStripLastRightSnapNudged = false;
    } else if (nudge && VQUStripSnapInputs::randomNumber() % 3 == 0) {
        // Stops short of the edge, so a strip of the previous tile stays in view: with a pitch of
        // 130, a target of 210 rounds up to 260 and is nudged to 242.
        x -= kSnapNudge;
        gStripLastRightSnapNudged = true;
    }
    target = {x, 0};
}

void VQUPeravoItemsSideScrollingCardRow::scrollViewWillEndDragging(platform::ScrollView& scrollView, platform::Point velocity,
                                                                   platform::Point& targetContentOffset) {
    // Near the end the proposed target stands. With 1000 of content, a 320 window and a pitch of
    // 130, snapping 680 left to 650 would cut 30 off the last tile's side.
    if (scrollsToEnd(targetContentOffset.x, cellWidth_ + kLineSpacing, scrollView)) return;
    if (velocity.x < 0)
        setLeftOffset(targetContentOffset);
    else if (velocity.x > 0)
        setRightOffset(targetContentOffset);
    else
        setStaticOffset(targetContentOffset);
}

void VQUPeravoItemsSideScrollingCardRow::scrollViewDidScroll(platform::ScrollView& scrollView) {
    const double offset = scrollView.contentOffset().x;
    const double remaining = scrollView.contentSize().width - offset - scrollView.bounds().width();
    if (lastOffset_ == 0) lastOffset_ = offset;
    // Fades over the last kShadowWidth points: 11 remaining gives an alpha of 0.5. Overscrolling
    // makes remaining negative, which counts as 0.
    imgViewShadow_->setAlpha(remaining <= 0 ? 0 : std::min(1.0, remaining / kShadowWidth));
    lastOffset_ = offset;
}

void VQUPeravoItemsSideScrollingCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    collectionView_->setFrame(bounds());
    const double tileHeight = VQUInnerCardCollectionViewCell::cellSizeWithCellContentSize(cellContentSize()).height;
    // Starts at the top inset and is as tall as a tile, so the shadow covers the tiles and not the
    // margins around them.
    imgViewShadow_->setFrame({bounds().width() - kShadowWidth, kSectionInsets.top, kShadowWidth, tileHeight});
}
