/*
 * Shows the tasks of a progress group as rows of a table and keeps them current. viewDidLoad
 * builds the table and subscribes to the group's notifications. An added or removed task reloads
 * the table and then tells the delegate, while a changed task only refills its visible cell. The
 * row count, the cells, the row lookup and the required height all work from one snapshot of
 * identifiers, taken when the table asks for its sections. Both ways of filling a row end in
 * fillCell, which maps a task's type and status to icons, text and a status marker.
 */
#include "Classes/ui/VQUTaskProgressAlertViewController.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUTaskProgressTableCell.h"

#include "platform/system/Bundle.h"

using namespace platform;

namespace {

const char* const kCellIdentifier = "taskProgressCell";
const char* const kCancelled = "accountErrorCancelledErrorTitleStringKey";
const char* const kShareInProgress = "taskProgressShareInProgress";
const char* const kShareFailed = "taskProgressShareFailed";
const char* const kShareBothFailed = "shareBothFailedStringKey";
const char* const kPreviouslyPosted = "sharePreviouslyPostedStringKey";

std::string localized(const std::string& key) { return Bundle::mainBundle()->localizedString(key, "", ""); }

} // namespace

// The group must not be null, since the data source uses it without a check. Creating the
// controller through a shared_ptr is also required, because viewDidLoad calls shared_from_this.
std::shared_ptr<VQUTaskProgressAlertViewController>
VQUTaskProgressAlertViewController::initWithTaskProgressGroup(std::shared_ptr<VQFTaskProgressGroup> group) {
    return std::make_shared<VQUTaskProgressAlertViewController>(std::move(group));
}

VQUTaskProgressAlertViewController::VQUTaskProgressAlertViewController(std::shared_ptr<VQFTaskProgressGroup> group)
    : taskProgressGroup_(std::move(group)) {}

// Works before the view is loaded as well: the value is kept and viewDidLoad applies it to the new
// table.
void VQUTaskProgressAlertViewController::setScrollingEnabled(bool value) {
    scrollingEnabled_ = value;
    if (tableView_) tableView_->setScrollEnabled(value);
}

void VQUTaskProgressAlertViewController::viewDidLoad() {
    ViewPtr root = view();
    root->setBackgroundColor(Color::clearColor());
    contentView_ = std::make_shared<View>(root->bounds());
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    contentView_->setBackgroundColor(Color::clearColor());
    root->addSubview(contentView_);

    tableView_ = std::make_shared<TableView>(contentView_->bounds(), TableViewStyle::Plain);
    tableView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight); // pinned to all edges
    contentView_->addSubview(tableView_);
    auto self = std::static_pointer_cast<VQUTaskProgressAlertViewController>(shared_from_this());
    tableView_->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSeparatorInset({});
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    tableView_->setScrollEnabled(scrollingEnabled_);
    // Opaque: at any see-through alpha the page's buttons and text read through the toast's text.
    tableView_->setBackgroundColor(vqf_colorFromString("ch,595959"));

    // The handlers hold the controller weakly. A strong reference would let the notification
    // center keep it alive for as long as the handlers stay registered.
    std::weak_ptr<VQUTaskProgressAlertViewController> weak = self;
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name :
         {NotificationVQFTaskProgressGroupAddedTaskProgress, NotificationVQFTaskProgressGroupRemovedTaskProgress,
          NotificationVQFTaskProgressGroupTaskProgressChanged}) {
        observers_.emplace_back(center, center.addObserver(name, taskProgressGroup_.get(), [weak](const Notification& n) {
            if (auto alert = weak.lock()) alert->handleNotification(n);
        }));
    }
}

// An empty list still takes the height of one row; three tasks take three. The count comes from
// the last snapshot, so a new task adds to the height only after a reload.
double VQUTaskProgressAlertViewController::requiredHeightForAlert() const {
    return taskIdentifiers_.empty() ? kRowHeight : kRowHeight * double(taskIdentifiers_.size());
}

// Takes the identifiers and their row numbers together, so that a lookup by identifier gives the
// row the table shows. The map is cleared first, otherwise removed tasks would keep pointing at
// rows now used by others.
void VQUTaskProgressAlertViewController::prepareDataSourceForTableView() {
    taskIdentifiers_ = taskProgressGroup_->allTaskProgressIdentifiers();
    taskIdentifierTableRowMappingDictionary_.clear();
    for (std::size_t i = 0; i < taskIdentifiers_.size(); ++i)
        taskIdentifierTableRowMappingDictionary_[taskIdentifiers_[i]] = long(i);
}

