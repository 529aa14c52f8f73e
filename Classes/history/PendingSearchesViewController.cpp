/*
 * Runs a table page over an asynchronous source that is replaced whole on a reload, not refreshed
 * in place. viewDidLoad builds the table, the cell provider and the resender; each appearance, and
 * each return to the foreground while the page shows, then asks for a reload. A finished load
 * stores its source in source_, from which the table callbacks answer; while source_ is null they
 * give no sections and no rows. A tap on a search without a result goes to the resender, whose
 * callbacks clear the selection and log the result count.
 */
#include "Classes/history/PendingSearchesViewController.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "Classes/history/VQUPUSCoreDataSearchHistoryCellProvider.h"
#include "Classes/history/VQUPendingSearchResender.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTableSectionHeaderView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace {

constexpr double kPendingListTopInset = 64;
constexpr double kEmptyTextMargin = 32;

// The count of waiting searches travels in the extra parameters as numberOfResults, for the page
// display and for row taps alike.
void logPendingScreenEvent(const char* impression, long pendingCount) {
    LOG_GAEvent_UiEvent::logPageName(
        platform::Value("historyPending"), platform::Value("historyItem"), platform::Value(impression), platform::Value("none"),
        {}, {}, {}, {}, {}, platform::Value(0), platform::Value(0), {}, {}, platform::Value(0), {},
        platform::Value(platform::Dictionary{{"numberOfResults", platform::Value(static_cast<std::int64_t>(pendingCount))}}));
}

} // namespace

PendingSearchesViewController::PendingSearchesViewController() { setPageName(std::string("historyPending")); }

void PendingSearchesViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    setPageName(std::string("historyPending"));
    view()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    tableView_ = std::make_shared<platform::TableView>(view()->bounds(), platform::TableViewStyle::Plain);
    // The list starts below the status and navigation bars it extends under.
    tableView_->setContentInset({kPendingListTopInset, 0, 0, 0});
    // Offset -64 is the top of a list inset by 64; at offset 0 the first 64 points of the list
    // would lie under the bars.
    tableView_->setContentOffset({0, -kPendingListTopInset});
    tableView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    auto self = std::static_pointer_cast<PendingSearchesViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    tableView_->setBackgroundColor(platform::Color::clearColor());
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView_->setSeparatorColor(platform::Color::colorWithWhite(0.25, 0.5));
    view()->addSubview(tableView_);
    setTitle(VQULocalizedString::listViewSectionHeaderTitlePendingStringKey());
    // Said in place of the list while nothing waits to be sent.
    emptyLabel_ = std::make_shared<platform::Label>(platform::Rect{kEmptyTextMargin, kPendingListTopInset + kEmptyTextMargin,
                                                                   view()->bounds().width() - 2 * kEmptyTextMargin, 80});
    // In a view 320 wide the label starts at x 32 and y 96 and is 256 wide; only its width follows
    // a resize.
    emptyLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    emptyLabel_->setText(VQULocalizedString::historyPendingEmptyText());
    emptyLabel_->setFont(platform::Font::fontWithName("HelveticaNeue-Light", 15));
    emptyLabel_->setTextColor(platform::Color::colorWithWhite(0.7, 1));
    emptyLabel_->setTextAlignment(platform::TextAlignment::Center);
    emptyLabel_->setNumberOfLines(0);
    // Hidden until a load has finished, so the text does not flash up while the first source is on
    // its way; from then on numberOfSectionsInTableView decides.
    emptyLabel_->setHidden(true);
    view()->addSubview(emptyLabel_);
    cellProvider_ = std::make_shared<VQUPUSCoreDataSearchHistoryCellProvider>(tableView_);
    cellProvider_->setDelegate(std::static_pointer_cast<VQUTableViewCellProviderDelegate>(self));
    // The page owns the resender, so callbacks holding the page strongly would make a cycle that
    // keeps both alive.
    std::weak_ptr<PendingSearchesViewController> weak = self;
    resender_ = std::make_shared<VQUPendingSearchResender>([weak] {
        if (auto page = weak.lock()) page->clearSelectionAnimated(true);
    });
    resender_->setResultShown([weak](std::size_t found) {
        if (auto page = weak.lock())
            page->logInternalRowItemTapWithType("historyExecutePending", std::nullopt,
                                                "{\"numberOfResults\":" + std::to_string(found) + "}");
    });
}

