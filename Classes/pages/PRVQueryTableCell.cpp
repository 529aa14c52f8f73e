/*
 * Shows a search by borrowing another row: setQuery picks the class to wrap from the result count
 * and the single result, and setCell puts that row's content view inside this one's. The wrapped
 * row itself never enters the view tree, so layout, highlight, selection and editing have to be
 * handed to it explicitly. The wrapped row is kept when the next search needs the same class.
 */
#include "Classes/pages/PRVQueryTableCell.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/pages/VQUTrackTableCell.h"

#include "platform/system/Device.h"

using namespace platform;

namespace {

constexpr unsigned long kPRVTextQueryType = 5;

// The single result a one-result search shows in its own row, none otherwise.
std::shared_ptr<PeravoItem> prvSingleResult(PeravoQuery& query) {
    // A query of type kPRVTextQueryType gets no single result even when its count is 1. The count
    // is the query's own figure, so the list is checked again and may be missing or empty.
    if (query.numResults() != 1 || query.format3QueryType() == kPRVTextQueryType) return nullptr;
    auto results = query.readResults();
    return results && results->count() > 0 ? results->objectAtIndex(0) : nullptr;
}

} // namespace

PRVQueryTableCell::PRVQueryTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUPeravoTableCell(std::move(host), std::move(reuseIdentifier)) {}

PRVQueryTableCell::~PRVQueryTableCell() {
    if (cell_) cell_->contentView()->removeFromSuperview();
}

double PRVQueryTableCell::preferredHeight() const { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad ? 90 : 83; }

// Must choose as setQuery does, or a reused row would have to swap its wrapped row. A count of -1
// gives the pending name, 0 or 12 the results name, and 1 gives "VQUQuery-" plus the identifier
// for the item's type, or none if the type has no identifier.
std::optional<std::string> PRVQueryTableCell::queryCellReuseIdForPeravoQuery(PeravoQuery& query) {
    if (query.numResults() == -1) return std::string(kPendingClassName);
    if (query.numResults() != 1 || query.format3QueryType() == kPRVTextQueryType) return std::string(kResultsClassName);
    // A one-result search whose list is gone shows the results row (see setQuery).
    auto result = prvSingleResult(query);
    if (!result) return std::string(kResultsClassName);
    auto identifier = reuseIdentifierForType(result->itemType());
    if (!identifier) return std::nullopt;
    return "VQUQuery-" + *identifier;
}

void PRVQueryTableCell::setQuery(const std::shared_ptr<PeravoQuery>& query, bool visible) {
    sequenceChecker_.checkCalledOnValidSequence();
    if (query == query_) return;
    setVisible(visible);
    // Stored before any row is wrapped, because wrapRowOfClass passes query_ on, not the argument.
    query_ = query;
    requestImage();
    setNeedsSubviewLayout();
    if (!query) return;
    if (query->numResults() == -1) return wrapRowOfClass(kPendingClassName);
    if (auto result = prvSingleResult(*query)) {
        const std::string wanted = cellClassForItem(*result).value_or(VQUPeravoTableCell::kClassName);
        // Either name may match, as a row can carry the wanted name as its class or as its reuse
        // identifier; only when both differ is a new row made.
        if (!cell_ || (cell_->className() != wanted && cell_->reuseIdentifier() != wanted))
            setCell(makeCellOfClass(wanted, itemListHost()));
        // A track row shows the search's time under its lines.
        if (auto track = std::dynamic_pointer_cast<VQUTrackTableCell>(cell_))
            track->setSearchTimeDate(query->when());
        else
            cell_->setSearchTime(query->when());
        cell_->setItem(result, visible);
        return;
    }
    // A one-result search with no list to read would keep the last search's row: show it as results.
    wrapRowOfClass(kResultsClassName);
}

void PRVQueryTableCell::wrapRowOfClass(const std::string& className) {
    if (!cell_ || (cell_->className() != className && cell_->reuseIdentifier() != className))
        setCell(makeCellOfClass(className, itemListHost()));
    cell_->setQuery(query_);
}

// The old content view is taken out before its row is released, since cell() shares the row and
// its view could otherwise stay on screen under the new one.
void PRVQueryTableCell::setCell(std::shared_ptr<VQUPeravoTableCell> cell) {
    if (cell_) cell_->contentView()->removeFromSuperview();
    cell_ = std::move(cell);
    if (!cell_) return;
    cell_->setIsPopularityEnabled(false);
    const Rect content = contentView()->bounds();
    cell_->setFrame({0, 0, content.width(), content.height()});
    const auto& wrapped = cell_->contentView();
    wrapped->setFrame({0, 0, content.width(), content.height()});
    wrapped->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    contentView()->addSubview(wrapped);
    setNeedsSubviewLayout();
}

// Reads the list rather than the stored count, and the single entry must be in a list of tracks; a
// track without an ID also gives none.
std::optional<std::string> PRVQueryTableCell::representedTrackID() {
    if (!query_) return std::nullopt;
    auto results = query_->readResults();
    if (!results || results->count() != 1 || results->contentType() != PeravoDataTypeTrack) return std::nullopt;
    auto track = results->objectAtIndex(0);
    return track ? track->itemId() : std::nullopt;
}

void PRVQueryTableCell::representedTrackDidUpdate() {
    if (!cell_ || !query_) return;
    auto results = query_->readResults();
    if (!results || results->count() == 0) return;
    auto track = results->objectAtIndex(0);
    // Given again, so the row refreshes even for the same object.
    cell_->setItem(nullptr, isVisible());
    cell_->setItem(track, isVisible());
}

// The frames are set first because the wrapped row lays out against them, and its layout is called
// directly.
void PRVQueryTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    if (!cell_) return;
    const Rect content = contentView()->bounds();
    cell_->setFrame({0, 0, content.width(), content.height()});
    cell_->contentView()->setFrame({0, 0, content.width(), content.height()});
    cell_->doSubviewLayout();
}

void PRVQueryTableCell::setHighlighted(bool value, bool animated) {
    VQUPeravoTableCell::setHighlighted(value, animated);
    if (cell_) cell_->setHighlighted(value, animated);
}

void PRVQueryTableCell::setSelected(bool value, bool animated) {
    VQUPeravoTableCell::setSelected(value, animated);
    if (cell_) cell_->setSelected(value, animated);
}

void PRVQueryTableCell::setEditing(bool editing, bool animated) {
    VQUPeravoTableCell::setEditing(editing, animated);
    if (cell_) cell_->setEditing(editing, animated);
}
