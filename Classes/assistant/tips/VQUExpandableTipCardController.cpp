/*
 * Runs one expanding row for three kinds of tip content, told apart by dynamic casts on the data
 * source. Preparing the row stores it in row_, fills it and builds its hidden part, which later
 * height requests measure. The expand button flips collapsed_, a batch update lets the row take
 * its new height, and the completion fades the lines and logs the change. For the image kind the
 * hidden part starts as a placeholder and is replaced when the download reports back. Heights,
 * line visibility and fades depend on collapsed_ and row_, so a row must be prepared before they
 * mean anything.
 */
#include "Classes/assistant/tips/VQUExpandableTipCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFString.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/assistant/tips/VQFExpandTipContentDataSource.h"
#include "Classes/assistant/tips/VQFExternalTipContentDataSource.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "Classes/cards/VQFExternalImageTipContentDataSource.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// Left edge of the lines inside the hidden view.
constexpr double kExpandableTipLabelX = 83;
// Added below the hidden part of an open external or image tip for its link line; the expand kind
// has no link and does not add it.
constexpr double kExpandableTipLinkHeight = 49;
constexpr double kExpandableTipFadeDuration = 0.2;
constexpr double kExpandableTipLabelFontSize = 12;
constexpr double kExpandableTipImageMargin = 12;
// Used for the image view while it loads and for the plain view shown meanwhile; its height of 50
// counts in an open card's height until the image replaces it.
const platform::Rect kExpandableTipPlaceholderFrame{0, 0, 100, 50};

platform::FontPtr expandableTipLineFont(VQFStringTextStyle style) {
    if (style == VQFStringTextStyleCondensedBold) return platform::Font::boldSystemFontOfSize(kExpandableTipLabelFontSize);
    if (style == VQFStringTextStyleItalic) return platform::Font::italicSystemFontOfSize(kExpandableTipLabelFontSize);
    return platform::Font::systemFontOfSize(kExpandableTipLabelFontSize);
}

// The large height limit lets a line of text wrap as often as the width demands; the result is the
// size it really takes.
platform::Size expandableTipFittedSize(platform::Label& label, double width) { return label.sizeThatFits({width, 1000}); }

} // namespace

VQUExpandableTipCardController::VQUExpandableTipCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

void VQUExpandableTipCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // The constructor does not check its content, so the factory does: a card with any
            // other kind of content gets no controller here.
            if (!std::dynamic_pointer_cast<VQFExpandTipContentDataSource>(content) &&
                !std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(content) &&
                !std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(content))
                return nullptr;
            return std::make_shared<VQUExpandableTipCardController>(content);
        });
}

const VQUCardRowClass* VQUExpandableTipCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                          const VQFCardRowIdentifierPtr&,
                                                                                          const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUExpandingCardRow>();
}

// Null means a content kind without lines, here the image tip. A kind that has lines gives a
// pointer even when its optional is empty, so callers must test the two separately.
const std::optional<std::vector<std::shared_ptr<VQFString>>>* VQUExpandableTipCardController::contentLabels() const {
    if (auto external = std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(contentDataSource()))
        return &external->labels();
    if (auto expand = std::dynamic_pointer_cast<VQFExpandTipContentDataSource>(contentDataSource())) return &expand->labels();
    return nullptr;
}

std::optional<long> VQUExpandableTipCardController::contentVisibleItems() const {
    if (auto external = std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(contentDataSource()))
        return external->visibleItems();
    if (auto expand = std::dynamic_pointer_cast<VQFExpandTipContentDataSource>(contentDataSource()))
        return expand->visibleItems();
    return std::nullopt;
}

// A card without a valid count shows no line while collapsed.
long VQUExpandableTipCardController::visibleLabelCount() const {
    // A negative count becomes 0, and a count above the number of lines is cut down: 5 asked for
    // with 3 lines gives 3. Before a row has its lines there is nothing to cut to, so the plain
    // count is returned and callers still bound their loops.
    long count = std::max(0L, contentVisibleItems().value_or(0));
    if (auto* row = dynamic_cast<VQUExpandingCardRow*>(row_.get()); row && !row->hiddenLabels().empty())
        count = std::min(count, static_cast<long>(row->hiddenLabels().size()));
    return count;
}

bool VQUExpandableTipCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                            Card card) {
    // The selection is dropped at once: opening the card is the expand button's work, and link
    // taps come through expandingCardRowLinkTapped.
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    return true;
}

