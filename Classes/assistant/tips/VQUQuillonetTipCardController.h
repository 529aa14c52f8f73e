/*
 * Shows voice tips in a card of a single row and steps through them by index. The controller is
 * its own data source and delegate, so the table's questions about row count, row class, height
 * and display come back to it. It also listens to the row for taps on the title, the body and the
 * view-more button, and to the rotating view for the end of an animation. The current index, body
 * font, preferred height and links are kept here and not in the row, so they do not depend on the
 * life of the row.
 */
#pragma once

#include "Classes/assistant/tips/VQUQuillonetTipCardRow.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/recognition/VQUQuillonetRotatingTipsView.h"
#include "platform/ui/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A forward declaration is enough, since tips appear here only inside shared pointers.
class VQFTip;

// The voice tip card: one tip at a time, its phrase typed in and out, then the next; taps open
// the tip's links. Main thread only.
class VQUQuillonetTipCardController : public VQUCardController,
                                      public VQUQuillonetTipCardRowDelegate,
                                      public VQUQuillonetRotatingTipsViewDelegate {
public:
    // className() answers this same constant, so the name of the type and the name an instance
    // reports cannot drift apart.
    static constexpr const char* kClassName = "VQUQuillonetTipCardController";

    explicit VQUQuillonetTipCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    long currentTipIndex() const { return currentTipIndex_; }
    double preferredQueryHeight() const { return preferredQueryHeight_; }
    const platform::FontPtr& bodyFont() const { return bodyFont_; }
    bool showMoreButton() const { return showMoreButton_; }

    // Styles every body and answers the height the longest needs at width, shrinking the font
    // down to the minimum size while that height exceeds the card's maximum.
    double measureTipBodies(const std::vector<std::shared_ptr<VQFTip>>& tips, double width);
    void showCurrentTip(VQUQuillonetTipCardRow& row);
    void showNextTip();
    void stopTipAnimation();

    // The result counts as an owner: a card that stored it in itself would never be freed. The
    // card must already be held by a shared_ptr, or shared_from_this throws.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    // A plain pointer that keeps nothing alive; it is good only as long as the card.
    VQUCardDelegate* cardDelegate() override { return this; }
    // The answer does not depend on how many tips there are: with five tips there is still one
    // row, and its text changes.
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    // The table draws no highlight because the row's own buttons answer a touch by dimming their
    // text.
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override {
        return false;
    }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration&, Card) override;
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;

    void viewControllerViewWillAppear(bool animated) override;
    void viewControllerViewDidDisappear(bool animated) override;
    void cardDidDisappear() override;
    void stopCard() override;

    void tipCardRowDidTapTitle() override;
    void tipCardRowDidTapViewMore() override;
    void tipCardRowDidTapBody() override;
    void rotatingTipsViewDidFinishAnimating(VQUQuillonetRotatingTipsView& view) override;

private:
    std::shared_ptr<VQUQuillonetTipCardRow> visibleTipRow() const;
    void openTipLink(const std::optional<std::string>& link, const std::string& uiElement);
    void logTipEvent(const std::string& uiElement, const std::string& impression);

    // Each link may be absent; openTipLink takes the optional as it is, so an absent link can be
    // handed on without a test first.
    std::optional<std::string> titleURLString_;
    std::optional<std::string> footerURLString_;
    std::optional<std::string> bodyURLString_;
    long currentTipIndex_ = 0;
    double preferredQueryHeight_ = 0;
    platform::FontPtr bodyFont_;
    bool showMoreButton_ = false;
    double minimumFontSize_ = 18;
    // No tip has index -1, so even the first tip, index 0, differs from the starting value.
    long lastLoggedTipIndex_ = -1;
};
