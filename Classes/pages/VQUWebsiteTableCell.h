#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include <memory>

class PeravoWebSite;

// The row of a web site: its picture at its own size, the title and, when the site has one, a
// subtitle below it. A tap opens the site. Main thread.
class VQUWebsiteTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUWebsiteTableCell";
    static constexpr double kRowHeight = 83;

    // The title and subtitle of a site or station row, made when first needed.
    struct SiteLabels {
        std::shared_ptr<platform::Label> title;
        std::shared_ptr<platform::Label> subtitle;
        // Shows the site's texts; an empty subtitle clears the one a reused row showed.
        void show(platform::View& content, const PeravoWebSite* site);
        bool hasSubtitle() const { return subtitle && !subtitle->text().empty(); }
        // Title alone over the whole band; with a subtitle both are centred in it.
        void layOut(double x, double width, double top, double height);
    };

    explicit VQUWebsiteTableCell(std::weak_ptr<PeravoItemListHost> host)
        : VQUPeravoTableCell(std::move(host), kClassName, platform::TableViewCellStyle::Subtitle) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUWebsiteTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUWebsiteTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUWebsiteTableCell>(kRowHeight); }

    // Opens the site: the central controller first, else the system for a site that asks for the
    // outside browser, else the link manager; then the host's selection is cleared.
    static void openSite(const PeravoWebSite& site, PeravoItemListHost* host);

    std::shared_ptr<PeravoWebSite> site() const;
    double preferredHeight() const override { return kRowHeight; }
    // The picture at its own size.
    unsigned imageWidth() const override { return 0; }
    std::optional<std::string> imageRequestURLString() const override;
    const SiteLabels& siteLabels() const { return labels_; }

    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void doSubviewLayout() override;

protected:
    void setup() override;

private:
    SiteLabels labels_;
};