bool VQUExpandableTipCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& cardRow, long, long, Row, Card) {
    auto* row = dynamic_cast<VQUExpandingCardRow*>(&cardRow);
    if (!row) return true;
    const auto& content = contentDataSource();
    auto expand = std::dynamic_pointer_cast<VQFExpandTipContentDataSource>(content);
    auto external = std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(content);
    auto image = std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(content);
    if (expand && expand->imageURL()) row->setImageURL(expand->imageURL());
    row->setTitle(content->title().value_or(""));
    std::shared_ptr<VQFTag> tag;
    // Must come before the configure calls: makeHiddenView ends in visibleLabelCount, which reads
    // the lines through row_ and would otherwise count those of an earlier row.
    row_ = std::static_pointer_cast<VQUCardRow>(row->shared_from_this());
    if (image) {
        tag = image->tag();
        row->setSubtitle(content->subtitle());
        configureImageTipRow(*row);
    } else if (expand) {
        tag = expand->tag();
        configureExpandTipRow(*row);
    } else if (external) {
        if (content->subtitle())
            row->setSubtitle(content->subtitle());
        else
            row->layoutTitleLabel();
        tag = external->tag();
        configureExternalTipRow(*row);
    }
    row->setClipsToBounds(true);
    if (tag) {
        auto placement = tagPlacementFromTag(*tag);
        // The corner is set here whatever placement the tag gave, so a tag on these cards sits at
        // the top right.
        placement->setCorner(VQUTagPlacement::TopRight);
        setTagPlacement(*row, placement);
        logTagDisplayWithTag(tag, 0);
    }
    auto button = std::make_shared<platform::Button>(platform::Rect{});
    // The controller keeps the row through row_ and the row is given the button, so a strong
    // capture here would close a cycle and none of the three would be freed.
    std::weak_ptr<VQUExpandableTipCardController> weak =
        std::static_pointer_cast<VQUExpandableTipCardController>(shared_from_this());
    button->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->handleRowSizing();
        },
        platform::ControlEventTouchUpInside);
    row->setExpandButton(button);
    return true;
}

void VQUExpandableTipCardController::configureExternalTipRow(VQUExpandingCardRow& row) {
    // A hidden view with a frame marks a row that was filled before. It is left as it stands, so
    // its lines keep the visibility they had instead of being built anew.
    if (row.hiddenView()->frame() != platform::Rect{}) return;
    auto external = std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(contentDataSource());
    auto hidden = makeHiddenView(external->labels().value_or(std::vector<std::shared_ptr<VQFString>>{}), row);
    // The hidden part's height is handed over as a share of the width: a height of 154 on a 320
    // wide screen gives 154 / (320 - 12) = 0.5.
    row.setHiddenViewSizeRatio(hidden->frame().height() / (platform::Screen::bounds().width() - padding_));
    row.setHiddenView(hidden);
    const auto& link = external->tapDestination();
    row.setLinkTitle(link ? link->title() : std::nullopt);
    row.setDelegate(std::static_pointer_cast<VQUExpandableTipCardController>(shared_from_this()));
    row.layoutLinkTitleLabel();
}

void VQUExpandableTipCardController::configureExpandTipRow(VQUExpandingCardRow& row) {
    // The old hidden view goes first, since this kind is built again at each preparation and the
    // former lines would otherwise stay under the new ones.
    row.hiddenView()->removeFromSuperview();
    row.setSubtitle(std::nullopt);
    auto expand = std::dynamic_pointer_cast<VQFExpandTipContentDataSource>(contentDataSource());
    auto hidden = makeHiddenView(expand->labels().value_or(std::vector<std::shared_ptr<VQFString>>{}), row);
    row.setHiddenViewSizeRatio(hidden->frame().height() / (platform::Screen::bounds().width() - padding_));
    row.setHiddenView(hidden);
    row.setLinkTitle(std::string());
}

void VQUExpandableTipCardController::configureImageTipRow(VQUExpandingCardRow& row) {
    row.hiddenView()->removeFromSuperview();
    auto content = std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(contentDataSource());
    if (const auto& link = content->tapDestination()) {
        auto imageView = std::make_shared<VQUTransitionImageView>(kExpandableTipPlaceholderFrame);
        // The delegate is set before the load starts, so the finished image has a receiver.
        imageView->setDelegate(std::static_pointer_cast<VQUExpandableTipCardController>(shared_from_this()));
        imageView->setImageURL(link->imageURL(),
                               static_cast<long>(platform::Screen::bounds().width() - kExpandableTipImageMargin));
        // The image view has no superview while it loads, so the row is given it here, beyond this
        // method's local pointer.
        row.setDelegateReference(imageView);
    }
    // The placeholder stands until the image arrives.
    row.setHiddenView(std::make_shared<platform::View>(kExpandableTipPlaceholderFrame));
    row.setDelegate(std::static_pointer_cast<VQUExpandableTipCardController>(shared_from_this()));
    row.setShowsSeparator(false);
    row.linkSeparator()->removeFromSuperview();
}

