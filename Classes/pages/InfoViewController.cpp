/*
 * Runs a page around a single table that is built the first time something asks for it. The
 * selected row and scroll offset live in two fields, filled from the table or from an archive; the
 * offset is applied when the table is built, the selection by a call deferred to the main run
 * loop. The footer is cached too and reads the location only while being built, so a new location
 * means dropping it and installing another. Deferred calls and the notification handler hold a
 * bare pointer to the page, which is why the destructor cancels both.
 */
#include "Classes/pages/InfoViewController.h"

#include "Classes/Model/CLLocation+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFSubclassResponsibility.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/MapAnnotationView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

constexpr const char* kInfoSelectedRowKey = "selectedRow";
constexpr const char* kInfoContentOffsetYKey = "contentOffsetY";

} // namespace

// The table is shared through groupedFlatTable() and can outlive the page, so its delegate and
// data source are cleared here. Cancelling the queued calls comes first, as each would otherwise
// run a member on a destroyed page.
InfoViewController::~InfoViewController() {
    RunLoop::main().cancelPerforms(this);
    locationObserver_.reset();
    if (groupedFlatTable_) {
        groupedFlatTable_->setDelegate({});
        groupedFlatTable_->setDataSource({});
    }
}

// The second argument tags the call with the page, the same key the destructor passes to
// cancelPerforms.
void InfoViewController::performSoon(void (InfoViewController::*member)()) {
    RunLoop::main().perform([this, member] { (this->*member)(); }, this);
}

// Without a table the stored values stay as they are, so a page restored but not yet shown encodes
// the state it was given rather than an empty one.
void InfoViewController::rememberTableState() {
    if (!groupedFlatTable_) return;
    oldSelectedRow_ = groupedFlatTable_->indexPathForSelectedRow();
    oldOffset_ = groupedFlatTable_->contentOffset();
}

void InfoViewController::encodeWithCoder(KeyedArchiver& coder) {
    rememberTableState();
    // With no selected row the key is left out, which decoding reads as no selection.
    if (oldSelectedRow_)
        coder.encodeValue(Value(Array{Value(std::int64_t(oldSelectedRow_->section)), Value(std::int64_t(oldSelectedRow_->row))}),
                          kInfoSelectedRowKey);
    coder.encodeFloat(float(oldOffset_.y), kInfoContentOffsetYKey);
}

void InfoViewController::initWithCoder(KeyedUnarchiver& coder) {
    const Value selected = coder.decodeValue(kInfoSelectedRowKey);
    // Reset before the check, so a missing or malformed value ends as no selection. Only an array
    // of two integers counts: [2, 5] becomes section 2, row 5.
    oldSelectedRow_.reset();
    if (selected.isArray() && selected.count() == 2 && selected[0].isInteger() && selected[1].isInteger())
        oldSelectedRow_ = IndexPath{long(selected[0].integerValue()), long(selected[1].integerValue())};
    oldOffset_ = {0, coder.decodeDouble(kInfoContentOffsetYKey)};
    // Deferred, because setSelection builds the table when there is none, and that needs a page
    // already owned by a shared pointer.
    performSoon(&InfoViewController::reinstateOldSelection);
}

void InfoViewController::didReceiveMemoryWarning() { rememberTableState(); }

void InfoViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    contentView()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    auto table = groupedFlatTable();
    // The table may have been built before there was a content view, with an empty frame, so the
    // frame is set again here.
    table->setFrame(contentView()->bounds());
    contentView()->addSubview(table);
    if (oldSelectedRow_) performSoon(&InfoViewController::reinstateOldSelection);
}

// The selection is cleared with animation on a later run loop pass, not inside this call. The
// inset is worked out on every appearance, since the bar may have been shown or hidden in between.
void InfoViewController::viewWillAppear(bool animated) {
    performSoon(&InfoViewController::clearSelection);
    VQViewController::viewWillAppear(animated);
    insetTableBelowNavigationBar();
}

// The table runs under a shown navigation bar and starts below it, as automatic scroll-view
// insets place it; the scroll position keeps its place in the rows.
void InfoViewController::insetTableBelowNavigationBar() {
    auto navigation = navigationController();
    const bool underBar = navigation && !navigation->isNavigationBarHidden();
    const double top = underBar ? Screen::statusBarHeight() + NavigationBar::kHeight : 0;
    auto table = groupedFlatTable();
    EdgeInsets inset = table->contentInset();
    // Returning on an unchanged inset keeps repeated appearances from moving the rows. If the two
    // heights came to 64, the first pass would change the inset from 0 to 64 and an offset of 100
    // to 36; hiding the bar later gives a shift of -64 and brings 36 back to 100.
    if (inset.top == top) return;
    const double shift = top - inset.top;
    inset.top = top;
    table->setContentInset(inset);
    table->setContentOffset({table->contentOffset().x, table->contentOffset().y - shift}, false);
}

// Only the size is used: the table sits at the origin of the content view, wherever the given
// frame lies.
void InfoViewController::updateInnerContentWithFrame(const Rect& frame) {
    groupedFlatTable()->setFrame({0, 0, frame.width(), frame.height()});
}

