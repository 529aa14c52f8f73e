/*
 * Runs the subject picker: a dark navigation controller whose screens each list one level of a
 * SubjectTreeNode tree. A tap on a row with a subtree pushes a new controller that holds its own
 * copy of that subtree; a tap on a leaf dismisses the parent sheet and reports the subject's text
 * through it. The leaf reaches the sheet by way of the navigation controller, which must therefore
 * have its parent sheet set.
 */
#include "Classes/ui/VQUSubjectSelectionNavigationController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableViewCell.h"

using platform::Rect;

namespace {

// The tags are how layoutSubviews and cellForRowAtIndexPath find the subviews that makeSubjectCell
// adds, so they have to stay distinct and be used alike in all three places.
constexpr long kSubjectLabelTag = 1;
constexpr long kChevronTag = 2;

// A subject row: its text at the left, a chevron at the right, centred vertically.
class VQUSubjectSelectionTableViewCell : public platform::TableViewCell {
public:
    using TableViewCell::TableViewCell;
    std::string className() const override { return "VQUSubjectSelectionTableViewCell"; }
    // The base layout runs first, since the positions below are computed from the content view's
    // bounds. With a content view 200 wide and 50 high, a label 17 high gets y 16.5, and a chevron
    // 8 wide and 12 high gets x 176 and y 19.
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const Rect b = contentView()->bounds();
        if (auto label = contentView()->viewWithTag(kSubjectLabelTag)) {
            label->sizeToFit();
            label->setFrame({16, (b.height() - label->bounds().height()) / 2, label->bounds().width(), label->bounds().height()});
        }
        if (auto chevron = contentView()->viewWithTag(kChevronTag)) {
            const platform::Size s = chevron->bounds().size;
            chevron->setFrame({b.width() - 16 - s.width, (b.height() - s.height) / 2, s.width, s.height});
        }
    }
};

platform::TableViewCellPtr makeSubjectCell() {
    auto cell = std::make_shared<VQUSubjectSelectionTableViewCell>(platform::TableViewCellStyle::Default,
                                                                   VQUSubjectSelectionViewController::kCellIdentifier);
    cell->setBackgroundColor(platform::Color::clearColor());
    cell->contentView()->setBackgroundColor(platform::Color::clearColor());
    auto selected = std::make_shared<platform::View>();
    selected->setBackgroundColor(platform::Color::colorWithWhite(89 / 255.0, 1));
    cell->setSelectedBackgroundView(selected);
    auto label = std::make_shared<platform::Label>();
    label->setTag(kSubjectLabelTag);
    label->setFont(platform::Font::systemFontOfSize(14));
    label->setTextColor(platform::Color::colorWithWhite(242 / 255.0, 1));
    auto chevron = std::make_shared<platform::ImageView>();
    chevron->setTag(kChevronTag);
    chevron->setImage(platform::Image::imageNamed("chevronRight"));
    if (chevron->image()) chevron->setBounds({0, 0, chevron->image()->size().width, chevron->image()->size().height});
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(chevron);
    return cell;
}

} // namespace

std::shared_ptr<VQUSubjectSelectionNavigationController>
VQUSubjectSelectionNavigationController::initWithRootViewController(platform::ViewControllerPtr root) {
    auto navigation = std::make_shared<VQUSubjectSelectionNavigationController>();
    auto* bar = navigation->navigationBar().get();
    bar->setTintColor(platform::Color::colorWithWhite(0.6, 1));
    // The same grey as the table's background in loadView, so bar and list read as one surface;
    // change both together.
    bar->setBarTintColor(platform::Color::colorWithWhite(38 / 255.0, 1));
    bar->setTranslucent(false);
    platform::TextAttributes title;
    title.font = platform::Font::systemFontOfSize(16);
    title.foregroundColor = platform::Color::colorWithWhite(242 / 255.0, 1);
    bar->setTitleTextAttributes(title);
    navigation->view()->setBounds({0, 0, 200, kHeight});
    navigation->setViewControllers({std::move(root)}, false);
    return navigation;
}

