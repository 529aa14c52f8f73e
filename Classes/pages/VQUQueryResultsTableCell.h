#pragma once

#include "Classes/pages/VQUFeaturedImageTableCell.h"

#include <memory>
#include <string>

class PeravoQuery;
class SearchTimeView;

// The row of a typed search, or of a search with no or several results: the search kind's icon,
// the search term or top result, the kind's text and the time of day. Main thread.
class VQUQueryResultsTableCell : public VQUFeaturedImageTableCell {
public:
    static constexpr const char* kClassName = "VQUQueryResultsTableCell";

    explicit VQUQueryResultsTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUQueryResultsTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUQueryResultsTableCell>(std::move(host));
    }
    // Makes this kind the row of searches shown as a whole.
    static void registerRowKind();

    std::shared_ptr<ScalableImage> defaultImage() const override;
    // A typed search's term, else its first top result; empty when there is none.
    static std::string topResultTextForQuery(PeravoQuery& query);
    double labelMaxWidth() const;
    double heightForLabel(const platform::Label& label) const;

    // The same search again changes nothing.
    void setQuery(const std::shared_ptr<PeravoQuery>& query) override;
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    const std::shared_ptr<platform::Label>& searchTermLabel() const { return searchTermLabel_; }
    const std::shared_ptr<platform::Label>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<SearchTimeView>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ImageView>& searchTypeImage() const { return searchTypeImage_; }
    void doSubviewLayout() override;

protected:
    void setupSubviews() override;

private:
    std::shared_ptr<PeravoQuery> query_;
    std::shared_ptr<platform::Label> searchTermLabel_;
    std::shared_ptr<platform::Label> typeLabel_;
    std::shared_ptr<SearchTimeView> timeLabel_;
    std::shared_ptr<platform::ImageView> searchTypeImage_;
    std::string timeText_;
};