const std::shared_ptr<GroupedFlatTable>& InfoViewController::groupedFlatTable() {
    if (groupedFlatTable_) return groupedFlatTable_;
    auto table = std::make_shared<GroupedFlatTable>(contentView() ? contentView()->bounds() : Rect{});
    table->setIndicatorStyle(2);
    table->setRowHeight(48);
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    table->setBackgroundColor(Color::clearColor());
    table->setSectionFooterHeight(8);
    table->setSectionHeaderHeight(8);
    table->setContentOffset(oldOffset_, false);
    // Stored before setupFooterView, which does nothing while the field is empty.
    groupedFlatTable_ = table;
    setupFooterView();
    // Both pointers share ownership with the page while pointing at one of its base classes.
    // shared_from_this needs a shared pointer to the page to exist, so this method must not be
    // called from a constructor.
    auto self = std::static_pointer_cast<InfoViewController>(shared_from_this());
    table->setDelegate(std::shared_ptr<TableViewDelegate>(self, static_cast<TableViewDelegate*>(this)));
    table->setDataSource(std::shared_ptr<TableViewDataSource>(self, static_cast<TableViewDataSource*>(this)));
    return groupedFlatTable_;
}

// The location and name are read only on the first build; later calls return the same footer until
// resetFooterView. An invalid location gives a footer without map setup.
std::shared_ptr<DefaultFooterView> InfoViewController::footerView() {
    if (footerView_) return footerView_;
    if (!contentView()) return nullptr;
    auto footer = std::make_shared<DefaultFooterView>(Rect{0, 0, contentView()->bounds().width(), 40});
    footer->setAutoresizingMask(AutoresizingFlexibleWidth);
    if (isValidLocation(location_)) {
        footer->setMapLocation(location_, locationString_);
        auto self = std::static_pointer_cast<InfoViewController>(shared_from_this());
        if (auto map = footer->mapView())
            map->setDelegate(std::shared_ptr<MapViewDelegate>(self, static_cast<MapViewDelegate*>(this)));
    }
    footerView_ = footer;
    return footerView_;
}

void InfoViewController::setupFooterView() {
    if (isViewLoaded() && groupedFlatTable_) groupedFlatTable_->setTableFooterView(footerView());
}

// Before the view is loaded the values are only stored. Afterwards the cached footer has to be
// dropped first, or setupFooterView would install the old one again. setLocation and
// setLocationString store their value without touching a footer already built.
void InfoViewController::setMapLocation(LocationCoordinate2D location, const std::optional<std::string>& name) {
    location_ = location;
    locationString_ = name;
    if (!isViewLoaded()) return;
    resetFooterView();
    setupFooterView();
}

std::shared_ptr<MapAnnotationView> InfoViewController::viewForAnnotation(MapView&,
                                                                         const std::shared_ptr<MapAnnotation>& annotation) {
    auto view = std::make_shared<MapAnnotationView>(annotation, std::nullopt);
    view->setImage(Image::imageNamed("vq-map-pin"));
    return view;
}

// Uses the field, not the accessor, so clearing never builds a table; setSelection below does
// build one.
void InfoViewController::clearSelectionAnimated(bool animated) {
    if (!groupedFlatTable_) return;
    if (auto selected = groupedFlatTable_->indexPathForSelectedRow())
        groupedFlatTable_->deselectRowAtIndexPath(*selected, animated);
}

void InfoViewController::setSelection(const std::optional<IndexPath>& indexPath) {
    if (!indexPath) return;
    groupedFlatTable()->selectRowAtIndexPath(*indexPath, false, TableViewScrollPosition::None);
}

// Goes through the virtual setSelection, so a subclass that overrides it also decides how a
// restored row is selected. With no stored row nothing happens.
void InfoViewController::reinstateOldSelection() { setSelection(oldSelectedRow_); }

// A second call replaces the observer held, so the page keeps one at most. The object is cast
// unchecked: whoever posts this notification must pass a PeravoQuery or null, and overrides of the
// handler must accept null.
void InfoViewController::listenForLocationNotification() {
    auto& center = NotificationCenter::defaultCenter();
    locationObserver_ = std::make_unique<ScopedObserver>(
        center, center.addObserver(kPeravoQueryLocationLookupDidFinishNotification, nullptr, [this](const Notification& n) {
            // Once: stop listening before the page reacts (a handler may remove itself).
            locationObserver_.reset();
            handleLocationNotificationWithQuery(static_cast<const PeravoQuery*>(n.object));
        }));
}

std::optional<IndexPath> InfoViewController::indexOfCell(const TableViewCell& cell) {
    return groupedFlatTable()->gftIndexPathForCell(cell);
}

long InfoViewController::numberOfRowsInSection(TableView&, long) { raiseSubclassResponsibility(*this, __func__); }

TableViewCellPtr InfoViewController::cellForRowAtIndexPath(TableView&, const IndexPath&) {
    raiseSubclassResponsibility(*this, __func__);
}

// The suggestion index is ignored. An empty term, an unset hook, a null page or a missing
// navigation controller each end the call with nothing opened. The hook gets the term twice,
// URL-encoded and plain.
void InfoViewController::performTextSearch(const std::string& text, long) {
    const std::string term = VQULegacyTextSearchViewController::searchableTerm(text);
    const auto& hooks = VQULegacyTextSearchViewController::hooks();
    if (term.empty() || !hooks.resultsPage) return;
    auto page = hooks.resultsPage(urlFullEncode(term), term);
    auto navigation = navigationController();
    if (page && navigation) navigation->pushViewController(page, true);
}