// The base class lays out first, then the bar's y is forced to 0 and its size kept. The list's
// controller adds this y to the bar's height for its top inset, so the rows follow the bar.
void VQUSubjectSelectionNavigationController::viewWillLayoutSubviews() {
    platform::NavigationController::viewWillLayoutSubviews();
    const auto bar = navigationBar();
    bar->setFrame({0, 0, bar->frame().width(), bar->frame().height()});
}

VQUSubjectSelectionViewController::VQUSubjectSelectionViewController(std::string title, std::vector<SubjectTreeNode> subjectsTree)
    : subjectsTree_(std::move(subjectsTree)) {
    setTitle(std::move(title));
    // The next level's back button shows the chevron only.
    navigationItem().backBarButtonItem =
        std::make_shared<platform::BarButtonItem>("", platform::BarButtonItem::Style::Plain, nullptr);
}

// The table is itself the controller's view. shared_from_this needs a shared_ptr owner, so create
// the controller with std::make_shared, as didSelectRowAtIndexPath does for the next level.
void VQUSubjectSelectionViewController::loadView() {
    tableView_ = std::make_shared<platform::TableView>();
    tableView_->setBackgroundColor(platform::Color::colorWithWhite(38 / 255.0, 1));
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView_->registerCellFactory(kCellIdentifier, makeSubjectCell);
    tableView_->setScrollEnabled(false);
    setView(tableView_);
    separatorLayer_ = std::make_shared<platform::View>();
    separatorLayer_->setBackgroundColor(platform::Color::colorWithWhite(1, 0.1));
    tableView_->addSubview(separatorLayer_);
    auto self = std::static_pointer_cast<VQUSubjectSelectionViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
}

// The list starts under the opaque bar, which the navigation controller lays over its content.
void VQUSubjectSelectionViewController::viewWillLayoutSubviews() {
    auto navigation = navigationController();
    const double top = navigation ? navigation->navigationBar()->frame().y() + navigation->navigationBar()->frame().height() : 0;
    // Layout can run many times, so inset and offset are touched only when the bar's bottom edge
    // has moved. A bar 44 high at y 0 gives inset 44 and offset -44, which puts the first row
    // right below the bar.
    if (tableView_->contentInset().top != top) {
        tableView_->setContentInset({top, 0, 0, 0});
        tableView_->setContentOffset({0, -top});
    }
    separatorLayer_->setFrame({16, 0, view()->bounds().width() - 32, 1});
}

platform::TableViewCellPtr VQUSubjectSelectionViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                    const platform::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const SubjectTreeNode& node = subjectsTree_.at(static_cast<std::size_t>(indexPath.row));
    if (auto label = std::dynamic_pointer_cast<platform::Label>(cell->viewWithTag(kSubjectLabelTag)))
        label->setText(node.subject);
    // Cells are reused, so the hidden flag is set both ways on every call. The test is for a
    // subtree being present, not for its having entries: an empty one still shows the chevron and
    // opens an empty level.
    if (auto chevron = cell->viewWithTag(kChevronTag)) chevron->setHidden(!node.subtree);
    return cell;
}

void VQUSubjectSelectionViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                                const platform::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= subjectsTree_.size()) return;
    const SubjectTreeNode& node = subjectsTree_[static_cast<std::size_t>(indexPath.row)];
    auto navigation = navigationController();
    if (!navigation) return;
    if (node.subtree) {
        navigation->pushViewController(std::make_shared<VQUSubjectSelectionViewController>(node.subject, *node.subtree), true);
        return;
    }
    // A leaf is an answer. Without a host, or with the sheet already gone, the tap ends here and
    // nothing is reported.
    auto* host = dynamic_cast<VQUCustomViewControllerParentSheetViewController*>(navigation.get());
    auto sheet = host ? host->parentSheetViewController() : nullptr;
    if (!sheet) return;
    // Copied because the callback may run after this controller and its tree are gone; the
    // captured shared_ptr keeps the sheet alive until it has reported.
    const std::string subject = node.subject;
    sheet->dismissSheet(true, [sheet, subject] { sheet->reportDismissal(platform::Value(subject)); });
}