void VQUExpandableTipCardController::imageViewDidDownloadImage(VQUTransitionImageView& view,
                                                               const std::shared_ptr<const platform::Image>& image,
                                                               const std::string&, bool) {
    auto content = std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(contentDataSource());
    // The width test also protects the division for the ratio below; a missing or empty image
    // leaves the placeholder standing.
    if (!content || !image || image->size().width <= 0) return;
    // The card has one row, hence 0, 0. The row is looked up among the visible ones at this
    // moment, as the download may end long after the preparation; with none visible nothing
    // changes.
    auto row = std::dynamic_pointer_cast<VQUExpandingCardRow>(visibleCardRowForIndexPath({0, 0}));
    if (!row) return;
    // Height over width, so a 600 by 300 image gives 0.5. From here on the hidden view is the
    // image view itself, which expandedImageTipHeight takes as the sign that a measured height may
    // be stored.
    row->setHiddenViewSizeRatio(image->size().height / image->size().width);
    row->setHiddenView(std::static_pointer_cast<platform::View>(view.shared_from_this()));
    row->addLinkButton();
    if (const auto& link = content->tapDestination(); link && !link->title().value_or("").empty())
        row->setLinkTitle(link->title());
    // An open card takes the image's height now rather than at its next toggle.
    if (!collapsed_) performBatchUpdatesWithDuration(-1, {}, [] {}, {});
}

platform::ViewPtr VQUExpandableTipCardController::makeHiddenView(const std::vector<std::shared_ptr<VQFString>>& lines,
                                                                 VQUExpandingCardRow& row) {
    // Works in two passes: the lines are first made and measured at the row's text width, then
    // stacked. The row must hold the labels before applyLabelVisibility runs, because that method
    // goes through the row's list.
    const double width = row.textWidth();
    std::vector<std::shared_ptr<platform::Label>> labels;
    for (const auto& line : lines) {
        auto label = std::make_shared<platform::Label>(platform::Rect{});
        label->setFont(expandableTipLineFont(line->textStyle()));
        label->setTextColor(line->textColor());
        label->setNumberOfLines(0);
        // U+21AA then U+FE0E: the hooked arrow drawn as text.
        label->setText(line->followUp() ? "\u21AA\uFE0E " + line->text().value_or("") : line->text().value_or(""));
        const auto size = expandableTipFittedSize(*label, width);
        label->setFrame({0, 0, size.width, size.height});
        labels.push_back(std::move(label));
    }
    row.setHiddenLabels(labels);
    double y = 0;
    for (const auto& label : labels) {
        label->setFrame({kExpandableTipLabelX, y, label->frame().width(), label->frame().height()});
        label->setAlpha(0);
        // The spacing follows the last line too: heights of 15 and 30 put the lines at 0 and 24
        // and make the hidden view 63 high.
        y += labelSpacing_ + label->frame().height();
    }
    auto hidden = std::make_shared<platform::View>(platform::Rect{0, 0, 100, y});
    for (const auto& label : labels) hidden->addSubview(label);
    applyLabelVisibility(row);
    return hidden;
}

void VQUExpandableTipCardController::applyLabelVisibility(VQUExpandingCardRow& row) {
    // Open, all lines show; collapsed, the first visibleLabelCount() do. The change is immediate,
    // for a row being built, while fadeHiddenLabels animates a toggle.
    const long visible = collapsed_ ? visibleLabelCount() : static_cast<long>(row.hiddenLabels().size());
    for (long i = 0; i < static_cast<long>(row.hiddenLabels().size()); ++i) row.hiddenLabels()[i]->setAlpha(i < visible ? 1 : 0);
}

void VQUExpandableTipCardController::handleRowSizing() {
    // Flipped before the batch update, because rowHeight picks the collapsed or the open height
    // from this flag while the update runs.
    collapsed_ = !collapsed_;
    std::weak_ptr<VQUExpandableTipCardController> weak =
        std::static_pointer_cast<VQUExpandableTipCardController>(shared_from_this());
    // The update block is empty: no row is added or removed, and only the height differs.
    performBatchUpdatesWithDuration(
        -1, {}, [] {},
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->fadeHiddenLabels();
            self->logInternalRowItemTapWithType(self->collapsed_ ? "collapseCard" : "expandCard", std::nullopt);
            // Opening also reveals a part that can be tapped, so its display is logged: the link
            // line for the external kind, the image for the image kind. Collapsing logs the tap
            // alone.
            if (self->collapsed_) return;
            if (std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(self->contentDataSource()))
                self->logInternalRowItemDisplayWithType("footerCard");
            else if (std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(self->contentDataSource()))
                self->logInternalRowItemDisplayWithType("bodyCard");
        });
}

