#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>

class VQUCardController;
class VQUSideScrollingCollectionViewDefaultPresenter;

namespace platform {
class ViewController;
}

// The row of a side-scrolling card: a horizontal strip of tiles, with a shadow over its right
// edge while more tiles wait there, that snaps to tile edges when a drag ends. What the tiles
// are comes from the presenter; the row owns only the strip's geometry. Main thread only.
class VQUPeravoItemsSideScrollingCardRow : public VQUCardRow,
                                           public platform::CollectionViewDataSource,
                                           public platform::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "VQUPeravoItemsSideScrollingCardRow";
    static constexpr double kLineSpacing = 4;
    static constexpr double kShadowWidth = 22;
    static constexpr double kSnapNudge = 18;
    static constexpr platform::EdgeInsets kSectionInsets{6, 5, 4, 5};
    // Row height for tiles around content of this size.
    static double rowHeightForCellContentSize(platform::Size contentSize);
    static double estimatedHeight();
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    // The random numbers of the snap nudge (tests script them); none restores the default.
    static void setRandomSourceForTesting(std::function<unsigned()> source);
    // Whether the last right snap, of any row, was nudged.
    static bool lastRightSnapWasNudged();
    static void resetForTesting();

    explicit VQUPeravoItemsSideScrollingCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    unsigned long cardType() const { return cardType_; }
    void setCardType(unsigned long type) { cardType_ = type; }
    std::shared_ptr<platform::ViewController> presentingViewController() const { return presentingViewController_.lock(); }
    void setPresentingViewController(std::weak_ptr<platform::ViewController> controller) {
        presentingViewController_ = std::move(controller);
    }
    std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter> presenter() const { return presenter_.lock(); }
    // A different presenter registers its cell classes and starts a new snapping pitch.
    void setPresenter(const std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter>& presenter);
    std::shared_ptr<VQUCardController> cardController() const { return cardController_.lock(); }
    void setCardController(std::weak_ptr<VQUCardController> controller) { cardController_ = std::move(controller); }
    const std::shared_ptr<platform::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::ImageView>& imgViewShadow() const { return imgViewShadow_; }
    double cellWidth() const { return cellWidth_; }
    void setCellWidth(double width) { cellWidth_ = width; }
    double lastOffset() const { return lastOffset_; }
    // Computed from cellWidth on first read while 0.
    double separation();
    void setSeparation(double separation) { separation_ = separation; }

    void reloadItems();

    // The snapping of a released drag (t: the proposed target x).
    bool scrollsToEnd(double target, double width, const platform::ScrollView& scrollView) const;
    bool leftHit(double target);
    bool centerHit(double target);
    bool leftCenter(double target);
    bool farEndHit(double target);
    void setLeftOffset(platform::Point& target);
    void setRightOffset(platform::Point& target);
    void setStaticOffset(platform::Point& target);
    void snapLeft(platform::Point& target, bool nudge);
    void snapRight(platform::Point& target, bool nudge);

    // Collection data source and delegate.
    long numberOfSectionsInCollectionView(platform::CollectionView&) override { return 1; }
    long numberOfItemsInSection(platform::CollectionView& collectionView, long section) override;
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                           const platform::IndexPath& indexPath) override;
    std::optional<platform::Size> sizeForItemAtIndexPath(platform::CollectionView&, platform::CollectionViewFlowLayout&,
                                                         const platform::IndexPath&) override;
    std::optional<platform::EdgeInsets> insetForSectionAtIndex(platform::CollectionView&, platform::CollectionViewFlowLayout&,
                                                               long) override {
        return kSectionInsets;
    }
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView&) override;
    void scrollViewWillEndDragging(platform::ScrollView& scrollView, platform::Point velocity,
                                   platform::Point& targetContentOffset) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    double remainder(double target);
    platform::Size cellContentSize() const;

    unsigned long cardType_ = 0;
    std::weak_ptr<platform::ViewController> presentingViewController_;
    std::weak_ptr<VQUSideScrollingCollectionViewDefaultPresenter> presenter_;
    std::weak_ptr<VQUCardController> cardController_;
    std::shared_ptr<platform::CollectionView> collectionView_;
    std::shared_ptr<platform::ImageView> imgViewShadow_;
    double cellWidth_ = 0;
    double lastOffset_ = 0;
    double separation_ = 0;
};
