#pragma once

#include "Classes/pages/VQUFeaturedImageTableCell.h"

#include <memory>

class PeravoQuery;
class SearchTimeView;
class VQDQueryPlayerPlayPauseButton;

// The row of a search kept as its recording (unsent, or saved without a result): a button that
// plays the recording, what became of the search, and how long ago it was made. Main thread.
class VQUQueryPendingTableCell : public VQUFeaturedImageTableCell {
public:
    static constexpr const char* kClassName = "VQUQueryPendingTableCell";
    static constexpr double kRowHeight = 60;

    explicit VQUQueryPendingTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUQueryPendingTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUQueryPendingTableCell>(std::move(host));
    }
    // Makes this kind the row of recorded searches.
    static void registerRowKind();

    double preferredHeight() const override { return kRowHeight; }
    std::shared_ptr<ScalableImage> defaultImage() const override { return nullptr; }

    // The same search again changes nothing.
    void setQuery(const std::shared_ptr<PeravoQuery>& query) override;
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    const std::shared_ptr<VQDQueryPlayerPlayPauseButton>& playButton() const { return playButton_; }
    const std::shared_ptr<platform::Label>& titleText() const { return titleText_; }
    const std::shared_ptr<SearchTimeView>& timeText() const { return timeText_; }
    void doSubviewLayout() override;

protected:
    void setup() override;
    void setupSubviews() override;

private:
    std::shared_ptr<PeravoQuery> query_;
    std::shared_ptr<VQDQueryPlayerPlayPauseButton> playButton_;
    std::shared_ptr<platform::Label> titleText_;
    std::shared_ptr<SearchTimeView> timeText_;
};
