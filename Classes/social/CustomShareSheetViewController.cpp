/*
 * Runs the share sheet from building its table to carrying out the channel the user picks. The
 * factory stores the share data and works out the rows, and the table then reads them through the
 * data source methods: section 0 is the single item header, section 1 the channels. A tap goes
 * from didSelectRowAtIndexPath through the dismissal of the parent sheet to runAction, which
 * copies the link, opens the system share view, opens the Tweet composer or passes the item to the
 * share manager. Callbacks hold the controller strongly, so it outlives its own sheet until they
 * are done.
 */
#include "Classes/social/CustomShareSheetViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQFGenre.h"
#include "Classes/social/CustomShareSheetShareHeaderInfoCell.h"
#include "Classes/social/CustomShareSheetTableViewCell.h"
#include "Classes/social/CustomTableViewHeaderFooterView.h"
#include "Classes/social/VQSocialComposerPresentation.h"
#include "Classes/social/VQSocialShareManager.h"
#include "Classes/ui/DebugLog.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TwitterComposeViewController.h"

#include <algorithm>

std::shared_ptr<CustomShareSheetViewController>
CustomShareSheetViewController::initWithShareObject(std::optional<VQShareObject> shareObject, std::shared_ptr<PeravoItem> item,
                                                    std::optional<std::string> genre,
                                                    std::optional<VQSocialShareManagerLoggingInfo> loggingInfo) {
    // The object must be owned by a shared_ptr before it can be handed to the table as delegate
    // and data source, which is why this setup happens here and not in the constructor.
    auto sheet = std::make_shared<CustomShareSheetViewController>(Private{});
    sheet->shareObject_ = std::move(shareObject);
    sheet->item_ = std::move(item);
    sheet->loggingInfo_ = std::move(loggingInfo);
    sheet->table_ = std::make_shared<platform::TableView>(platform::Rect{}, platform::TableViewStyle::Plain);
    sheet->overlay_ = std::make_shared<platform::ImageView>();
    sheet->overlay_->setImage(platform::Image::imageNamed("shareSheetScrollOverlay"));
    // From here on the code reads sheet->item_, since the item parameter has been moved from. The
    // rows are worked out once, so their order stays fixed while this sheet exists.
    sheet->rowsToDisplay_ = ShareItem::rowsToDisplay(sheet->item_);
    sheet->table_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(sheet));
    sheet->table_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(sheet));
    sheet->chartGenreTitle_ = chartGenreTitle(sheet->item_, genre);
    return sheet;
}

// Yields no title for an item that is not a chart, for a missing genre key, or when no genre
// matches. Null entries in the chart's list are skipped.
std::optional<std::string> CustomShareSheetViewController::chartGenreTitle(const std::shared_ptr<PeravoItem>& item,
                                                                           const std::optional<std::string>& genre) {
    auto chart = std::dynamic_pointer_cast<VQFChart>(item);
    if (!chart || !genre) return std::nullopt;
    std::optional<std::string> title;
    // The last genre of that key names it.
    for (const auto& candidate : chart->genres())
        if (candidate && candidate->type() == genre) title = candidate->name();
    return title;
}

std::optional<double> CustomShareSheetViewController::preferredHeight() const {
    // Three channels give 50 * 3 + 30 + 140 = 320 points. Nine count as seven, giving 520, and the
    // other two are reached by scrolling.
    const long rows = std::min<long>(static_cast<long>(rowsToDisplay_.size()), kMaxCountedRows);
    return kRowHeight * static_cast<double>(rows) + kSectionHeaderHeight + kHeaderRowHeight;
}

void CustomShareSheetViewController::viewDidLoad() {
    // The identifiers registered here are the ones the data source methods dequeue with, and each
    // factory decides the concrete type that the static casts there rely on.
    table_->registerCellFactory(CustomShareSheetShareHeaderInfoCell::kReuseIdentifier,
                                [] { return std::make_shared<CustomShareSheetShareHeaderInfoCell>(); });
    table_->registerCellFactory(CustomShareSheetTableViewCell::kReuseIdentifier,
                                [] { return std::make_shared<CustomShareSheetTableViewCell>(); });
    table_->registerHeaderFooterViewFactory(CustomTableViewHeaderFooterView::kReuseIdentifier,
                                            [] { return std::make_shared<CustomTableViewHeaderFooterView>(); });
    auto background = VQUIAppearanceFactory::sharedCaches().colors->colorWithRGBAHex("222222");
    view()->setBackgroundColor(background);
    table_->setBackgroundColor(background);
    table_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(table_);
    // Added after the table so that it lies on top of it, and hidden until layout finds more rows
    // than fit.
    overlay_->setHidden(true);
    view()->addSubview(overlay_);
}

