/*
 * Runs a horizontal strip of video tiles inside one card row, acting as its collection view's data
 * source and delegate and as each tile's player delegate. A new list is filtered down to its
 * videos, and the cell callbacks then fill tiles from that queue and report to the row's listener.
 * Each player carries its item index as a tag, which is how a tap or state change finds its way
 * back to a tile. The width of a delivered cell gives the pitch that snapping needs, so no
 * snapping happens before a cell has been made. The dangle flag is shared by all strips, while the
 * video in interaction belongs to one row.
 */
#include "Classes/cardkinds/feed/VQUVideoListCardRow.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/feed/VQUVideoListCollectionCell.h"
#include "Classes/cardkinds/feed/VQUVideoListViewAllCollectionCell.h"
#include "Classes/cardkinds/feed/VideoListCardInternalCollectionView.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "Classes/cardkinds/sidescrolling/VQUStripSnapInputs.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {
// Shared by every video strip: never two dangles running.
bool gVideoStripDangled = false;

// Initialised for the sake of the registration call; nothing reads the constant, hence
// maybe_unused.
[[maybe_unused]] const bool kVideoListCardRowReset = platform::ResetRegistry::add(&VQUVideoListCardRow::resetForTesting);

// Accepts both forms a list can hold, a plain array or an item list, and keeps the order. Null
// entries and items that are not videos fail the cast and drop out; a null item list gives an
// empty result.
std::vector<std::shared_ptr<PeravoItem>> videoStripItems(const VQFDataObjectList& list) {
    std::vector<std::shared_ptr<PeravoItem>> videos;
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list.dataObjects())) {
        for (const auto& object : *array)
            if (auto video = std::dynamic_pointer_cast<PeravoVideo>(object)) videos.push_back(video);
    } else if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list.dataObjects()); items && *items) {
        for (const auto& item : **items)
            if (std::dynamic_pointer_cast<PeravoVideo>(item)) videos.push_back(item);
    }
    return videos;
}
} // namespace

void VQUVideoListCardRow::setRandomSourceForTesting(std::function<unsigned()> source) {
    VQUStripSnapInputs::setRandomSourceForTesting(std::move(source));
}

bool VQUVideoListCardRow::lastSnapDangled() { return gVideoStripDangled; }

void VQUVideoListCardRow::resetForTesting() {
    VQUStripSnapInputs::setRandomSourceForTesting(nullptr);
    gVideoStripDangled = false;
}

VQUVideoListCardRow::VQUVideoListCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}

// Needs the row to be owned by a shared_ptr already, since shared_from_this is used below; it
// cannot run from the constructor. The list setter and the scroll callbacks use the views made
// here without a null check.
void VQUVideoListCardRow::setUp() {
    VQUCardRow::setUp();
    flowLayout_ = std::make_shared<platform::CollectionViewFlowLayout>();
    const platform::Size itemSize = VQUInnerCardCollectionViewCell::cellSizeWithCellContentSize(kCellContentSize);
    flowLayout_->setItemSize(itemSize);
    flowLayout_->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    flowLayout_->setMinimumLineSpacing(kLineSpacing);
    flowLayout_->setSectionInset(kSectionInsets);

    collectionView_ = std::make_shared<VideoListCardInternalCollectionView>(bounds(), flowLayout_);
    collectionView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    auto self = std::static_pointer_cast<VQUVideoListCardRow>(View::shared_from_this());
    // Shares ownership with self but points at the interface part of the row, so no second control
    // block is created for the same object.
    collectionView_->setDataSource(std::shared_ptr<platform::CollectionViewDataSource>(self, self.get()));
    collectionView_->setDelegate(std::shared_ptr<platform::CollectionViewDelegate>(self, self.get()));
    collectionView_->setCanCancelContentTouches(true);
    collectionView_->setBackgroundColor(platform::Color::clearColor());
    collectionView_->registerCellFactory(kVideoCellIdentifier,
                                         [](platform::Rect frame) { return VQUVideoListCollectionCell::create(frame); });
    collectionView_->registerCellFactory(kViewAllCellIdentifier,
                                         [](platform::Rect frame) { return VQUVideoListViewAllCollectionCell::create(frame); });
    addSubview(collectionView_);

    // Centres the shadow on the tiles' height. With items 124 high, (137 - 124) / 2 = 6.5 is
    // floored to 6, and the shadow is 12 shorter than the row.
    const double inset = std::floor((estimatedHeight() - itemSize.height) / 2);
    shadowImageView_ = std::make_shared<platform::ImageView>(
        platform::Rect{bounds().width() - kShadowWidth, inset, kShadowWidth, bounds().height() - 2 * inset});
    shadowImageView_->setImage(platform::Image::imageNamed("shadow-tile"));
    shadowImageView_->setCapInsets({});
    shadowImageView_->setContentMode(platform::ContentMode::ScaleToFill);
    // The flexible left margin keeps the shadow at the right edge when the row's width changes.
    shadowImageView_->setAutoresizingMask(platform::AutoresizingFlexibleHeight | platform::AutoresizingFlexibleLeftMargin);
    insertSubviewAbove(shadowImageView_, collectionView_);
}

