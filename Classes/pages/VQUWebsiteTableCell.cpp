/*
 * Shows a web site as a table row and opens it when the row is pressed. Setting an item fills
 * labels that are created on demand, a later layout pass places them beside the picture, and a
 * press hands the site's address to the hooks installed for the app. The label and opening code
 * take their site as an argument and do not depend on the cell's own item.
 */
#include "Classes/pages/VQUWebsiteTableCell.h"

#include "Classes/Model/PeravoWebSite.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/ui/VQViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <cmath>

using namespace platform;

namespace {

constexpr double kSiteTitleHeight = 18;
constexpr double kSiteSubtitleHeight = 14;
constexpr double kSiteSubtitleGap = 2;

} // namespace

// Labels are added to the content view only when created, so one SiteLabels must stay with one
// content view. A null site shows empty texts.
void VQUWebsiteTableCell::SiteLabels::show(View& content, const PeravoWebSite* site) {
    if (!title) {
        title = std::make_shared<Label>();
        title->setFont(Font::fontWithName("HelveticaNeue-Light", 16));
        title->setTextColor(grey(204));
        title->setBackgroundColor(Color::clearColor());
        content.addSubview(title);
    }
    title->setText(site ? site->title().value_or("") : "");
    const std::string text = site ? site->subtitle().value_or("") : "";
    // A subtitle label is made only for the first non-empty text. After that it stays and is set
    // to empty when need be, which hasSubtitle reads as no subtitle.
    if (!text.empty() && !subtitle) {
        subtitle = std::make_shared<Label>();
        subtitle->setFont(Font::systemFontOfSize(12));
        subtitle->setTextColor(grey(204));
        subtitle->setBackgroundColor(Color::clearColor());
        content.addSubview(subtitle);
    }
    if (subtitle) subtitle->setText(text);
}

void VQUWebsiteTableCell::SiteLabels::layOut(double x, double width, double top, double height) {
    if (!title) return;
    if (!hasSubtitle()) {
        title->setFrame({x, top, width, height});
        return;
    }
    // In a band of 83 from top 0, the texts take 18 + 2 + 14 = 34, and floor(49 * 0.5) puts the
    // title at 24 and the subtitle at 44. A band under 34 gives a negative offset, so the title
    // starts above top.
    const double y = top + std::floor((height - kSiteTitleHeight - kSiteSubtitleGap - kSiteSubtitleHeight) * 0.5);
    title->setFrame({x, y, width, kSiteTitleHeight});
    subtitle->setFrame({x, y + kSiteTitleHeight + kSiteSubtitleGap, width, kSiteSubtitleHeight});
}

void VQUWebsiteTableCell::setup() {
    VQUPeravoTableCell::setup();
    setIsLabelSupportedAtSetup(false);
}

// Null when there is no item or it is of another type; callers in this file check for that or pass
// the null on.
std::shared_ptr<PeravoWebSite> VQUWebsiteTableCell::site() const { return std::dynamic_pointer_cast<PeravoWebSite>(item()); }

std::optional<std::string> VQUWebsiteTableCell::imageRequestURLString() const {
    auto shown = site();
    return shown ? shown->siteImageUrl() : std::nullopt;
}

void VQUWebsiteTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    // Compares pointers, not contents: setting the same object again does not refresh its texts.
    if (item == this->item()) return;
    // Must come before the labels are filled, because site() reads the item stored by the base
    // class.
    VQUPeravoTableCell::setItem(item);
    labels_.show(*contentView(), site().get());
    setIsDisclosureImageHidden(true);
}

void VQUWebsiteTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double h = content.height();
    // Replaces whatever frame the base layout gave the picture. At a height of 83 it is a 67 by 67
    // square, 8 from the edges.
    mainImageView()->setFrame({8, 8, h - 16, h - 16});
    labels_.layOut(mainImageView()->frame().maxX() + 6, content.width() - 65, 0, h);
}

void VQUWebsiteTableCell::openSite(const PeravoWebSite& site, PeravoItemListHost* host) {
    const auto& hooks = VQUInfoScreenHooks::current();
    if (const auto& url = site.url(); url && !url->empty()) {
        // A true result ends the method here, so clearSelection below runs only when this hook is
        // absent or declines the address.
        if (hooks.handleUrlStr && hooks.handleUrlStr(*url)) return;
        if (site.useExternalBrowser()) {
            // Without this hook nothing opens; an external-browser site does not fall back to
            // openLink.
            if (hooks.openURLWithSystem) hooks.openURLWithSystem(*url);
        } else if (hooks.openLink) {
            auto* screen = host ? host->controller() : nullptr;
            hooks.openLink(*url, site.title(), screen ? screen->pageName().value_or("") : "");
        }
    }
    if (host) host->clearSelection();
}

void VQUWebsiteTableCell::handleCellWasPressed(VQUPeravoTableCell&) {
    if (auto shown = site()) openSite(*shown, itemListHost().get());
}