void CustomShareSheetViewController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    table_->setFrame(bounds);
    overlay_->setFrame({{0, bounds.size.height - kRowHeight}, {bounds.size.width, kRowHeight}});
    // The table has to lay itself out with its new frame first; otherwise the content size
    // compared below could belong to the old one.
    table_->layoutIfNeeded();
    // Once the rows overflow, the hint stays.
    if (table_->contentSize().height > table_->frame().size.height) overlay_->setHidden(false);
}

long CustomShareSheetViewController::numberOfRowsInSection(platform::TableView&, long section) {
    return section == 0 ? 1 : static_cast<long>(rowsToDisplay_.size());
}

platform::TableViewCellPtr CustomShareSheetViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                 const platform::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The static cast is unchecked: it holds because this identifier was registered with a
        // factory for exactly this cell type.
        auto cell = std::static_pointer_cast<CustomShareSheetShareHeaderInfoCell>(
            tableView.dequeueReusableCellWithIdentifier(CustomShareSheetShareHeaderInfoCell::kReuseIdentifier, indexPath));
        cell->fill(item_, shareObject_, chartGenreTitle_);
        return cell;
    }
    auto cell = std::static_pointer_cast<CustomShareSheetTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(CustomShareSheetTableViewCell::kReuseIdentifier, indexPath));
    // Row numbers of section 1 index rowsToDisplay_ directly; at() throws if the two ever
    // disagree.
    cell->fill(*rowsToDisplay_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> CustomShareSheetViewController::heightForRowAtIndexPath(platform::TableView&,
                                                                              const platform::IndexPath& indexPath) {
    return indexPath.section == 0 && indexPath.row == 0 ? kHeaderRowHeight : kRowHeight;
}

std::optional<double> CustomShareSheetViewController::heightForHeaderInSection(platform::TableView&, long section) {
    // The title belongs above the item only. Section 1 gets height 0, which is also why
    // preferredHeight adds the header height once.
    return section == 0 ? kSectionHeaderHeight : 0;
}

platform::ViewPtr CustomShareSheetViewController::viewForHeaderInSection(platform::TableView& tableView, long) {
    // The section is ignored, so both get the same kind of view; heightForHeaderInSection is what
    // sets them apart.
    auto header = std::static_pointer_cast<CustomTableViewHeaderFooterView>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier(CustomTableViewHeaderFooterView::kReuseIdentifier));
    header->refreshTitle();
    return header;
}

bool CustomShareSheetViewController::shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) {
    // The item header is not a choice, so it gives no touch feedback; didSelectRowAtIndexPath
    // ignores it as well.
    return indexPath.section != 0;
}

void CustomShareSheetViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                             const platform::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) return;
    auto row = rowsToDisplay_.at(static_cast<std::size_t>(indexPath.row));
    auto self = std::static_pointer_cast<CustomShareSheetViewController>(shared_from_this());
    // Captures the controller and the row by shared pointer, because the action may run after the
    // sheet has let go of both.
    auto action = [self, row] { self->runAction(*row); };
    // With a parent sheet the action is handed to the dismissal, so that anything it presents does
    // not compete with the closing sheet. Without one there is nothing to dismiss and it runs at
    // once.
    if (auto sheet = parentSheetViewController())
        sheet->dismissSheet(true, action);
    else
        action();
}