void VQUVideoListCardRow::setListOfVideos(const std::shared_ptr<VQFDataObjectList>& videos) {
    // Compares pointers, not contents: a list object changed in place and set again is not
    // reloaded.
    if (videos == listOfVideos_) return;
    listOfVideos_ = videos;
    // Makes a fresh vector instead of editing the old one, so a player still holding the previous
    // queue sees no change in it.
    videos_ = std::make_shared<const std::vector<std::shared_ptr<PeravoItem>>>(
        videos ? videoStripItems(*videos) : std::vector<std::shared_ptr<PeravoItem>>{});
    shadowImageView_->setHidden(videos_->size() < 2);
    collectionView_->reloadData();
}

long VQUVideoListCardRow::numberOfVideosShown() const {
    // The queue is still null when no list was ever set, because setting null at that point
    // returns early.
    const long count = videos_ ? long(videos_->size()) : 0;
    return count > 4 ? kMaximumVideosShown : count;
}

bool VQUVideoListCardRow::isViewAllItem(long item) const {
    const long shown = numberOfVideosShown();
    // The view-all tile sits just past the last video. With 7 videos and a total of 7, five are
    // shown and item 5 is view-all, making 6 items; with 3 of 3 there is no such tile.
    return item == shown && listOfVideos_ && std::uint64_t(shown) < listOfVideos_->totalCount();
}

double VQUVideoListCardRow::separation() {
    // Zero stands for not yet known. A cell 180 wide gives 184, and later changes of cell width
    // leave that value as it is.
    if (separation_ == 0 && cellWidth_ > 0) separation_ = cellWidth_ + kLineSpacing;
    return separation_;
}

std::shared_ptr<VQUYouTubePlayerView> VQUVideoListCardRow::visiblePlayerAt(const platform::IndexPath& indexPath) const {
    // Only a cell that the collection view currently has on screen is found; an index scrolled out
    // of sight, or the view-all tile, yields null.
    auto* cell = dynamic_cast<VQUVideoListCollectionCell*>(collectionView_->cellForItemAtIndexPath(indexPath).get());
    return cell ? cell->youtubePlayer() : nullptr;
}

bool VQUVideoListCardRow::stopVideoPlayback() {
    if (!inInteraction_) return true;
    auto player = visiblePlayerAt(*inInteraction_);
    // When the player cannot be reached or does not stop, the index is kept, so the video still
    // counts as in interaction.
    if (!player || !player->stopVideoPlayback()) return false;
    inInteraction_.reset();
    return true;
}

long VQUVideoListCardRow::playbackState() const {
    if (!inInteraction_) return VQUYouTubePlayerView::Unstarted;
    auto player = visiblePlayerAt(*inInteraction_);
    return player ? player->playbackState() : VQUYouTubePlayerView::Unstarted;
}

