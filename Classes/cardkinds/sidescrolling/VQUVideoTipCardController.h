/*
 * Declares the controller of a single-row card that is its own table data source and delegate and
 * also listens to the row's player. The fixed answers, such as row count and height, are given
 * inline, while the callbacks that depend on the content are defined out of line.
 */
#pragma once

#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardRow.h"
#include "Classes/cards/VQUCardController.h"

#include <memory>

class VQFVideoCardContentDataSource;

// The video tip card: one row with the title, the subtitle (or the title centred) and the video,
// which plays when the row is tapped; the video's start and end are logged. Main thread only.
class VQUVideoTipCardController : public VQUCardController, public VQUVideoTipCardRowDelegate {
public:
    static constexpr const char* kClassName = "VQUVideoTipCardController";
    // Display and tap entries share this type, so changing it affects both.
    static constexpr const char* kVideoItemType = "videoItem";

    using VQUCardController::VQUCardController;
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFVideoCardContentDataSource> videoContent() const;

    // Needs an owning shared_ptr, which install() provides through make_shared.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        // The count does not depend on the content, so the row is there even without a video.
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override {
        // The height is a static constant of the row class, so no row has to exist to answer.
        return VQUVideoTipCardRow::preferredHeight();
    }
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        // The row draws the title itself; a title section would show it twice.
        return false;
    }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row, Card card) override;

    void youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) override;
};
