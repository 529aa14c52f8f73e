#pragma once

#include "Classes/account/VQShareObject.h"
#include "Classes/social/ShareItem.h"
#include "Classes/social/VQSocialShareManagerLoggingInfo.h"
#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
namespace platform {
class ImageView;
}

// The share sheet: the item's header and one row per channel, ordered by how often each was
// picked on this device. Picking a row dismisses the sheet, counts the use and hands the
// share to the channel's target. Portrait only; main thread.
class CustomShareSheetViewController : public platform::ViewController,
                                       public VQUCustomViewControllerParentSheetViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate {
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kHeaderRowHeight = 140;
    static constexpr double kSectionHeaderHeight = 30;
    static constexpr long kMaxCountedRows = 7;

    static std::shared_ptr<CustomShareSheetViewController>
    initWithShareObject(std::optional<VQShareObject> shareObject, std::shared_ptr<PeravoItem> item,
                        std::optional<std::string> genre, std::optional<VQSocialShareManagerLoggingInfo> loggingInfo);
    std::string className() const override { return "CustomShareSheetViewController"; }

    std::shared_ptr<VQUCustomViewSheetViewController> parentSheetViewController() const override { return parent_.lock(); }
    void setParentSheetViewController(std::weak_ptr<VQUCustomViewSheetViewController> sheet) override {
        parent_ = std::move(sheet);
    }
    std::optional<double> preferredHeight() const override;
    // The display name of the chart genre shared: the last of the chart's genres with that key.
    static std::optional<std::string> chartGenreTitle(const std::shared_ptr<PeravoItem>& item,
                                                      const std::optional<std::string>& genre);
    const std::optional<std::string>& chartGenreTitle() const { return chartGenreTitle_; }

    const std::vector<std::shared_ptr<ShareItem>>& rowsToDisplay() const { return rowsToDisplay_; }
    const std::shared_ptr<platform::TableView>& customShareSheetTableView() const { return table_; }
    const std::shared_ptr<platform::ImageView>& sheetScrollOveraly() const { return overlay_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    long numberOfSectionsInTableView(platform::TableView&) override { return 2; }
    long numberOfRowsInSection(platform::TableView&, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView& tableView, long section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The action of a picked row, once the sheet is gone.
    void runAction(const ShareItem& row);

    struct Private {};
    explicit CustomShareSheetViewController(Private) {}

private:
    void logUiEvent(const char* element, const platform::Dictionary* extra) const;
    platform::Dictionary successParameters(const ShareItem& row) const;
    // The second network's own compose sheet, once it may post; only its post counts as shared.
    void composeForSecondNetwork(const ShareItem& row);

    std::weak_ptr<VQUCustomViewSheetViewController> parent_;
    std::optional<VQShareObject> shareObject_;
    std::shared_ptr<PeravoItem> item_;
    std::optional<std::string> chartGenreTitle_;
    std::shared_ptr<platform::TableView> table_;
    std::vector<std::shared_ptr<ShareItem>> rowsToDisplay_;
    std::shared_ptr<platform::ImageView> overlay_;
    std::optional<VQSocialShareManagerLoggingInfo> loggingInfo_;
};
