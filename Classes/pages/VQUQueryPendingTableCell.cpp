/*
 * Fills and lays out a table row with a play button at the left, a status text beside it and an
 * elapsed time at the right edge. setupSubviews creates the three views, setQuery puts a search
 * into them and requests layout, and doSubviewLayout places them from the content view's bounds.
 * The last two use the views without a null check, so setupSubviews has to run before either.
 */
#include "Classes/pages/VQUQueryPendingTableCell.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/playerscreens/buttons/VQDQueryPlayerPlayPauseButton.h"
#include "Classes/ui/SearchTimeView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSDate+VQD_Duration.h"

#include "platform/system/Device.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <cmath>

using namespace platform;

namespace {

constexpr long kPendingRowPlayButtonStyle = 1;
constexpr double kPendingRowFontSize = 14;
constexpr const char* kUnsentSearchTypeName = "Unsent Search";

bool pendingRowOnPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

} // namespace

VQUQueryPendingTableCell::VQUQueryPendingTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUFeaturedImageTableCell(std::move(host), std::move(reuseIdentifier)) {}

void VQUQueryPendingTableCell::registerRowKind() {
    registerCellMaker(
        kClassName,
        [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
            return initWithItemListHost(host);
        },
        kRowHeight);
}

void VQUQueryPendingTableCell::setup() {
    VQUFeaturedImageTableCell::setup();
    setIsLabelSupportedAtSetup(false);
}

void VQUQueryPendingTableCell::setupSubviews() {
    VQUFeaturedImageTableCell::setupSubviews();
    setIsDisclosureImageHidden(true);
    const double h = contentView()->bounds().height();
    playButton_ = VQDQueryPlayerPlayPauseButton::initWithStyle(kPendingRowPlayButtonStyle);
    // A provisional frame, centred for the present height (y is 8 in a row of 60); doSubviewLayout
    // replaces it.
    playButton_->setFrame({8, (h - 44) / 2, 44, 44});
    playButton_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleRightMargin | AutoresizingFlexibleHeight);
    contentView()->addSubview(playButton_);
    titleText_ = std::make_shared<Label>();
    titleText_->setFont(Font::systemFontOfSize(kPendingRowFontSize));
    titleText_->setTextColor(Color::lightGrayColor());
    titleText_->setBackgroundColor(Color::clearColor());
    titleText_->setTextAlignment(TextAlignment::Left);
    contentView()->addSubview(titleText_);
    timeText_ = std::make_shared<SearchTimeView>(Rect{}, false);
    timeText_->setFont(Font::systemFontOfSize(kPendingRowFontSize));
    contentView()->addSubview(timeText_);
}

void VQUQueryPendingTableCell::setQuery(const std::shared_ptr<PeravoQuery>& query) {
    sequenceChecker_.checkCalledOnValidSequence();
    // Compares pointers, not contents: a query changed in place and passed again does not refresh
    // the row.
    if (query == query_) return;
    query_ = query;
    // Null is remembered as the current query, but the views keep their last texts.
    if (!query) return;
    setBackgroundItemID(query->itemId());
    // The age is worked out at this moment; setting the same query again does not renew it.
    timeText_->setText(relativeDurationUntilNowStringShortForm(query->when(), true));
    titleText_->setText(query->pendingSearchTypeName() == kUnsentSearchTypeName
                            ? VQULocalizedString::historyPendingCellSavedCellActionText()
                            : VQULocalizedString::historyPendingCellNotSentCellActionText());
    playButton_->setPlayerItem(VQDPlayerItem(query), std::nullopt, std::nullopt);
    setNeedsSubviewLayout();
    setNeedsLayout();
}

void VQUQueryPendingTableCell::doSubviewLayout() {
    VQUFeaturedImageTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double gap = pendingRowOnPad() ? 10 : 2;
    const Rect button{pendingRowOnPad() ? 16.0 : 7.0, 0, content.height() - 4, content.height()};
    playButton_->setFrame(button);
    // The time is placed before the title because the title's width is whatever room the time
    // leaves.
    const Size time = timeText_->sizeThatFits(content.size);
    timeText_->setFrame(
        {content.width() - 8 - time.width, std::floor((content.height() - time.height) / 2), time.width, time.height});
    const double titleHeight = titleText_->sizeThatFits({content.width(), content.height()}).height;
    const double x = button.x() + gap + button.width();
    // The button's left margin is taken off once more, so the title stops short of the time by gap
    // plus that margin. Off the pad, with a content view of 320 by 60 and a time 30 wide: x is 7 +
    // 2 + 56 = 65, the time starts at 282, and the title is 282 - 2 - 65 - 7 = 208 wide.
    titleText_->setFrame(
        {x, std::floor((content.height() - titleHeight) / 2), timeText_->frame().x() - gap - x - button.x(), titleHeight});
}
