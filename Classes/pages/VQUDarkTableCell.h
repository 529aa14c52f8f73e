#pragma once

#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "Classes/ui/ScalableImage.h"
#include "Classes/ui/VQUBusyStateView.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

// The base of the older tables' rows: dark, a square image on the left loaded through the image
// cache, an optional disclosure arrow, and frames laid out only when the size changes. Made with
// create<T>(), which runs setup and setupSubviews once the row is shared. Main thread.
class VQUDarkTableCell : public platform::TableViewCell, public VQDImageCacheRequestDelegate {
public:
    static constexpr const char* kClassName = "VQUDarkTableCell";
    static constexpr const char* kShowMoreCellIdentifier = "ShowMoreCellIdentifier";
    static constexpr const char* kLoadMoreCellIdentifier = "LoadMoreCellIdentifier";
    static constexpr const char* kLoadingCellIdentifier = "LoadingCellIdentifier";
    static constexpr double kDisclosureRightMargin = 5;

    VQUDarkTableCell(platform::TableViewCellStyle style, std::string reuseIdentifier);
    ~VQUDarkTableCell() override;
    std::string className() const override { return kClassName; }

    template <class Row, class... Args>
    static std::shared_ptr<Row> create(Args&&... args) {
        auto row = std::make_shared<Row>(std::forward<Args>(args)...);
        row->initialize();
        return row;
    }

    // A grey of equal red, green and blue levels (0-255), the family's colours.
    static platform::ColorPtr grey(double level, double alpha = 1);

    virtual double preferredHeight() const { return 61; }
    virtual unsigned imageWidth() const { return 54; }
    virtual std::shared_ptr<ScalableImage> defaultImage() const;
    virtual bool supportsImageProgress() const { return true; }
    virtual std::optional<std::string> imageRequestURLString() const { return std::nullopt; }

    const std::shared_ptr<platform::ImageView>& mainImageView() const { return mainImageView_; }
    const std::shared_ptr<VQUBusyStateView::Spinner>& imageViewProgress() const { return imageViewProgress_; }
    std::shared_ptr<platform::ImageView> disclosureImageView();
    bool isDisclosureImageHidden() const { return wasDisclosureHidden_; }
    void setIsDisclosureImageHidden(bool hidden);
    virtual void setEditing(bool editing, bool animated);

    virtual void setCellImage(std::shared_ptr<const platform::Image> image);
    void setCellImageToDefault();
    std::shared_ptr<ScalableImage> cellImage() const;

    void requestImage();
    void cancelImageRequests();
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;
    std::size_t outstandingImageRequests() const { return imageBookkeeper_ ? imageBookkeeper_->numRequests() : 0; }

    // The next layout lays out the subviews again, whatever the size.
    void setNeedsSubviewLayout();
    virtual void doSubviewLayout();
    void layoutSubviews() override;
    void prepareForReuse() override;

    // The standard rows: a free one from the table, else a new one; none for another identifier.
    static platform::TableViewCellPtr reusableTableCellWithIdentifier(const std::string& identifier, platform::TableView& table);
    static std::shared_ptr<VQUDarkTableCell> showMoreTableCell();
    static std::shared_ptr<VQUDarkTableCell> loadMoreTableCell();
    static std::shared_ptr<VQUDarkTableCell> loadingTableCell();

protected:
    void initialize();
    virtual void setup() {}
    virtual void setupSubviews();
    void startImageProgress();
    void stopImageProgress();
    platform::SequenceChecker sequenceChecker_;

private:
    std::shared_ptr<platform::ImageView> mainImageView_;
    std::shared_ptr<VQUBusyStateView::Spinner> imageViewProgress_;
    std::shared_ptr<platform::ImageView> disclosureImageView_;
    std::unique_ptr<VQDRequestBookkeeper> imageBookkeeper_;
    std::shared_ptr<ScalableImage> shownImage_;
    bool wasDisclosureHidden_ = true;
    bool isEditingRow_ = false;
    platform::Size lastLaidOutSize_{};
};
