/*
 * Draws one history row as a title with an optional time line beneath it. Setting a search or a
 * bookmark clears the other, fills the title, shows or hides the time, and asks for a new layout,
 * because the title's height depends on whether the time is hidden.
 */
#include "Classes/history/VQUHistoryItemCell.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/history/PeravoBookmark.h"
#include "Classes/ui/SearchTimeView.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

// A negative result count marks a search still pending, which is titled by its type. With no
// results, the first of the top results serves if there is one; a track reads "title - artist",
// and a missing part leaves its side of the dash blank.
std::string historyRowTitle(const PeravoQuery& query) {
    if (query.numResults() < 0) return query.pendingSearchTypeName();
    const auto& results = query.results();
    if (!results || results->count() == 0)
        return query.topResults() && !query.topResults()->empty() ? query.topResults()->front() : "";
    auto first = results->objectAtIndex(0);
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(first))
        return track->title().value_or("") + " - " + track->artistName().value_or("");
    return first ? first->HTMLEncodedLocalizedStringRepresentation().value_or("") : "";
}

} // namespace

VQUHistoryItemCell::VQUHistoryItemCell(std::string reuseIdentifier)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    textLabel()->setTextColor(platform::Color::whiteColor());
    textLabel()->setFont(platform::Font::systemFontOfSize(15));
    timeView_ = std::make_shared<SearchTimeView>(platform::Rect{}, true);
    contentView()->addSubview(timeView_);
}

void VQUHistoryItemCell::setQuery(const std::shared_ptr<PeravoQuery>& query) {
    query_ = query;
    bookmark_.reset();
    textLabel()->setText(query ? historyRowTitle(*query) : std::string());
    timeView_->setHidden(!query);
    // The day is the section's; the row shows the time alone.
    if (query) timeView_->setText(vqf_shortTimeFormatterWithLocale()->stringFromDate(query->when()));
    setNeedsLayout();
}

// Dropping the search matters in a reused cell, which would otherwise still report the search it
// showed before.
void VQUHistoryItemCell::setBookmark(const std::shared_ptr<PeravoBookmark>& bookmark) {
    bookmark_ = bookmark;
    query_.reset();
    const auto& item = bookmark ? bookmark->blobItem() : nullptr;
    textLabel()->setText(item ? item->HTMLEncodedLocalizedStringRepresentation().value_or("") : std::string());
    timeView_->setHidden(true);
    setNeedsLayout();
}

void VQUHistoryItemCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const platform::Rect bounds = contentView()->bounds();
    // In a row 60 high with a time, the title spans 0 to 38 and the time 34 to 52; without a time
    // the title takes all 60.
    const double titleHeight = timeView_->isHidden() ? bounds.size.height : bounds.size.height - 22;
    textLabel()->setFrame({{15, 0}, {bounds.size.width - 30, titleHeight}});
    timeView_->setFrame({{15, bounds.size.height - 26}, {bounds.size.width - 30, 18}});
}
