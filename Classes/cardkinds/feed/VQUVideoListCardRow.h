#pragma once

#include "Classes/cardkinds/sidescrolling/VQUVideoCardRowInterfaces.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerViewDelegate.h"
#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class VQUYouTubePlayerView;
class VideoListCardInternalCollectionView;

// The video card's strip: up to five video tiles and, when the server holds more, a view-all
// tile; it snaps to whole tiles when the finger lifts and keeps one video in interaction, the one
// whose play button was tapped last. Main thread only.
class VQUVideoListCardRow : public VQUCardRow,
                            public VQUVideoListCardRowInterface,
                            public platform::CollectionViewDataSource,
                            public platform::CollectionViewDelegateFlowLayout,
                            public VQUYouTubePlayerViewDelegate {
public:
    static constexpr const char* kClassName = VQUVideoListCardRowInterface::kClassName;
    static constexpr const char* kVideoCellIdentifier = "VideoCell";
    static constexpr const char* kViewAllCellIdentifier = "ViewAllCell";
    static constexpr long kMaximumVideosShown = 5;
    static constexpr double kLineSpacing = 4;
    static constexpr double kShadowWidth = 22;
    // How far short of a tile a dangling snap stops, so the tile before it stays partly visible.
    static constexpr double kDangle = 18;
    static constexpr platform::Size kCellContentSize{173, 120};
    static constexpr platform::EdgeInsets kSectionInsets{6, 5, 5, 5};
    static double estimatedHeight() { return 137; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }

    // The random numbers of the dangle (tests script them); none restores the default.
    static void setRandomSourceForTesting(std::function<unsigned()> source);
    // Shared by every video strip: set by a dangle, cleared by the next snap up.
    static bool lastSnapDangled();
    static void resetForTesting();

    explicit VQUVideoListCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQUVideoListCardRowDelegate> delegate() const { return delegate_.lock(); }
    void setVideoListDelegate(std::weak_ptr<VQUVideoListCardRowDelegate> delegate) override { delegate_ = std::move(delegate); }
    const std::shared_ptr<VQFDataObjectList>& listOfVideos() const { return listOfVideos_; }
    // The same list again changes nothing.
    void setListOfVideos(const std::shared_ptr<VQFDataObjectList>& videos) override;
    const std::optional<std::string>& playlistName() const { return playlistName_; }
    void setPlaylistName(std::optional<std::string> name) { playlistName_ = std::move(name); }
    const std::shared_ptr<VideoListCardInternalCollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::CollectionViewFlowLayout>& flowLayout() const { return flowLayout_; }
    const std::shared_ptr<platform::ImageView>& shadowImageView() const { return shadowImageView_; }
    const std::optional<platform::IndexPath>& indexPathForCurrentVideoInInteraction() const { return inInteraction_; }
    double cellWidth() const { return cellWidth_; }
    // Worked out from cellWidth on first use once it is known, then kept.
    double separation();

    // True when no video is in interaction or its player stopped.
    bool stopVideoPlayback();
    long playbackState() const;
    long playingVideoType() const { return 0; }
    long numberOfVideosShown() const;

    long numberOfItemsInSection(platform::CollectionView&, long) override;
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) override;
    bool shouldHighlightItemAtIndexPath(platform::CollectionView&, const platform::IndexPath& indexPath) override;
    bool shouldSelectItemAtIndexPath(platform::CollectionView&, const platform::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;
    void didEndDisplayingCell(platform::CollectionView&, platform::CollectionViewCell& cell, const platform::IndexPath&) override;
    void scrollViewWillBeginDragging(platform::ScrollView&) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(platform::ScrollView& scrollView, platform::Point velocity,
                                   platform::Point& targetContentOffset) override;

    void youtubePlayerViewDidTapPlay(VQUYouTubePlayerView& player) override;
    bool respondsToYoutubePlayerViewChangedToState() const override { return true; }
    void youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) override;

protected:
    void setUp() override;

private:
    bool isViewAllItem(long item) const;
    std::shared_ptr<VQUYouTubePlayerView> visiblePlayerAt(const platform::IndexPath& indexPath) const;
    void snapUp(platform::Point& target, bool mayDangle);

    std::weak_ptr<VQUVideoListCardRowDelegate> delegate_;
    std::shared_ptr<VQFDataObjectList> listOfVideos_;
    // The list's videos as a play button's queue, made once per list.
    std::shared_ptr<const std::vector<std::shared_ptr<PeravoItem>>> videos_;
    std::optional<std::string> playlistName_;
    std::shared_ptr<platform::CollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<VideoListCardInternalCollectionView> collectionView_;
    std::shared_ptr<platform::ImageView> shadowImageView_;
    std::optional<platform::IndexPath> inInteraction_;
    double cellWidth_ = 0;
    double separation_ = 0;
};
