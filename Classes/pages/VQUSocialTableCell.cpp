/*
 * Measures, fills and lays out a table row for a social post: picture, text, author name and age.
 * Row heights come from static methods that need no cell and share one cache, which the layout
 * also uses to size the text. setItem sets the texts and invalidates the height, then
 * doSubviewLayout places the views. The number 24 ties these parts together: it is the part of the
 * row's height not given to the text, so measuring and layout must agree on it.
 */
#include "Classes/pages/VQUSocialTableCell.h"

#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSDate+VQD_Duration.h"

#include "platform/foundation/MemoryCache.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/MemoryWarning.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <cmath>
#include <cstdio>

using namespace platform;

namespace {

FontPtr socialTextFont() {
    static const FontPtr font = Font::systemFontOfSize(13);
    return font;
}

// Measured text heights by width and text; a bounded cache that memory warnings empty.
MemoryCache<std::string, float>& socialHeightCache() {
    // The lambda runs once, on first use, so the limit is set and the memory warning observer
    // added a single time. The cache is not destroyed, which keeps the observer's target usable up
    // to program exit.
    static auto* cache = [] {
        auto* made = new MemoryCache<std::string, float>("Social row heights");
        made->setCountLimit(500);
        NotificationCenter::defaultCenter().addObserver(
            UIApplicationDidReceiveMemoryWarningNotification, nullptr,
            [](const Notification&) { VQUSocialTableCell::clearHeightCache(); }, nullptr, made);
        return made;
    }();
    return *cache;
}

ColorPtr socialWhite(double white) { return Color::colorWithWhite(white, 1); }

} // namespace

VQUSocialTableCell::VQUSocialTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUPeravoTableCell(std::move(host), std::move(reuseIdentifier)) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
}

void VQUSocialTableCell::registerRowKind() {
    // No row height is passed here, as the height depends on the text.
    registerCellMaker(kClassName, [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
        return initWithItemListHost(host);
    });
}

double VQUSocialTableCell::oneLineHeight() {
    // Measured on the first call and kept, which holds as long as socialTextFont returns the same
    // font.
    static const double height = TextLayout::measure("W", socialTextFont()).size.height;
    return height;
}

std::string VQUSocialTableCell::heightCacheKeyForText(const std::string& text, double containerWidth) {
    char width[64];
    // Writes six decimals, so widths that differ by less may share a key. A width of 270 and the
    // text "Hi" give "270.000000|Hi"; the number contains no bar, so the first bar ends the width.
    std::snprintf(width, sizeof width, "%f", containerWidth);
    return std::string(width) + "|" + text;
}

void VQUSocialTableCell::clearHeightCache() { socialHeightCache().removeAllObjects(); }

double VQUSocialTableCell::cellHeightForCellWidth(double width, const std::optional<std::string>& text) {
    // No text, an empty text or a negative width gives a row height of 0, without the 24 points
    // added below.
    if (!text || text->empty() || width < 0) return 0;
    const double textWidth = width - kTextWidthInset;
    const std::string key = heightCacheKeyForText(*text, textWidth);
    auto& cache = socialHeightCache();
    std::optional<float> height = cache.objectForKey(key);
    if (!height) {
        // The limit is for the text alone, so the 24 points added on return are taken off first.
        // If the tallest row were 160, the limit would be 136: a text measured at 200 is cut to
        // 136 and the row is 160 again.
        const double limit = cellHeightForUnbrokenTextRows(kMaxTextRows) - 24;
        const double measured = TextLayout::measure(*text, socialTextFont(), textWidth).size.height;
        // What is cached is the capped text height, without the 24 points, so hits and new
        // measurements both go through the same return.
        height = float(std::min(measured, limit));
        cache.setObject(key, *height);
    }
    return double(*height) + 24;
}

std::shared_ptr<ScalableImage> VQUSocialTableCell::defaultImage() const {
    static const std::shared_ptr<ScalableImage> image =
        ScalableImage::initWithCGImage(Image::imageNamed("ios7_no_user_image_dark"));
    return image;
}

std::optional<std::string> VQUSocialTableCell::imageRequestURLString() const {
    // An item of another kind gives a null cast and so no image address.
    auto post = std::dynamic_pointer_cast<PeravoSocial>(item());
    return post ? post->imageURLString() : std::nullopt;
}

void VQUSocialTableCell::setup() {
    VQUPeravoTableCell::setup();
    setIsLabelSupportedAtSetup(false);
}