void PendingSearchesViewController::viewWillAppear(bool animated) {
    VQViewController::viewWillAppear(animated);
    std::weak_ptr<PendingSearchesViewController> weak =
        std::static_pointer_cast<PendingSearchesViewController>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    // Held until viewWillDisappear, so a return to the foreground reloads only a page that is
    // showing.
    foregroundObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQLApplicationWillEnterForegroundNotification, nullptr, [weak](const auto&) {
            if (auto page = weak.lock()) page->privateReloadTableViewShouldForce(false);
        }));
    // Loads the list at the first appearance, when source_ is still null, and later only if the
    // source says it should be reloaded.
    privateReloadTableViewShouldForce(false);
    clearSelectionAnimated(animated);
}

void PendingSearchesViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    // Counts 0 while the load begun in viewWillAppear is still running, so a logged 0 does not
    // prove that nothing is pending.
    logPendingScreenEvent("display", source_ ? source_->numberOfPendingSearches() : 0);
}

void PendingSearchesViewController::viewWillDisappear(bool animated) {
    VQViewController::viewWillDisappear(animated);
    foregroundObserver_.reset();
}

// Takes the page off its source and table before letting go of them, so that they stop calling it.
// Each part is checked first, so a second call, or one before the view has loaded, does nothing;
// the label, the cell provider and the resender stay.
void PendingSearchesViewController::setDown() {
    if (source_) source_->setDelegate({});
    source_.reset();
    if (tableView_) {
        tableView_->removeFromSuperview();
        tableView_->setDelegate({});
        tableView_->setDataSource({});
        tableView_.reset();
    }
}

// Unless forced, returns at once when the current source needs no reload, and then completion is
// not called. Otherwise the old source is dropped and the table reloaded empty before the new load
// starts, so in between neither rows nor the empty text show.
void PendingSearchesViewController::privateReloadTableViewShouldForce(bool force, std::function<void()> completion) {
    if (!force && source_ && !source_->shouldReload()) return;
    // Detached before it is dropped, so a late change in the old source cannot reload a table that
    // no longer shows it.
    if (source_) source_->setDelegate({});
    source_.reset();
    if (tableView_) tableView_->reloadData();
    auto source = VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(VQUPUSAsyncCoreDataDataSourceTypePendingSearches, -1);
    std::weak_ptr<PendingSearchesViewController> weak =
        std::static_pointer_cast<PendingSearchesViewController>(shared_from_this());
    // The callback holds the new source, which is not yet stored in the page, but the page only
    // weakly: if the page is gone when the load ends, the result is dropped and completion does
    // not run.
    source->reloadDataSourceWithCallbackBlock([weak, source, completion](bool, const auto&) {
        auto page = weak.lock();
        if (!page) return;
        // Stored before the table reloads, because the table's callbacks read source_. The
        // delegate is set after that, so the page hears of changes only from a source it already
        // shows.
        page->source_ = source;
        if (page->tableView_) page->tableView_->reloadData();
        source->setDelegate(std::static_pointer_cast<VQUAsyncTableViewDataSourceDelegateProtocol>(page));
        if (completion) completion();
    });
}

long PendingSearchesViewController::numberOfSectionsInTableView(platform::TableView&) {
    // The table asks for its sections at each reload, which makes this the place to update the
    // empty text. With no source it is hidden; with a loaded source a count of 3 hides it and a
    // count of 0 shows it.
    if (emptyLabel_) emptyLabel_->setHidden(!source_ || source_->numberOfPendingSearches() > 0);
    return source_ ? source_->numberOfSections() : 0;
}

