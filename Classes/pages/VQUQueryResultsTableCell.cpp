/*
 * Fills and lays out a table row with an icon at the left and three stacked labels beside it: a
 * term, a type text and a time. setQuery sets the texts, and doSubviewLayout stacks the labels and
 * centres the stack vertically. The two share state through frames: the label width is derived
 * from the icon's frame, and the time label's height is the one setQuery left behind.
 * setupSubviews must have created the views before either runs.
 */
#include "Classes/pages/VQUQueryResultsTableCell.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/pages/VQUSearchTimeText.h"
#include "Classes/ui/SearchTimeView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

using namespace platform;

namespace {

constexpr unsigned long kResultsRowTextQueryType = 5;
constexpr double kResultsRowIconSide = 65;
constexpr double kResultsRowIconOrigin[2] = {8, 9};
// The height offered when measuring a label, large so that the width and the label's line limit
// decide the result.
constexpr double kResultsRowMaxLabelHeight = 1000;

} // namespace

VQUQueryResultsTableCell::VQUQueryResultsTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUFeaturedImageTableCell(std::move(host), std::move(reuseIdentifier)) {}

void VQUQueryResultsTableCell::registerRowKind() {
    // The row height is evaluated here, at registration, and passed on as a value.
    registerCellMaker(
        kClassName,
        [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
            return initWithItemListHost(host);
        },
        featuredRowHeight());
}

std::shared_ptr<ScalableImage> VQUQueryResultsTableCell::defaultImage() const {
    // Loaded on the first call and shared by later calls from other rows too.
    static const auto image = ScalableImage::initWithCGImage(Image::imageNamed("search-background-generic"));
    return image;
}

void VQUQueryResultsTableCell::setupSubviews() {
    VQUFeaturedImageTableCell::setupSubviews();
    setIsDisclosureImageHidden(true);
    // This row shows no picture.
    mainImageView()->removeFromSuperview();
    // The 10 by 10 frames here and below are placeholders until the labels are sized and laid out.
    searchTermLabel_ = std::make_shared<Label>(Rect{0, 0, 10, 10});
    searchTermLabel_->setFont(Font::fontWithName("HelveticaNeue-Light", 16));
    searchTermLabel_->setBackgroundColor(Color::clearColor());
    searchTermLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardMediumTitle());
    searchTermLabel_->setAutoresizingMask(AutoresizingFlexibleWidth);
    searchTermLabel_->setTextAlignment(TextAlignment::Left);
    searchTermLabel_->setNumberOfLines(2);
    typeLabel_ = std::make_shared<Label>(Rect{0, 0, 10, 10});
    typeLabel_->setFont(Font::fontWithName("HelveticaNeue-Light", 12));
    typeLabel_->setBackgroundColor(Color::clearColor());
    typeLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    typeLabel_->setAutoresizingMask(AutoresizingFlexibleWidth);
    typeLabel_->setTextAlignment(TextAlignment::Left);
    timeLabel_ = std::make_shared<SearchTimeView>(Rect{0, 0, 10, 10}, true);
    timeLabel_->setAutoresizingMask(AutoresizingFlexibleWidth);
    searchTypeImage_ = std::make_shared<ImageView>(Image::imageNamed("ic-generic-search-cardrow"));
    searchTypeImage_->setContentMode(ContentMode::Center);
    for (const ViewPtr& view : std::initializer_list<ViewPtr>{searchTermLabel_, typeLabel_, timeLabel_, searchTypeImage_})
        contentView()->addSubview(view);
}

std::string VQUQueryResultsTableCell::topResultTextForQuery(PeravoQuery& query) {
    // A text query is answered from its results alone: with no results, or a first result that is
    // not a search term, the text is empty and the top results are not tried.
    if (query.format3QueryType() == kResultsRowTextQueryType) {
        auto results = query.readResults();
        // The count is tested first, so index 0 is not asked of an empty list; the cast yields
        // null for another kind of item.
        auto first =
            results && results->count() > 0 ? std::dynamic_pointer_cast<PeravoSearchTerm>(results->objectAtIndex(0)) : nullptr;
        return first ? first->text().value_or("") : "";
    }
    const auto& top = query.topResults();
    return top && !top->empty() ? top->front() : "";
}

// Needs the icon's final frame. The icon ends at 8 + 65 = 73, so a row 320 wide gives 320 - 20 -
// 73 = 227; labels starting at 81 then end at 308, 12 points before the edge.
double VQUQueryResultsTableCell::labelMaxWidth() const { return bounds().width() - 20 - searchTypeImage_->frame().maxX(); }

double VQUQueryResultsTableCell::heightForLabel(const Label& label) const {
    return label.sizeThatFits({labelMaxWidth(), kResultsRowMaxLabelHeight}).height;
}

void VQUQueryResultsTableCell::setQuery(const std::shared_ptr<PeravoQuery>& query) {
    sequenceChecker_.checkCalledOnValidSequence();
    // An identity test: a different object is applied even when it describes the same search.
    if (query == query_) return;
    query_ = query;
    if (!query) return;
    setBackgroundItemID(query->itemId());
    searchTermLabel_->setText(topResultTextForQuery(*query));
    searchTermLabel_->sizeToFit();
    const std::string time = VQUSearchTimeText::shortTimeText(query->when());
    // A reused row often shows the same time again, so an equal text skips the measuring. When it
    // does change, sizeToFit is required, since doSubviewLayout takes the label's height from its
    // frame.
    if (time != timeText_) {
        timeText_ = time;
        timeLabel_->setText(time);
        timeLabel_->sizeToFit();
    }
    const std::string type = VQULocalizedString::searchTypeTextTitleStringKey();
    if (typeLabel_->text() != type) {
        typeLabel_->setText(type);
        typeLabel_->sizeToFit();
    }
    setNeedsSubviewLayout();
    setNeedsLayout();
}

void VQUQueryResultsTableCell::doSubviewLayout() {
    VQUFeaturedImageTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    // Placed before the labels are measured, because labelMaxWidth reads this frame.
    searchTypeImage_->setFrame({kResultsRowIconOrigin[0], kResultsRowIconOrigin[1], kResultsRowIconSide, kResultsRowIconSide});
    const double term = heightForLabel(*searchTermLabel_);
    const double type = heightForLabel(*typeLabel_);
    const double time = timeLabel_->frame().height();
    const double x = searchTypeImage_->frame().maxX() + 8;
    const double width = labelMaxWidth();
    // Centres the stack. With a height of 83, a term of 40 and two lines of 15, y is 6.5, the type
    // starts at 46.5 and the time at 61.5. A stack taller than the row gives a negative y and
    // sticks out equally above and below.
    const double y = (content.height() - term - type - time) / 2;
    searchTermLabel_->setFrame({x, y, width, term});
    typeLabel_->setFrame({x, y + term, width, type});
    timeLabel_->setFrame({x, y + term + type, width, time});
}