long VQUVideoListCardRow::numberOfItemsInSection(platform::CollectionView&, long) {
    const long shown = numberOfVideosShown();
    return shown + (isViewAllItem(shown) ? 1 : 0);
}

platform::CollectionViewCellPtr VQUVideoListCardRow::cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                            const platform::IndexPath& indexPath) {
    const long index = indexPath.item();
    auto listener = delegate();
    platform::CollectionViewCellPtr cell;
    if (isViewAllItem(index)) {
        cell = collectionView.dequeueReusableCellWithReuseIdentifier(kViewAllCellIdentifier, indexPath);
        if (listener) listener->videoListCardRowDidShowViewAll(*this);
    } else {
        cell = collectionView.dequeueReusableCellWithReuseIdentifier(kVideoCellIdentifier, indexPath);
        auto* videoCell = dynamic_cast<VQUVideoListCollectionCell*>(cell.get());
        auto video = videos_ && index >= 0 && std::size_t(index) < videos_->size()
                         ? std::dynamic_pointer_cast<PeravoVideo>((*videos_)[std::size_t(index)])
                         : nullptr;
        if (videoCell && video) {
            const auto& player = videoCell->youtubePlayer();
            // The playlist name is read as the tile is filled, so it should be set before the
            // list; changing it alone does not refresh tiles already made.
            player->setCompletePlaylist(videos_, playlistName_);
            player->setVideo(video);
            // The tap and state callbacks rebuild the index path from this tag, so it must be
            // renewed whenever a reused cell gets another video.
            player->setTag(index);
            auto self = std::static_pointer_cast<VQUVideoListCardRow>(View::shared_from_this());
            player->setDelegate(std::shared_ptr<VQUYouTubePlayerViewDelegate>(self, self.get()));
            if (auto title = videoCell->titleLabel()) title->setText(video->title().value_or(""));
            std::shared_ptr<VQUTagPlacement> placement;
            if (video->tag()) {
                placement = tagPlacementFromTag(*video->tag());
                placement->setCorner(VQUTagPlacement::BottomRight);
            }
            // Called for untagged videos too, with a null placement, because a dequeued cell may
            // have shown a tagged video before.
            setTagPlacement(*player, placement);
            if (listener) listener->videoListCardRowDidShowVideo(*this, video, index);
        }
    }
    if (cell) cellWidth_ = cell->frame().width();
    return cell;
}

bool VQUVideoListCardRow::shouldHighlightItemAtIndexPath(platform::CollectionView&, const platform::IndexPath& indexPath) {
    // Video tiles are neither highlighted nor selected; their taps arrive through the player's
    // delegate call.
    return isViewAllItem(indexPath.item());
}

bool VQUVideoListCardRow::shouldSelectItemAtIndexPath(platform::CollectionView&, const platform::IndexPath& indexPath) {
    return isViewAllItem(indexPath.item());
}

void VQUVideoListCardRow::didSelectItemAtIndexPath(platform::CollectionView& collectionView,
                                                   const platform::IndexPath& indexPath) {
    if (isViewAllItem(indexPath.item()))
        if (auto listener = delegate()) listener->videoListCardRowDidSelectViewAll(*this);
    // Clears the selection at once, so the tile does not stay marked after the tap.
    collectionView.deselectItemAtIndexPath(indexPath, true);
}

void VQUVideoListCardRow::didEndDisplayingCell(platform::CollectionView&, platform::CollectionViewCell& cell,
                                               const platform::IndexPath&) {
    // A tile that leaves the screen may be reused for another video, so its playback is stopped
    // here.
    if (auto* videoCell = dynamic_cast<VQUVideoListCollectionCell*>(&cell)) (void)videoCell->youtubePlayer()->stopVideoPlayback();
}

void VQUVideoListCardRow::scrollViewWillBeginDragging(platform::ScrollView&) {
    if (auto listener = delegate()) listener->videoListCardRowWillBeginScrolling(*this);
}

