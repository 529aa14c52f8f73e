#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include <string>

// The row of a social-network post: the poster's picture, up to four lines of the text aligned to
// the top, the poster's name and the time since posting along the bottom. Its height depends on
// the text (cellHeightForCellWidth). A tap opens the post's web page. Main thread.
class VQUSocialTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUSocialTableCell";
    static constexpr long kMaxTextRows = 4;
    static constexpr double kTextWidthInset = 37;

    explicit VQUSocialTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUSocialTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUSocialTableCell>(std::move(host));
    }
    static void registerRowKind();

    // The row height for the text at the row width; 0 without text or for a negative width.
    static double cellHeightForCellWidth(double width, const std::optional<std::string>& text);
    static double cellHeightForUnbrokenTextRows(long rows) {
        return oneLineHeight() * double(clippedUnbrokenTextRows(rows)) + 24;
    }
    static long clippedUnbrokenTextRows(long rows) { return rows == 0 ? 1 : std::min(rows, kMaxTextRows); }
    static double oneLineHeight();
    static std::string heightCacheKeyForText(const std::string& text, double containerWidth);
    // Empties the measured heights (also on memory warnings).
    static void clearHeightCache();

    unsigned imageWidth() const override { return 0; }
    std::shared_ptr<ScalableImage> defaultImage() const override;
    std::optional<std::string> imageRequestURLString() const override;

    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void topAlignTextLabel(platform::Label& label, const platform::Rect& rect);
    void invalidateCellHeight() { cachedHeight_.reset(); }

    const std::shared_ptr<platform::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::Label>& textView() const { return textView_; }

    void setHighlighted(bool value, bool animated) override;
    void doSubviewLayout() override;

protected:
    void setup() override;
    void setupSubviews() override;

private:
    std::shared_ptr<platform::Label> nameLabel_;
    std::shared_ptr<platform::Label> timeLabel_;
    std::shared_ptr<platform::Label> textView_;
    std::optional<double> cachedHeight_;
};
