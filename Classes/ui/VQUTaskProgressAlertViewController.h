/*
 * Declares a view controller that shows a progress group's records as a table, and the interface
 * through which it reports a changed row count. The controller itself implements the table's data
 * source and delegate interfaces, so the table asks it for sections, rows and cells. Loaded data
 * is held as a list of identifiers plus a map from identifier to a number. The group is shared and
 * kept alive by the controller, while the delegate is held weakly.
 */
#pragma once

#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUTaskProgressAlertViewImageHolder.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUTaskProgressTableCell;
class VQUTaskProgressAlertViewController;

class VQUTaskProgressAlertViewControllerDelegate {
public:
    virtual ~VQUTaskProgressAlertViewControllerDelegate() = default;
    // The empty body makes this callback optional for a delegate.
    virtual void taskProgressAlertViewNumberOfTasksChanged(VQUTaskProgressAlertViewController&) {}
};

// Lists the records of one progress group, 50 points a row: icons, a localised text and a
// status marker (spinner, tick or error sign). Tells its delegate when the number of rows
// changes. Main thread only.
class VQUTaskProgressAlertViewController : public platform::ViewController,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate {
public:
    // Also the unit of the alert's height: three loaded rows ask for 150 points, and no rows still
    // ask for 50.
    static constexpr double kRowHeight = 50;

    static std::shared_ptr<VQUTaskProgressAlertViewController>
    initWithTaskProgressGroup(std::shared_ptr<VQFTaskProgressGroup> group);
    explicit VQUTaskProgressAlertViewController(std::shared_ptr<VQFTaskProgressGroup> group);
    std::string className() const override { return "VQUTaskProgressAlertViewController"; }

    const std::shared_ptr<VQFTaskProgressGroup>& taskProgressGroup() const { return taskProgressGroup_; }
    // Null once the delegate has been destroyed or if none was set, so the result must be tested
    // before use.
    std::shared_ptr<VQUTaskProgressAlertViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUTaskProgressAlertViewControllerDelegate> d) { delegate_ = std::move(d); }
    // Handed out non-const because fetching an icon may fill the holder's cache.
    VQUTaskProgressAlertViewImageHolder& imageHolder() { return imageHolder_; }
    bool scrollingEnabled() const { return scrollingEnabled_; }
    void setScrollingEnabled(bool value);
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

    // 50 points per row of the last loaded data; 50 when there is none.
    double requiredHeightForAlert() const;
    void prepareDataSourceForTableView();
    void updateProgressCellWithProgressIdentifier(const std::optional<std::string>& identifier,
                                                  const std::shared_ptr<VQFTaskProgress>& taskProgress);
    void fillCell(VQUTaskProgressTableCell& cell, const std::shared_ptr<VQFTaskProgress>& taskProgress);

    void viewDidLoad() override;

    long numberOfSectionsInTableView(platform::TableView&) override;
    long numberOfRowsInSection(platform::TableView&, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    // Refuses highlighting for every row, whatever its index path.
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }

private:
    void handleNotification(const platform::Notification& notification);

    std::shared_ptr<VQFTaskProgressGroup> taskProgressGroup_;
    std::weak_ptr<VQUTaskProgressAlertViewControllerDelegate> delegate_;
    VQUTaskProgressAlertViewImageHolder imageHolder_;
    // Scrolling counts as off until setScrollingEnabled changes it.
    bool scrollingEnabled_ = false;
    platform::ViewPtr contentView_;
    std::shared_ptr<platform::TableView> tableView_;
    std::vector<std::string> taskIdentifiers_;
    std::map<std::string, long> taskIdentifierTableRowMappingDictionary_;
    // Declared last, so it is destroyed first: the observers go before the table, the maps and the
    // group.
    std::vector<platform::ScopedObserver> observers_;
};
