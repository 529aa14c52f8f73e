#pragma once

#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUExpandingCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFString;
class VQFTag;

// The expandable tip cards (a list of lines, with or without a link, or the image behind a
// link): one expanding row whose first lines show while collapsed; the expand button shows the
// rest. Main thread only.
class VQUExpandableTipCardController : public VQUCardController,
                                       public VQUExpandingCardRowDelegate,
                                       public VQUTransitionImageViewDelegate {
public:
    static constexpr const char* kClassName = "VQUExpandableTipCardController";
    static constexpr double kMinimumHeight = 83;
    // Follows the image tip's title in the user defaults key of its remembered expanded height.
    static constexpr const char* kImageHeightKeySuffix = "Image";

    explicit VQUExpandableTipCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    bool collapsed() const { return collapsed_; }
    const std::shared_ptr<VQUCardRow>& row() const { return row_; }
    // The lines that show while collapsed, at most as many as there are.
    long visibleLabelCount() const;
    double rowHeight();
    // The expand button's action.
    void handleRowSizing();
    void expandingCardRowLinkTapped(bool onLinkLine) override;
    // The image tip's image: it becomes the visible row's hidden part.
    void imageViewDidDownloadImage(VQUTransitionImageView& view, const std::shared_ptr<const platform::Image>& image,
                                   const std::string& url, bool cached) override;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return false;
    }
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override {
        return false;
    }
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override {
        return rowHeight();
    }

private:
    const std::optional<std::vector<std::shared_ptr<VQFString>>>* contentLabels() const;
    std::optional<long> contentVisibleItems() const;
    void configureExternalTipRow(VQUExpandingCardRow& row);
    void configureExpandTipRow(VQUExpandingCardRow& row);
    void configureImageTipRow(VQUExpandingCardRow& row);
    double expandedImageTipHeight(VQUExpandingCardRow& row, double visibleHeight);
    platform::ViewPtr makeHiddenView(const std::vector<std::shared_ptr<VQFString>>& lines, VQUExpandingCardRow& row);
    void applyLabelVisibility(VQUExpandingCardRow& row);
    void fadeHiddenLabels();
    double collapsedHeight(VQUExpandingCardRow& row, double visibleHeight);

    bool collapsed_ = true;
    std::shared_ptr<VQUCardRow> row_;
    double padding_ = 12;
    double labelSpacing_ = 9;
};