// The snapshot is taken here because a table asks for its sections before its rows on a reload.
// The rows and cells that follow then agree on the same list.
long VQUTaskProgressAlertViewController::numberOfSectionsInTableView(TableView&) {
    prepareDataSourceForTableView();
    return 1;
}

long VQUTaskProgressAlertViewController::numberOfRowsInSection(TableView&, long) { return long(taskIdentifiers_.size()); }

TableViewCellPtr VQUTaskProgressAlertViewController::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUTaskProgressTableCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = VQUTaskProgressTableCell::initWithStyle(TableViewCellStyle::Default, kCellIdentifier);
    // A row outside the snapshot gets its cell back unfilled, and fillCell likewise ignores a null
    // progress.
    if (indexPath.row >= 0 && indexPath.row < long(taskIdentifiers_.size()))
        fillCell(*cell, taskProgressGroup_->taskProgressWithIdentifier(taskIdentifiers_[std::size_t(indexPath.row)]));
    return cell;
}

// A changed status leaves the number of rows alone, so it updates one cell without a reload. Any
// other notification that arrives here is treated as a change in the number of tasks.
void VQUTaskProgressAlertViewController::handleNotification(const Notification& notification) {
    if (notification.name == NotificationVQFTaskProgressGroupTaskProgressChanged) {
        auto it = notification.userInfo.find("identifier");
        if (it == notification.userInfo.end()) return;
        std::optional<std::string> identifier = it->second.stringValue();
        updateProgressCellWithProgressIdentifier(identifier, taskProgressGroup_->taskProgressWithIdentifier(identifier));
        return;
    }
    // The delegate may drop its last reference to this controller while handling the call; this
    // one keeps the object alive until the method ends.
    auto keep = shared_from_this();
    // Reloading comes first, so that a delegate asking for requiredHeightForAlert gets the height
    // for the new number of tasks.
    if (tableView_) tableView_->reloadData();
    if (auto d = delegate()) d->taskProgressAlertViewNumberOfTasksChanged(*this);
}

// Only visible rows are touched; a row that is scrolled out is filled from the current progress
// when cellForRowAtIndexPath next builds it. An identifier missing from the snapshot is ignored,
// as it has no row until the next reload.
void VQUTaskProgressAlertViewController::updateProgressCellWithProgressIdentifier(
    const std::optional<std::string>& identifier, const std::shared_ptr<VQFTaskProgress>& taskProgress) {
    if (!identifier || !taskProgress || !tableView_) return;
    auto it = taskIdentifierTableRowMappingDictionary_.find(*identifier);
    if (it == taskIdentifierTableRowMappingDictionary_.end()) return;
    for (const IndexPath& indexPath : tableView_->indexPathsForVisibleRows()) {
        if (indexPath.section != 0 || indexPath.row != it->second) continue;
        if (auto cell = std::dynamic_pointer_cast<VQUTaskProgressTableCell>(tableView_->cellForRowAtIndexPath(indexPath)))
            fillCell(*cell, taskProgress);
    }
}

