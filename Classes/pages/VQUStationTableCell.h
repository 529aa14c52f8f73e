/*
 * Declares a row that keeps no station of its own: station() casts the base's item on each call,
 * and the only state added here is the set of labels that setItem fills and doSubviewLayout
 * places.
 */
#pragma once

#include "Classes/pages/VQUFeaturedImageTableCell.h"
#include "Classes/pages/VQUWebsiteTableCell.h"

#include <memory>

class PeravoWebSite;

// The row of a station: its picture, the title and, when the station has one, a subtitle. A tap
// opens the station's site. Main thread.
class VQUStationTableCell : public VQUFeaturedImageTableCell {
public:
    static constexpr const char* kClassName = "VQUStationTableCell";
    static constexpr double kImageInset = 9;
    static constexpr double kImageSide = 65;

    explicit VQUStationTableCell(std::weak_ptr<PeravoItemListHost> host)
        : VQUFeaturedImageTableCell(std::move(host), kClassName, platform::TableViewCellStyle::Subtitle) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUStationTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUStationTableCell>(std::move(host));
    }
    // Registers this class with the same height call as VQUTrackStationTableCell uses.
    static void registerRowKind() { registerRowKindOf<VQUStationTableCell>(featuredRowHeight()); }

    std::shared_ptr<PeravoWebSite> station() const;
    // Empty when the item is not a station.
    std::optional<std::string> imageRequestURLString() const override;
    const VQUWebsiteTableCell::SiteLabels& siteLabels() const { return labels_; }

    // The same object again changes nothing, even if its fields have changed since.
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void doSubviewLayout() override;

protected:
    void setup() override;

private:
    // Shared label helper of the website row; the cell passes it the content view and the station
    // on each new item.
    VQUWebsiteTableCell::SiteLabels labels_;
};
