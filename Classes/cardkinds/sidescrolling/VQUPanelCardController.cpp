/*
 * Presents a set of panels as pages inside a single table row and logs what the user does with
 * them. The row exists when the content has at least one panel; preparing it hands over the
 * measured height, the panels and this controller as delegate. The row then reports page changes
 * and link taps back through the panelCardRow methods, which turn them into log entries.
 */
#include "Classes/cardkinds/sidescrolling/VQUPanelCardController.h"

#include "Classes/Model/VQFPanel.h"
#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUPanelCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
// Shared by the body's display, scroll and tap entries, so that they carry the same type; the
// title logs under its own.
constexpr const char* kPanelBodyType = "sidescrollingPanelBody";
} // namespace

void VQUPanelCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            if (!std::dynamic_pointer_cast<VQFPanelContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUPanelCardController>(content);
        });
}

std::shared_ptr<VQFPanelContentDataSource> VQUPanelCardController::panelContent() const {
    return std::dynamic_pointer_cast<VQFPanelContentDataSource>(contentDataSource());
}

// Finds one height that fits all the panels, since they share a row. The content's height, or the
// default, is a lower bound: with 120 given and panels needing 100 and 150, the result is 150.
double VQUPanelCardController::panelCardHeight() const {
    auto content = panelContent();
    if (!content) return kDefaultHeight;
    double height = content->height() ? static_cast<double>(*content->height()) : kDefaultHeight;
    if (!content->panels() || content->panels()->empty()) return height;
    const auto& panels = *content->panels();
    using Row = VQUPanelCardRow;
    // The first panel's image narrows every panel's measure.
    double textWidth = Row::panelWidth() - 2 * Row::kPanelInset;
    // The image takes its own size plus one more inset from the text, on top of the insets at both
    // sides.
    if (panels.front() && panels.front()->imageURL()) textWidth -= Row::kPanelInset + Row::kImageSize;
    for (const auto& panel : panels) {
        // A null entry in the list is skipped and adds nothing to the height.
        if (!panel) continue;
        // The large height leaves the label practically unbounded, so it reports what its text
        // needs when wrapped to textWidth.
        const double title = Row::titleLabel(*panel)->sizeThatFits({textWidth, 100000}).height;
        const double body = Row::contentLabel(*panel)->sizeThatFits({textWidth, 100000}).height;
        height = std::max(height, title + body + 3 * Row::kTitleY + Row::kTitleContentGap + Row::kDotsHeight);
    }
    return height;
}

long VQUPanelCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                const VQFCardIdentifierPtr&) {
    // Pages, dots and the height all need a panel.
    auto content = panelContent();
    // The same test guards cardTableViewPrepareCardRow; keep the two in step, or a row could be
    // shown that is never filled.
    return content && content->panels() && !content->panels()->empty() ? 1 : 0;
}

const VQUCardRowClass* VQUPanelCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                  const VQFCardRowIdentifierPtr&,
                                                                                  const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUPanelCardRow>();
}

bool VQUPanelCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* panelRow = dynamic_cast<VQUPanelCardRow*>(&row);
    auto content = panelContent();
    if (!panelRow || !content || !content->panels() || content->panels()->empty()) return true;
    panelRow->setHeight(panelCardHeight());
    panelRow->setPanels(content->panels());
    auto self = std::static_pointer_cast<VQUPanelCardController>(shared_from_this());
    // This shared_ptr shares ownership with the controller but points at its delegate interface,
    // so no second reference count is created.
    panelRow->setDelegate(std::shared_ptr<VQUPanelCardRowDelegate>(self, self.get()));
    // Logged on each successful preparation, so a row prepared twice gives two entries.
    logInternalRowItemDisplayWithType(std::string(kPanelBodyType));
    return true;
}

bool VQUPanelCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    // The base has filled the texts already.
    title.setAccessoryType(0);
    return true;
}

void VQUPanelCardController::cardTitleWillAppear() { logInternalRowItemDisplayWithType(std::string("sidescrollingPanelTitle")); }

void VQUPanelCardController::panelCardRowDidShowPage(long page) {
    // One page change makes two entries: a scroll without a page, then a display that carries it.
    // Page 2 is passed both as the text "2" and as the number 2.
    logInternalRowItemScrollWithType(std::string(kPanelBodyType));
    logInternalRowItemDisplayWithType(std::string(kPanelBodyType), std::to_string(page), page);
}

void VQUPanelCardController::panelCardRowDidTapLinkWithTitle(const std::string& title, long page) {
    // The link's title identifies what was tapped, and the page tells which panel it was on.
    logInternalRowItemTapWithType(std::string(kPanelBodyType), title, page);
}
