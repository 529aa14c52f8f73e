/*
 * Declares a page that serves at once as the table's data source and delegate and as the delegate
 * of its search source and cell provider. The table callbacks answer from source_, which
 * privateReloadTableViewShouldForce swaps for a new one. The views, the cell provider and the
 * resender are made in viewDidLoad, so their accessors return null before it. setDown releases the
 * table and the source but leaves the rest.
 */
#pragma once

#include "Classes/cards/VQUTableViewCellProviderDelegate.h"
#include "Classes/history/VQUAsyncTableViewDataSourceDelegateProtocol.h"
#include "Classes/ui/VQViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>

class VQUPendingSearchResender;
class VQUPUSAsyncCoreDataDataSource;
class VQUPUSCoreDataSearchHistoryCellProvider;

// Lists the searches that never got an answer (or were kept unmatched) and sends one again on a
// tap; a swipe deletes one. Main thread.
class PendingSearchesViewController : public VQViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public VQUAsyncTableViewDataSourceDelegateProtocol,
                                      public VQUTableViewCellProviderDelegate {
public:
    // Matched against the style the table passes on commit; any other style is ignored.
    static constexpr int kEditingStyleDelete = 1;

    PendingSearchesViewController();
    std::string className() const override { return "PendingSearchesViewController"; }

    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    // The text shown in place of the list once it has loaded with nothing pending.
    const std::shared_ptr<platform::Label>& emptyLabel() const { return emptyLabel_; }
    // Null until the first load ends and again while a replacement loads, so callers must check
    // it.
    const std::shared_ptr<VQUPUSAsyncCoreDataDataSource>& searchHistoryAsyncDataSource() const { return source_; }
    const std::shared_ptr<VQUPendingSearchResender>& resender() const { return resender_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setDown();

    long numberOfSectionsInTableView(platform::TableView&) override;
    long numberOfRowsInSection(platform::TableView&, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView&, long section) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long section) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    // Lets each row be swiped, which leads to commitEditingStyleForRowAtIndexPath.
    bool canEditRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return true; }
    void commitEditingStyleForRowAtIndexPath(platform::TableView&, int style, const platform::IndexPath& indexPath) override;

    void asyncTableViewDataSourceDidChangeContent(VQUPUSAsyncCoreDataDataSource&) override;
    std::shared_ptr<platform::ViewController> viewControllerForCellProvider(VQUTableViewCellProvider&) override;

    // Does nothing without a table or a selected row.
    void clearSelectionAnimated(bool animated);
    // With force, reloads even when the source reports no need. The completion runs after a load
    // that ends while the page lives, not when the reload is skipped.
    void privateReloadTableViewShouldForce(bool force, std::function<void()> completion = {});

private:
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::Label> emptyLabel_;
    std::shared_ptr<VQUPUSAsyncCoreDataDataSource> source_;
    std::shared_ptr<VQUPUSCoreDataSearchHistoryCellProvider> cellProvider_;
    std::shared_ptr<VQUPendingSearchResender> resender_;
    // Set only while the page is on screen.
    platform::ScopedObserver foregroundObserver_;
};
