#pragma once

#include "Classes/settings/AccountEditingViewController.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

class PreferencesTextRowView;
namespace platform {
class Switch;
}

// The base of every settings screen: one grouped table on the dark background, the settings
// title, and text fields that store and announce their change when editing ends. Leaving the
// screen makes the next request rebuild its User-Agent and the audio manager re-read its
// prebuffer settings. Main thread only.
class PreferencesViewController : public AccountEditingViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public platform::TextFieldDelegate {
public:
    PreferencesViewController();
    ~PreferencesViewController() override;
    std::string className() const override { return "PreferencesViewController"; }

    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    // The table, so the keyboard handling scrolls it.
    std::shared_ptr<platform::ScrollView> scrollView() const override { return tableView_; }

    // Writes the user defaults, then posts kVQPreferencesDidChangeNotification.
    void synchronize();

    std::shared_ptr<PreferencesTextRowView>
    createDarkTextRowView(platform::Rect frame, const std::optional<std::string>& placeholder, long leftImageTag);

    // Subclasses answer their own rows.
    long numberOfRowsInSection(platform::TableView&, long) override { return 0; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override {
        return nullptr;
    }

    bool textFieldShouldBeginEditing(platform::TextField&) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField&) override { synchronize(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // A settings cell's colours: the row tag's old view removed, background white 0.2.
    static void prepareCell(platform::TableViewCell& cell);
    // A reused (or new, default-style) cell prepared as above.
    static platform::TableViewCellPtr dequeuePreferencesCell(platform::TableView& table, const std::string& identifier);
    // The cell's content bounds inset by cellViewXInset on both sides.
    platform::Rect rowFrameInCell(platform::TableViewCell& cell) const;
    // The chevron that ends a disclosure row: the editing image 16, 17 points wider.
    static std::shared_ptr<platform::ImageView> disclosureChevron(platform::ContentMode mode);
    // A scroll view whose content runs under its controller's navigation bar starts below it and
    // ends clear of the tab bar.
    static void insetBetweenBars(platform::ScrollView& scroll, const platform::ViewController& controller);
    // Puts the row into the cell's content view with the row tag, flexible in both directions.
    static void addRowToCell(platform::TableViewCell& cell, const platform::ViewPtr& row);
    // A 30-point section header as wide as the table: the text upper-cased, light grey, inset by
    // cellViewHeaderXInset.
    platform::ViewPtr sectionHeaderView(const platform::TableView& table, const std::string& text) const;
    // A row switch's value changes, handed to this screen's handleSwitchChanged while it lives.
    void sendSwitchChanges(platform::Switch& rowSwitch);
    virtual void handleSwitchChanged(platform::Switch&) {}

private:
    std::shared_ptr<platform::TableView> tableView_;
};
