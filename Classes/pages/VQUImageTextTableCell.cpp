/*
 * Draws a table row with a square picture on the left and a bold label beside it, on top of the
 * base cell. Both text setters end by asking for a new layout; the picture comes either from a URL
 * or ready-made.
 */
#include "Classes/pages/VQUImageTextTableCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

VQUImageTextTableCell::VQUImageTextTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUPeravoTableCell(std::move(host), std::move(reuseIdentifier)) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
    setSelectionStyle(TableViewCellSelectionStyle::Blue);
}

void VQUImageTextTableCell::setupSubviews() {
    VQUPeravoTableCell::setupSubviews();
    if (const auto& text = label()) {
        text->setFont(Font::boldSystemFontOfSize(16));
        text->setTextColor(Color::colorWithWhite(0.9, 1));
        text->setBackgroundColor(Color::clearColor());
        text->setAutoresizingMask(AutoresizingFlexibleWidth);
    }
    setIsDisclosureImageHidden(false);
}

void VQUImageTextTableCell::setText(const std::string& text, const std::optional<std::string>& imageUrl) {
    if (label()) label()->setText(text);
    // An unchanged URL starts no new request; going from a URL to none counts as a change and does
    // call requestImage().
    if (imageUrl != imageUrl_) {
        imageUrl_ = imageUrl;
        requestImage();
    }
    setNeedsSubviewLayout();
}

void VQUImageTextTableCell::setText(const std::string& text, std::shared_ptr<const Image> image) {
    if (label()) label()->setText(text);
    cancelImageRequests();
    setCellImage(std::move(image));
    setNeedsSubviewLayout();
}

void VQUImageTextTableCell::setCellImage(std::shared_ptr<const Image> image) {
    // Read before the move below, which leaves `image` null.
    const bool shown = image != nullptr;
    VQUPeravoTableCell::setCellImage(std::move(image));
    setBackgroundColor(shown ? nullptr : Color::colorWithWhite(0, 0.2));
}

void VQUImageTextTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double w = content.width(), h = content.height();
    // With w = 320 and h = 44 the label spans x 50 to 302, leaving 18 free on the right, and the
    // picture is 36 square, ending at x 40.
    if (label()) label()->setFrame({h + 6, label()->frame().y(), w - h - 24, h});
    mainImageView()->setFrame({4, 4, h - 8, h - 8});
}
