/*
 * Overrides the base's row height and row filling for artist items, using the two sizes kept
 * below.
 */
#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

// Compact artist rows 60 high: a one-line small bold name beside a 48-point round picture.
class VQUArtistListCardSmallIconArtistPresenter : public VQUListCardPresenter {
public:
    static constexpr const char* kClassName = "VQUArtistListCardSmallIconArtistPresenter";

    using VQUListCardPresenter::VQUListCardPresenter;
    std::string className() const override { return kClassName; }

    double rowHeightForItem(const std::shared_ptr<PeravoItem>& item) override;
    void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex) override;

private:
    double kArtistSmallIconPresenterRowHeight = 60.0;
    // The width is also the requested image size and, halved, the corner radius. Both sides must
    // stay equal for the picture to remain round.
    platform::Size kArtistSmallIconImageViewSize{48.0, 48.0};
};