void VQUSocialTableCell::setupSubviews() {
    VQUPeravoTableCell::setupSubviews();
    nameLabel_ = std::make_shared<Label>();
    nameLabel_->setFont(Font::systemFontOfSize(10));
    nameLabel_->setTextColor(Color::colorWithRed(160.0 / 255, 192.0 / 255, 226.0 / 255, 1));
    nameLabel_->setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
    nameLabel_->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(nameLabel_);
    timeLabel_ = std::make_shared<Label>();
    timeLabel_->setFont(Font::italicSystemFontOfSize(10));
    timeLabel_->setTextAlignment(TextAlignment::Right);
    timeLabel_->setTextColor(socialWhite(0.7));
    timeLabel_->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(timeLabel_);
    textView_ = std::make_shared<Label>();
    textView_->setFont(socialTextFont());
    // Zero lifts the line limit; the frame set in topAlignTextLabel decides how many lines show.
    textView_->setNumberOfLines(0);
    textView_->setTextColor(socialWhite(0.9));
    textView_->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(textView_);
}

void VQUSocialTableCell::setHighlighted(bool value, bool animated) {
    VQUPeravoTableCell::setHighlighted(value, animated);
    // The normal colour repeats the one in setupSubviews; change both together, or the name's
    // colour shifts after the first highlight.
    nameLabel_->setTextColor(value ? Color::whiteColor() : Color::colorWithRed(160.0 / 255, 192.0 / 255, 226.0 / 255, 1));
}

void VQUSocialTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    // Returns early for the same object, so a post edited in place is not shown again by this
    // call.
    if (item == this->item()) return;
    VQUPeravoTableCell::setItem(item);
    auto post = std::dynamic_pointer_cast<PeravoSocial>(item);
    nameLabel_->setText(post ? post->title().value_or("") : "");
    // Stays empty when the item is not a post or has no date.
    const std::string elapsed =
        post && post->postedDate() ? relativeDurationUntilNowStringShortForm(*post->postedDate(), false) : "";
    // An empty age skips the format, which would otherwise leave its fixed words around nothing.
    timeLabel_->setText(
        elapsed.empty() ? elapsed : fillFormat(VQULocalizedString::generalDateEventElapsedTimeDurationStringKey(), {elapsed}));
    textView_->setText(post ? post->text().value_or("") : "");
    // The new text can need a different number of lines, so the height known for the old one no
    // longer applies.
    invalidateCellHeight();
    setNeedsSubviewLayout();
}

void VQUSocialTableCell::topAlignTextLabel(Label& label, const Rect& rect) {
    // Without width there is nothing to lay out, and the label gets an empty frame.
    if (rect.width() <= 0) {
        label.setFrame({});
        return;
    }
    const double line = oneLineHeight();
    const double full = cellHeightForCellWidth(rect.width(), label.text());
    // Rounds the text height down to whole lines so that no line is cut through, then caps it at
    // the room given. With a line of 16 and a full height of 74, 50 points of text hold 3 lines,
    // so the label is 48 high. An empty text gives a full height of 0, which max keeps from
    // turning negative.
    const double height = std::min(line * std::floor(std::max(0.0, full - 24) / line), rect.height());
    label.setFrame({rect.x(), rect.y(), rect.width(), height});
}

void VQUSocialTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double x = content.x(), w = content.width(), h = content.height();
    // Laid out first, since the picture takes its top from this label's frame.
    topAlignTextLabel(*textView_, {x + 45, 4, w - 50, h - 24});
    mainImageView()->setFrame({x + 8, textView_->frame().y(), 30, 30});
    // The generous size lets the label report its natural width, not one squeezed by the row.
    const Size name = nameLabel_->sizeThatFits({1000, 100});
    nameLabel_->setFrame({x + 45, h - 3 - name.height, name.width, name.height});
    const Size time = timeLabel_->sizeThatFits({1000, 100});
    // Must be set before the gap test below, which reads both frames. In a row 320 wide with x at
    // 0 and a time 40 wide, the time starts at 275. A name 230 wide also ends at 275, so it moves
    // up and gets 275 - 55 = 220 points, ending at 265.
    timeLabel_->setFrame({x + w - 5 - time.width, h - 3 - time.height, time.width, time.height});
    // A long name moves to the top line, ending 10 points before the time.
    if (timeLabel_->frame().x() - nameLabel_->frame().maxX() < 10)
        nameLabel_->setFrame({x + 45, 4, timeLabel_->frame().x() - x - 55, time.height});
}

void VQUSocialTableCell::handleCellWasPressed(VQUPeravoTableCell&) {
    auto post = std::dynamic_pointer_cast<PeravoSocial>(item());
    // Items that are not posts, and posts with a missing or empty web address, ignore the tap.
    if (!post || !post->webURL() || post->webURL()->empty()) return;
    // Server links open only through the link manager, which checks them.
    if (const auto& open = VQUInfoScreenHooks::current().openLink) open(*post->webURL(), post->title(), "social_post");
}
