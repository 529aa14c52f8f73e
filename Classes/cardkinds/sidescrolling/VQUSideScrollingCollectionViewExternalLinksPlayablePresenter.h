/*
 * Overrides the link strip only in its cells, sizes and title; finding links, logging shows and
 * taps, remembering the tap and opening the link are inherited unchanged.
 */
#pragma once

#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewExternalLinksPresenter.h"

// Link strips in large tiles with a play button; the card title opens the card's destination.
class VQUSideScrollingCollectionViewExternalLinksPlayablePresenter : public VQUSideScrollingCollectionViewExternalLinksPresenter {
public:
    static constexpr const char* kClassName = "VQUSideScrollingCollectionViewExternalLinksPlayablePresenter";
    // Hides the base constant of the same name, so registration and the reuse identifier below
    // must both use this one for the view to create the playable cell.
    static constexpr const char* kCellIdentifier = "CellIdentifierExternalLinkCollectionViewPlayableCell";

    using VQUSideScrollingCollectionViewExternalLinksPresenter::VQUSideScrollingCollectionViewExternalLinksPresenter;
    std::string className() const override { return kClassName; }
    static void install();

    bool isCardTitleTappable() const override { return true; }
    platform::Size cellContentSize() const override { return {122, 176}; }
    void configureCardTitle(VQUCardTitleConfiguration& configuration) override;
    void registerCollectionViewCellClasses(platform::CollectionView& collectionView) override;
    std::string collectionViewCellReuseIdentifierForIndex(long index) override { return kCellIdentifier; }
    void configureCollectionViewCell(long index, platform::CollectionViewCell& cell) override;

protected:
    // Equals the tile width, so the image is requested for the full 122 rather than the base's 44.
    long iconWidth() const override { return 122; }
};
