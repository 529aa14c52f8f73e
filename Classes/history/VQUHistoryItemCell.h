#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class PeravoQuery;
class PeravoBookmark;
class SearchTimeView;

// A row of the history lists: a search (its first result or its pending kind, and when it was
// made) or a favourite (its description). Main thread.
class VQUHistoryItemCell : public platform::TableViewCell {
public:
    static constexpr const char* kSearchReuseIdentifier = "VQUHistoryItemCell.search";
    static constexpr const char* kPendingReuseIdentifier = "VQUHistoryItemCell.pending";
    static constexpr const char* kBookmarkReuseIdentifier = "VQUHistoryItemCell.bookmark";

    explicit VQUHistoryItemCell(std::string reuseIdentifier);
    std::string className() const override { return "VQUHistoryItemCell"; }

    void setQuery(const std::shared_ptr<PeravoQuery>& query);
    void setBookmark(const std::shared_ptr<PeravoBookmark>& bookmark);
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    const std::shared_ptr<PeravoBookmark>& bookmark() const { return bookmark_; }
    const std::shared_ptr<SearchTimeView>& timeView() const { return timeView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<PeravoQuery> query_;
    std::shared_ptr<PeravoBookmark> bookmark_;
    std::shared_ptr<SearchTimeView> timeView_;
};
