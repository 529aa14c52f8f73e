#pragma once

#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PeravoAlbum;
class PeravoArtist;
class PeravoItem;
class PeravoTrack;
class VQFAdTracking;
class VQUGenericSideScrollingCollectionViewCell;
class VQUTrackSideScrollingCollectionViewCell;

namespace platform {
class Archivable;
}

// Albums, artists and tracks in a strip: up to the card's number of tiles, then a view-all tile
// when the server holds more. A tap opens the item's page; the view-all tile and the title open
// the complete list.
class VQUSideScrollingCollectionViewPeravoItemsPresenter : public VQUSideScrollingCollectionViewDefaultPresenter {
public:
    static constexpr const char* kClassName = "VQUSideScrollingCollectionViewPeravoItemsPresenter";
    static constexpr std::int64_t defaultNumberOfCellsToDisplay = 7;
    static constexpr const char* kAlbumCellIdentifier = "CellIdentifierAlbumCollectionViewCell";
    static constexpr const char* kArtistCellIdentifier = "CellIdentifierArtistCollectionViewCell";
    static constexpr const char* kTrackCellIdentifier = "CellIdentifierTrackCollectionViewCell";
    static constexpr const char* kViewAllCellIdentifier = "CellIdentifierViewAllCollectionViewCell";

    VQUSideScrollingCollectionViewPeravoItemsPresenter(const ContentPtr& contentDataSource, const ControllerPtr& cardController,
                                                       const ViewControllerPtr& presentingViewController);
    std::string className() const override { return kClassName; }
    static void install();

    std::string logEventBody() const override;
    std::string logEventTitle() const override;
    std::string logEventFooter() const override { return logEventViewAll(); }
    std::string logEventViewAll() const override;
    void showCompleteList() override;
    bool isCardTitleTappable() const override;
    platform::Size cellContentSize() const override;
    std::optional<std::string> showCompleteListDestinationString() const override;
    void didShowCell(long index) override;
    void didTapCell(long index) override;
    void registerCollectionViewCellClasses(platform::CollectionView& collectionView) override;
    long numberOfItems() const override;
    std::string collectionViewCellReuseIdentifierForIndex(long index) override;
    void configureCollectionViewCell(long index, platform::CollectionViewCell& cell) override;

    std::int64_t numberOfCellsToDisplay() const { return numberOfCellsToDisplay_; }
    virtual std::string logEventBodyForIndex(long index) const { return logEventBody(); }
    virtual std::shared_ptr<VQFAdTracking> adForIndex(long index) const;
    virtual std::shared_ptr<PeravoItem> itemForIndex(long index) const;

    // The store button of the track tile at the index: logs the tap with the store address.
    void buy(long index);

    // The strip's objects as the list holds them; none without a content or list.
    std::shared_ptr<platform::Archivable> objectAtIndex(long index) const;
    long numberOfObjects() const;

protected:
    virtual void configureAlbumCell(VQUGenericSideScrollingCollectionViewCell& cell, const PeravoAlbum& album);
    virtual void configureArtistCell(VQUGenericSideScrollingCollectionViewCell& cell, const PeravoArtist& artist);
    virtual void configureTrackCell(VQUTrackSideScrollingCollectionViewCell& cell, const std::shared_ptr<PeravoTrack>& track,
                                    long index);

private:
    enum class LogWord { Title, Body, ViewAll };
    std::string cachedLogWord(LogWord word) const;
    long visibleCount() const;

    std::int64_t numberOfCellsToDisplay_ = defaultNumberOfCellsToDisplay;
    mutable std::optional<std::string> logEventTitle_;
    mutable std::optional<std::string> logEventViewAll_;
    mutable std::optional<std::string> logEventBody_;
};