void CustomShareSheetViewController::logUiEvent(const char* element, const platform::Dictionary* extra) const {
    // Without logging info the page name is an empty value; the event is still logged.
    LOG_GAEvent_UiEvent::logPageName(loggingInfo_ ? platform::Value(loggingInfo_->pageName) : platform::Value(),
                                     platform::Value(element), platform::Value("tap"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                     {}, extra);
}

platform::Dictionary CustomShareSheetViewController::successParameters(const ShareItem& row) const {
    platform::Dictionary extra{{"shareSocialNetwork", platform::Value(ShareItem::rawValue(row.shareSheetRow))},
                               {"shareSource", platform::Value("customSheet")}};
    // An empty tap source is left out of the parameters altogether instead of being sent as an
    // empty string.
    if (loggingInfo_ && !loggingInfo_->tapSource.empty()) extra["tapSource"] = platform::Value(loggingInfo_->tapSource);
    return extra;
}

void CustomShareSheetViewController::runAction(const ShareItem& row) {
    using Row = ShareItem::ShareSheetRow;
    auto manager = VQSocialShareManager::instance();
    // Copying the link and opening more apps both return before the countUse call further down, so
    // picking either row does not count that row.
    if (row.shareSheetRow == Row::copyLink) {
        logUiEvent("shareCopyURL", nullptr);
        // The toast hook may be unset; the link is then copied without a message.
        if (const auto& toast = VQSocialShareManager::hooks().showToast)
            toast(VQULocalizedString::linkCopiedConfirmationMessage());
        if (row.networkInstance) manager->autoshareItem(item_, {row.networkInstance}, nullptr);
        return;
    }
    if (row.shareSheetRow == Row::moreApps) {
        logUiEvent("shareMore", nullptr);
        // The system view reports the chosen channel by name, or no name if there is nothing to
        // count. If the name equals the raw value of Row::email, for example, the email row's use
        // is counted as if it had been picked in this sheet. A name outside the six listed rows
        // counts nothing.
        manager->displaySystemNativeShareActivityViewController([](std::optional<std::string> name) {
            if (!name) return;
            for (Row counted : {Row::facebook, Row::email, Row::messages, Row::line, Row::whatsApp, Row::twitter})
                if (ShareItem::rawValue(counted) == *name) ShareItem::itemForRow(counted)->countUse();
        });
        return;
    }
    // Counted when picked, before the outcome is known, so a share that is later cancelled or
    // fails still counts as a use.
    row.countUse();
    if (!row.networkInstance) return;
    if (row.shareSheetRow == Row::twitter) {
        composeForSecondNetwork(row);
        return;
    }
    // Logged once the share went out, not when it was started.
    auto self = std::static_pointer_cast<CustomShareSheetViewController>(shared_from_this());
    // The parameters are built now and kept by value, since row is only a reference and may be
    // gone when the callback runs.
    manager->autoshareItem(item_, {row.networkInstance}, [self, extra = successParameters(row)](int state) {
        if (state == VQSocialShareManager::AutoshareFinished) self->logUiEvent("shareSuccess", &extra);
    });
}

void CustomShareSheetViewController::composeForSecondNetwork(const ShareItem& row) {
    auto self = std::static_pointer_cast<CustomShareSheetViewController>(shared_from_this());
    // Authorization comes first and may finish later; on an error the composer is not shown and
    // nothing is logged.
    row.networkInstance->authorizeForShare([self, extra = successParameters(row)](std::optional<platform::Error> error) {
        if (error) return;
        auto composer = std::make_shared<platform::TwitterComposeViewController>();
        if (self->shareObject_) {
            composer->setText(self->shareObject_->valueForKey("message", "twitter").value_or(""));
            auto link = self->shareObject_->valueForKey("url", "twitter");
            // The link is attached only if it parses as a URL. Without a share object the composer
            // opens with neither text nor link.
            if (link && platform::URL::URLWithString(*link)) composer->setURL(link);
        }
        // Set before presenting, so no result can be missed. The closure does not capture the
        // composer, which would otherwise keep itself alive.
        composer->setCompletion([self, extra](platform::TwitterComposeViewController::Result result) {
            if (result == platform::TwitterComposeViewController::Result::Done) {
                self->logUiEvent("shareSuccess", &extra);
                DebugLog::userLog("Custom share sheet: successfully composed Tweet");
            } else {
                DebugLog::userLog("Custom share sheet: cancelled Tweet");
            }
        });
        if (!VQSocialComposerPresentation::presentOverKeyWindow(composer))
            DebugLog::userLog("Custom share sheet: no window for the Tweet composer");
    });
}