void VQUVideoListCardRow::scrollViewDidScroll(platform::ScrollView& scrollView) {
    const double remaining = scrollView.contentSize().width - scrollView.contentOffset().x - scrollView.bounds().width();
    const double shadowWidth = shadowImageView_->bounds().width();
    // Fades the shadow over the last stretch: at 22 wide, 11 points left give an alpha of 0.5, and
    // none left gives 0. A zero width never reaches the division, since anything remaining is then
    // enough for 1.
    shadowImageView_->setAlpha(remaining >= shadowWidth ? 1 : (remaining > 0 ? remaining / shadowWidth : 0));
    for (const auto& cell : collectionView_->visibleCells())
        if (auto* videoCell = dynamic_cast<VQUVideoListCollectionCell*>(cell.get())) videoCell->youtubePlayer()->resign();
}

// Rounds up to the next tile, which needs a pitch above zero; the caller checks that. With a pitch
// of 200, a target of 310 becomes 400, or 382 with a dangle.
void VQUVideoListCardRow::snapUp(platform::Point& target, bool mayDangle) {
    const double pitch = separation();
    double x = std::ceil(target.x / pitch) * pitch;
    // A snap up after a dangle always lands on a whole tile and clears the flag. No random number
    // is drawn then, nor when dangling is not allowed, which matters to scripted sources.
    if (gVideoStripDangled) {
        gVideoStripDangled = false;
    } else if (mayDangle && VQUStripSnapInputs::randomNumber() % 3 == 0) {
        x -= kDangle;
        gVideoStripDangled = true;
    }
    target = {x, 0};
}

void VQUVideoListCardRow::scrollViewWillEndDragging(platform::ScrollView& scrollView, platform::Point velocity,
                                                    platform::Point& targetContentOffset) {
    const double x = targetContentOffset.x;
    // Released near the end: the strip runs out to its last tile.
    if (scrollView.contentSize().width <= x + VQUStripSnapInputs::windowWidth()) return;
    const double pitch = separation();
    // Without a known cell width the pitch is 0 and the remainder below would be meaningless, so
    // the target is left alone.
    if (pitch <= 0) return;
    // The distance past the last tile boundary picks the case. With a pitch of 200: below 100 goes
    // back, 100 up to 150 goes on and may dangle, and 150 to 175 goes on but may dangle only
    // without forward velocity. Beyond 175 a forward fling goes on with no dangle.
    const double r = std::fmod(x, pitch);
    if (r < pitch / 2) {
        targetContentOffset = {std::floor(x / pitch) * pitch, 0};
    } else if (r < 3 * pitch / 4) {
        snapUp(targetContentOffset, true);
    } else if (r <= 7 * pitch / 8) {
        snapUp(targetContentOffset, velocity.x <= 0);
    } else if (velocity.x > 0) {
        snapUp(targetContentOffset, false);
    }
}

void VQUVideoListCardRow::youtubePlayerViewDidTapPlay(VQUYouTubePlayerView& player) {
    const auto tapped = platform::IndexPath::forItem(player.tag(), 0);
    // Tapping the tile already in interaction stops nothing; only a different one is stopped
    // first.
    if (inInteraction_ && *inInteraction_ != tapped)
        if (auto playing = visiblePlayerAt(*inInteraction_); playing && playing->stopVideoPlayback()) inInteraction_.reset();
    // Recorded before the listener is told, so a listener that asks for the current index gets the
    // tapped tile.
    inInteraction_ = tapped;
    if (auto listener = delegate()) listener->videoListCardRowDidSelectVideo(*this, player.video(), player.tag());
}

void VQUVideoListCardRow::youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) {
    // The tag check keeps a late end report from an earlier tile from clearing the video tapped
    // since.
    if (state == VQUYouTubePlayerView::Ended && inInteraction_ && inInteraction_->item() == player.tag()) inInteraction_.reset();
    if (auto listener = delegate()) listener->videoPlayerVideoChangedToState(*this, player.video(), state);
}
