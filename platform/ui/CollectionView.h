#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class CollectionView;

// Answers what the collection shows. Counts are asked again only on reloadData.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long numberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    virtual CollectionViewCellPtr cellForItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) = 0;
};

// Told what the user does; it hears the scroll events too. Every operation is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    // Whether a user's touch may highlight, then select, the item.
    virtual bool shouldHighlightItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    // The cell left the screen (scrolled out or reloaded away), before it goes to its pool.
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

// The flow layout's questions; nothing means the layout's own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath&) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long) {
        return std::nullopt;
    }
};

// Items in sections placed by a flow layout. Only the items inside the bounds have cells; a cell
// that scrolls out goes to the reuse pool of its identifier, and the data source takes it back
// with dequeueReusableCellWithReuseIdentifier. Main thread only.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<CollectionViewCellPtr(Rect frame)>;

    CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;
    std::string className() const override { return "UICollectionView"; }

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    // Also the scroll delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<CollectionViewDelegateFlowLayout> flowDelegate() const;

    void registerCellFactory(const std::string& identifier, CellFactory factory);
    bool hasCellFactory(const std::string& identifier) const { return factories_.count(identifier) != 0; }
    // A cell that scrolled away under this identifier, prepared for reuse, else a new one of the
    // registered factory sized for the item; nothing when none is registered.
    CollectionViewCellPtr dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath& indexPath);

    // Asks the data source again for everything; the visible cells go back to their pools.
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // In index path order.
    std::vector<CollectionViewCellPtr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    CollectionViewCellPtr cellForItemAtIndexPath(const IndexPath& indexPath) const;
    // Nothing when the cell is not shown by this collection.
    std::optional<IndexPath> indexPathForCell(const View& cell) const;
    std::size_t reusableCellCount(const std::string& identifier) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    // The item whose frame holds the point (content coordinates), none between items.
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);

    // Moves the item to the middle of the bounds horizontally (clamped to the content).
    void scrollToItemAtIndexPathCentredHorizontally(const IndexPath& indexPath, bool animated);

    // Selection set by code tells the delegate nothing. Without multiple selection (the default)
    // a selection replaces the one before; a user's tap tells the delegate of both.
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    // A tap on an item as the platform handles it: select, then tell the delegate.
    void selectItemByUser(const IndexPath& indexPath);

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    std::string dumpState() const override;

protected:
    void didMoveContent() override;
    Point targetContentOffsetForDragEnd(Point proposed, Point velocity) override;

private:
    void ensureLoaded();
    void updateVisibleCells();
    void retire(const IndexPath& indexPath, const CollectionViewCellPtr& cell);
    void apply(CollectionViewCell& cell, const CollectionViewLayoutAttributes& attributes);

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    bool loaded_ = false;
    std::vector<long> counts_;
    std::map<IndexPath, CollectionViewCellPtr> visible_;
    std::map<std::string, std::vector<CollectionViewCellPtr>> reusePool_;
    std::map<std::string, CellFactory> factories_;
    std::set<IndexPath> selected_;
    bool allowsMultipleSelection_ = false;
};

} // namespace platform