void VQUExpandableTipCardController::fadeHiddenLabels() {
    auto* row = dynamic_cast<VQUExpandingCardRow*>(row_.get());
    if (!row || !contentLabels()) return;
    const double alpha = collapsed_ ? 0 : 1;
    const auto& labels = row->hiddenLabels();
    // Starts after the lines that stay visible in both states: with 2 of 5 visible, indexes 2 to 4
    // fade and 0 and 1 are left alone.
    for (std::size_t i = static_cast<std::size_t>(visibleLabelCount()); i < labels.size(); ++i) {
        auto label = labels[i];
        // The label is captured by value, so it lives until the animation ends even if the row
        // gets new lines meanwhile.
        platform::View::animateWithDuration(kExpandableTipFadeDuration, [label, alpha] { label->setAlpha(alpha); });
    }
}

double VQUExpandableTipCardController::collapsedHeight(VQUExpandingCardRow& row, double visibleHeight) {
    double height = visibleHeight;
    const double width = row.textWidth();
    const long visible = visibleLabelCount();
    // Adds the fitted height and padding_ for each line that shows while collapsed: a visible part
    // of 40 with two lines of 15 gives 40 + 27 + 27 = 94. A sum under kMinimumHeight is raised to
    // 83.
    for (long i = 0; i < visible && i < static_cast<long>(row.hiddenLabels().size()); ++i)
        height += expandableTipFittedSize(*row.hiddenLabels()[i], width).height + padding_;
    return std::max(height, kMinimumHeight);
}

double VQUExpandableTipCardController::rowHeight() {
    auto* row = dynamic_cast<VQUExpandingCardRow*>(row_.get());
    if (!row) return kMinimumHeight;
    // Asking for the height also turns the indicator to the current state. The layout must then be
    // brought up to date, or the visible height read below would belong to the former content.
    row->updateExpansionIndicator(!collapsed_);
    row->layoutIfNeeded();
    const double visibleHeight = row->visibleContentHeight();
    const double hiddenHeight = row->hiddenView()->frame().height();
    // An open external tip with 60 visible and 63 hidden is 60 + 63 + 49 = 172 high. The minimum
    // applies to the collapsed heights and not to the open ones.
    if (std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(contentDataSource()))
        return collapsed_ ? collapsedHeight(*row, visibleHeight) : visibleHeight + hiddenHeight + kExpandableTipLinkHeight;
    if (std::dynamic_pointer_cast<VQFExpandTipContentDataSource>(contentDataSource()))
        return collapsed_ ? collapsedHeight(*row, visibleHeight) : visibleHeight + hiddenHeight;
    if (std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(contentDataSource()))
        return collapsed_ ? std::max(visibleHeight, kMinimumHeight) : expandedImageTipHeight(*row, visibleHeight);
    return kMinimumHeight;
}

// Remembered by title across launches, but only once measured with the image: a height taken
// from the placeholder would stay wrong for good.
double VQUExpandableTipCardController::expandedImageTipHeight(VQUExpandingCardRow& row, double visibleHeight) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The title must be set already, as the preparation does: "Hello" gives the key "HelloImage".
    // A stored number is returned without measuring the row.
    const std::string key = row.title().value_or("") + kImageHeightKeySuffix;
    if (const auto stored = defaults.objectForKey(key); stored.isNumber()) return stored.doubleValue();
    const double height = visibleHeight + row.hiddenView()->frame().height() + kExpandableTipLinkHeight;
    // The cast tells the loaded image from the placeholder, which is a plain view.
    if (std::dynamic_pointer_cast<VQUTransitionImageView>(row.hiddenView())) defaults.setDouble(height, key);
    return height;
}

void VQUExpandableTipCardController::expandingCardRowLinkTapped(bool onLinkLine) {
    std::shared_ptr<PeravoExternalLink> link;
    if (auto external = std::dynamic_pointer_cast<VQFExternalTipContentDataSource>(contentDataSource()))
        link = external->tapDestination();
    else if (auto image = std::dynamic_pointer_cast<VQFExternalImageTipContentDataSource>(contentDataSource()))
        link = image->tapDestination();
    // The expand kind has no link and ends here, as does a link without an action; neither logs a
    // tap.
    if (!link || !link->actionURLString()) return;
    logInternalRowItemTapWithType(onLinkLine ? "footerCard" : "bodyCard", link->actionURLString());
    // The tap is logged above even when no request can be made from the link.
    if (auto request = VQDExternalLinkRequestManager::requestForExternalLink(link))
        VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
}
