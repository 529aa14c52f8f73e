#pragma once

#include "Classes/cards/VQUCardController.h"

// What the playlist cards share: they answer for their own rows, always show their title row,
// and draw every row at the playlist row's height with single-line separators inset 6 points.
class VQUPlaylistRowsCardController : public VQUCardController {
public:
    using VQUCardController::VQUCardController;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return true;
    }
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
};
