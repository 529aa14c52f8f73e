#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

class PeravoQuery;

// The row of one stored search: it wraps the row of the search's single result, a pending row
// or a results row, and passes layout, highlight, selection and editing on to it. Main thread.
class PRVQueryTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "PRVQueryTableCell";
    static constexpr const char* kPendingClassName = "VQUQueryPendingTableCell";
    static constexpr const char* kResultsClassName = "VQUQueryResultsTableCell";

    PRVQueryTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier);
    ~PRVQueryTableCell() override;
    std::string className() const override { return kClassName; }
    static std::shared_ptr<PRVQueryTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host,
                                                                   std::string reuseIdentifier) {
        return create<PRVQueryTableCell>(std::move(host), std::move(reuseIdentifier));
    }
    // The identifier the row for this search needs; none when nothing can show it.
    static std::optional<std::string> queryCellReuseIdForPeravoQuery(PeravoQuery& query);

    double preferredHeight() const override;
    std::shared_ptr<ScalableImage> defaultImage() const override { return nullptr; }

    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    void setQuery(const std::shared_ptr<PeravoQuery>& query) override { setQuery(query, true); }
    void setQuery(const std::shared_ptr<PeravoQuery>& query, bool visible);
    const std::shared_ptr<VQUPeravoTableCell>& cell() const { return cell_; }
    void itmsLookupFinished() { setQuery(query_); }
    // The track ID when the search's results are exactly one track.
    std::optional<std::string> representedTrackID();
    void representedTrackDidUpdate();

    void doSubviewLayout() override;
    void setHighlighted(bool value, bool animated) override;
    void setSelected(bool value, bool animated) override;
    void setEditing(bool editing, bool animated) override;

private:
    void setCell(std::shared_ptr<VQUPeravoTableCell> cell);
    void wrapRowOfClass(const std::string& className);

    std::shared_ptr<PeravoQuery> query_;
    std::shared_ptr<VQUPeravoTableCell> cell_;
};
