#pragma once

#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <optional>
#include <string>
#include <vector>

// One subject of the picker's tree; a leaf (no subtree) is an answer.
struct SubjectTreeNode {
    std::string subject;
    std::optional<std::vector<SubjectTreeNode>> subtree;
};

// The picker inside a bottom sheet: one level of subjects per screen, 294 points high.
class VQUSubjectSelectionNavigationController : public platform::NavigationController,
                                                public VQUCustomViewControllerParentSheetViewController {
public:
    static constexpr double kHeight = 294;
    static std::shared_ptr<VQUSubjectSelectionNavigationController> initWithRootViewController(platform::ViewControllerPtr root);
    std::string className() const override { return "VQUSubjectSelectionNavigationController"; }

    std::shared_ptr<VQUCustomViewSheetViewController> parentSheetViewController() const override { return sheet_.lock(); }
    void setParentSheetViewController(std::weak_ptr<VQUCustomViewSheetViewController> sheet) override {
        sheet_ = std::move(sheet);
    }
    // The bar tops the card: a sheet is never under the status bar.
    void viewWillLayoutSubviews() override;

private:
    std::weak_ptr<VQUCustomViewSheetViewController> sheet_;
};

// One level of the tree: a row per subject, a chevron where a subject opens the next level.
class VQUSubjectSelectionViewController : public platform::ViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate {
public:
    static constexpr double kRowHeight = 50;
    static constexpr const char* kCellIdentifier = "subjectSelectionCellIdentifier";

    VQUSubjectSelectionViewController(std::string title, std::vector<SubjectTreeNode> subjectsTree);
    std::string className() const override { return "VQUSubjectSelectionViewController"; }

    const std::vector<SubjectTreeNode>& subjectsTree() const { return subjectsTree_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

    void loadView() override;
    void viewWillLayoutSubviews() override;
    long numberOfRowsInSection(platform::TableView&, long) override { return static_cast<long>(subjectsTree_.size()); }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    std::vector<SubjectTreeNode> subjectsTree_;
    std::shared_ptr<platform::TableView> tableView_;
    platform::ViewPtr separatorLayer_;
};
