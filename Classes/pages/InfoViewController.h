#pragma once

#include "Classes/pages/DefaultFooterView.h"
#include "Classes/pages/GroupedFlatTable.h"
#include "Classes/pages/PeravoItemListHost.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/MapView.h"

#include <memory>
#include <optional>
#include <string>

class PeravoQuery;

// Posted when the place name of a stored search has been looked up; the object is the search.
inline constexpr const char* kPeravoQueryLocationLookupDidFinishNotification = "kPeravoQueryLocationLookupDidFinishNotification";

// The base page of the older table screens: one grouped flat table filling the content view, the
// selected row and scroll offset kept across restoration and memory warnings, and a footer with
// a small map of where the shown search took place. Subclasses supply the rows. Main thread.
class InfoViewController : public VQViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public platform::MapViewDelegate,
                           public PeravoItemListHost {
public:
    InfoViewController() = default;
    ~InfoViewController() override;
    std::string className() const override { return "InfoViewController"; }

    // State restoration under "selectedRow" and "contentOffsetY".
    virtual void encodeWithCoder(platform::KeyedArchiver& coder);
    virtual void initWithCoder(platform::KeyedUnarchiver& coder);
    virtual void didReceiveMemoryWarning();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateInnerContentWithFrame(const platform::Rect& frame) override;

    const std::shared_ptr<GroupedFlatTable>& groupedFlatTable();
    void setGroupedFlatTable(std::shared_ptr<GroupedFlatTable> table) { groupedFlatTable_ = std::move(table); }
    bool hasGroupedFlatTable() const { return groupedFlatTable_ != nullptr; }

    // None while the page has no content view.
    virtual std::shared_ptr<DefaultFooterView> footerView();
    void resetFooterView() { footerView_.reset(); }
    void setupFooterView();

    const std::optional<std::string>& locationString() const { return locationString_; }
    void setLocationString(std::optional<std::string> name) { locationString_ = std::move(name); }
    platform::LocationCoordinate2D location() const { return location_; }
    void setLocation(platform::LocationCoordinate2D location) { location_ = location; }
    void setMapLocation(platform::LocationCoordinate2D location, const std::optional<std::string>& name);

    std::shared_ptr<platform::MapAnnotationView> viewForAnnotation(platform::MapView&,
                                                                   const std::shared_ptr<platform::MapAnnotation>&) override;

    void clearSelectionAnimated(bool animated);
    void clearSelection() override { clearSelectionAnimated(true); }
    void setSelection(const std::optional<platform::IndexPath>& indexPath) override;
    void reinstateOldSelection();
    const std::optional<platform::IndexPath>& oldSelectedRow() const { return oldSelectedRow_; }
    platform::Point oldOffset() const { return oldOffset_; }

    // Until the notification comes once; then handleLocationNotificationWithQuery.
    void listenForLocationNotification();
    virtual void handleLocationNotificationWithQuery(const PeravoQuery* query) { (void)query; }
    bool isListeningForLocationNotification() const { return locationObserver_ != nullptr; }

    // What list cells ask their host.
    std::optional<platform::IndexPath> indexOfCell(const platform::TableViewCell& cell) override;
    bool showTrending() const override { return false; }
    InfoViewController* controller() override { return this; }
    // Opens the text search results of a suggested term (a search-term row of this screen).
    void performTextSearch(const std::string& text, long suggestionIndex);

    long numberOfRowsInSection(platform::TableView& tableView, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;

protected:
    // Runs the member on the next pass of the main run loop, dropped when the page goes away.
    void performSoon(void (InfoViewController::*member)());
    void rememberTableState();
    void insetTableBelowNavigationBar();

private:
    std::optional<platform::IndexPath> oldSelectedRow_;
    platform::Point oldOffset_;
    std::shared_ptr<DefaultFooterView> footerView_;
    std::shared_ptr<GroupedFlatTable> groupedFlatTable_;
    std::optional<std::string> locationString_;
    platform::LocationCoordinate2D location_{};
    std::unique_ptr<platform::ScopedObserver> locationObserver_;
};