// Works in two steps: the type selects the icons and the text, then the status alone selects the
// marker. A status without a text for its type leaves the label unchanged.
void VQUTaskProgressAlertViewController::fillCell(VQUTaskProgressTableCell& cell,
                                                  const std::shared_ptr<VQFTaskProgress>& progress) {
    if (!progress) return;
    using Images = std::vector<std::shared_ptr<const Image>>;
    auto& icons = imageHolder_;
    const unsigned long type = progress->taskProgressType();
    const unsigned long status = progress->status();
    // A message carried by the task wins over the localized text, but an empty one counts as
    // missing.
    auto errorOr = [&](const char* key) {
        std::optional<std::string> message = progress->errorMessage();
        return message && !message->empty() ? *message : localized(key);
    };
    auto setText = [&](const std::string& text) { cell.progressTextLabel()->setText(text); };
    // The keys by status for the kinds that share their texts; nothing leaves the text.
    auto byStatus = [&](std::initializer_list<std::pair<unsigned long, const char*>> keys) {
        for (const auto& [s, key] : keys)
            if (s == status) return setText(localized(key));
    };

    switch (type) {
    case 0:
        cell.setProgressImages(Images{icons.twitterIcon()});
        byStatus({{0, "taskProgressAutoShareInProgress"},
                  {1, "taskProgressAutoShareCompleted"},
                  {2, kCancelled},
                  {3, "taskProgressAutoShareFailed"}});
        break;
    case 1:
    case 2:
        cell.setProgressImages(Images{type == 1 ? icons.facebookIcon() : icons.twitterIcon()});
        if (status == 3)
            setText(errorOr(kShareFailed));
        else if (type == 2 && status == 8)
            setText(localized(kPreviouslyPosted));
        else
            byStatus({{0, kShareInProgress}, {1, kShareInProgress}, {2, kCancelled}});
        break;
    case 3:
        // This type carries two services, and the status also tells which icons to show: 4 and 5
        // the first alone, 6 to 8 the second alone, the rest both. Status 6, for example, shows
        // the Twitter icon with the in-progress text and, further down, the complete marker.
        if (status == 4 || status == 5)
            cell.setProgressImages(Images{icons.facebookIcon()});
        else if (status >= 6 && status <= 8)
            cell.setProgressImages(Images{icons.twitterIcon()});
        else
            cell.setProgressImages(Images{icons.facebookIcon(), icons.twitterIcon()});
        if (status == 3)
            setText(errorOr(kShareFailed));
        else
            byStatus({{0, kShareInProgress},
                      {1, kShareInProgress},
                      {2, kCancelled},
                      {4, kShareInProgress},
                      {5, kShareBothFailed},
                      {6, kShareInProgress},
                      {7, kShareBothFailed},
                      {8, kPreviouslyPosted}});
        break;
    case 4:
    case 5:
    case 8:
        cell.setProgressImages(Images{type == 8 ? icons.appleMusicIcon() : icons.spotifyIcon()});
        byStatus({{0, "taskProgressAddToPlaylistInProgress"},
                  {1, "taskProgressAddToPlaylistCompleted"},
                  {2, kCancelled},
                  {3, "taskProgressAddToPlaylistFailed"}});
        break;
    case 6:
    case 7:
        cell.setProgressImages(Images{type == 6 ? icons.activeFavoritesIcon() : icons.favoritesIcon()});
        setText(localized(type == 6 ? "addedToFavoritesLabelStringKey" : "removedFromFavoritesLabelStringKey"));
        // A favourites change is done once it shows; the setting refills the row once more.
        if (progress->status() != 1) progress->setStatus(1);
        break;
    case 9:
        cell.setProgressImages(Images{icons.spotifyIcon()});
        setText(localized("audioStreamingConnectToSpotifyInProgressAlertMessageStringKey"));
        break;
    case 10:
        cell.setProgressImages({});
        setText(localized("taskProgressSearchingQuillonetTextInProgress"));
        break;
    case 11:
        cell.setProgressImages(Images{Image::imageNamed("ic_toast_snapchat")});
        if (status == 3)
            setText(errorOr(kShareFailed));
        else
            byStatus({{0, "shareOpenSC"}, {1, kShareInProgress}, {2, kCancelled}});
        break;
    default: break;
    }

    // Reads the status afresh instead of using the local copy, which is out of date once a
    // favourites row has set it to 1. A type 6 task that arrives with status 0 thus gets the
    // complete marker and no spinner.
    switch (progress->status()) {
    case 0: {
        auto spinner = VQUActivityIndicatorView::activityIndicatorWithStyle(4, 0, nullptr);
        if (spinner) spinner->startAnimating();
        cell.setProgressStatusView(spinner);
        break;
    }
    case 1:
    case 4:
    case 6: cell.setProgressStatusView(std::make_shared<ImageView>(icons.taskCompleteIcon())); break;
    // Status 8 counts as failed here too, so a previously posted share shows the failed marker
    // beside its own text.
    case 3:
    case 5:
    case 7:
    case 8: cell.setProgressStatusView(std::make_shared<ImageView>(icons.taskFailedIcon())); break;
    default: // cancelled and unknown statuses keep their marker
        break;
    }
}