long PendingSearchesViewController::numberOfRowsInSection(platform::TableView&, long section) {
    // A section at or past the source's count gets no rows and never reaches the source.
    if (!source_ || section >= source_->numberOfSections()) return 0;
    return source_->numberOfRowsInSection(section);
}

platform::TableViewCellPtr PendingSearchesViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                                const platform::IndexPath& indexPath) {
    // heightForRowAtIndexPath looks the object up in the same way, so cell and height are for the
    // same record; with no source both hand the provider null.
    auto object = source_ ? asyncDataObjectPointer(source_->dataObjectForRowAtIndexPath(indexPath)) : nullptr;
    return cellProvider_->configuredCellForObject(object, true);
}

std::optional<double> PendingSearchesViewController::heightForRowAtIndexPath(platform::TableView&,
                                                                             const platform::IndexPath& indexPath) {
    auto object = source_ ? asyncDataObjectPointer(source_->dataObjectForRowAtIndexPath(indexPath)) : nullptr;
    return cellProvider_->cellHeightForObject(object);
}

platform::ViewPtr PendingSearchesViewController::viewForHeaderInSection(platform::TableView& table, long section) {
    auto header =
        VQUTableSectionHeaderView::create({0, 0, table.bounds().size.width, VQUTableSectionHeaderView::preferredHeight()});
    header->setBackgroundColor(platform::Color::colorWithWhite(0.12, 1.0));
    // A section without a title gets an empty one; with no source or no sections the header is
    // returned untitled.
    if (source_ && source_->numberOfSections() > 0) header->setTitle(source_->titleForHeaderInSection(section).value_or(""));
    return header;
}

std::optional<double> PendingSearchesViewController::heightForHeaderInSection(platform::TableView&, long) {
    return VQUTableSectionHeaderView::preferredHeight();
}

void PendingSearchesViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) {
    // Logged before any check, so a tap on a record that is not sent again counts too.
    logPendingScreenEvent("tap", source_ ? source_->numberOfPendingSearches() : 0);
    if (!source_) return;
    auto object = source_->dataObjectForRowAtIndexPath(indexPath);
    // Null when the row holds something other than a query, and the query pointer may itself be
    // null, hence both tests below. A numResults of -1 marks a search without a stored result; its
    // row stays selected until the resender's callback clears it.
    auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object);
    // A record with a stored result does nothing and stays selected.
    if (query && *query && (*query)->numResults() == -1) resender_->resend(*query, (*query)->syncID());
}

void PendingSearchesViewController::commitEditingStyleForRowAtIndexPath(platform::TableView&, int style,
                                                                        const platform::IndexPath& indexPath) {
    if (style != kEditingStyleDelete || !source_) return;
    // No row is taken out of the table here; the list changes at the next table reload, such as
    // the one in asyncTableViewDataSourceDidChangeContent.
    source_->deleteItemAtIndexPath(indexPath);
    logInternalRowItemTapWithType("historyDeletePendingItem", std::nullopt, std::string("{\"numberOfResults\":0}"));
}

void PendingSearchesViewController::asyncTableViewDataSourceDidChangeContent(VQUPUSAsyncCoreDataDataSource&) {
    // Reloading the whole table, not single rows, also recounts the sections and so brings up the
    // empty text once the last search is gone.
    if (tableView_) tableView_->reloadData();
}

std::shared_ptr<platform::ViewController>
PendingSearchesViewController::viewControllerForCellProvider(VQUTableViewCellProvider&) {
    return shared_from_this();
}

void PendingSearchesViewController::clearSelectionAnimated(bool animated) {
    if (!tableView_) return;
    if (auto selected = tableView_->indexPathForSelectedRow()) {
        tableView_->deselectRowAtIndexPath(*selected, animated);
        // The cell keeps a selected state of its own, reset here besides the table's; a row with
        // no cell at the moment is skipped.
        if (auto cell = tableView_->cellForRowAtIndexPath(*selected)) cell->setSelected(false, animated);
    }
}
