#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

// The queue's rows on a page of their own under the queue's title, as the full-screen player
// lists them. Pushed by `varnello screen player-queue-rows`; main thread only.
class VQUPlayerQueueRowsScreen : public platform::ViewController, public platform::TableViewDataSource {
public:
    static constexpr const char* kRowIdentifier = "tableViewCellID";

    VQUPlayerQueueRowsScreen();

    void loadView() override;
    // The page runs under the navigation bar; the rows start below it.
    void viewWillLayoutSubviews() override;
    long numberOfRowsInSection(platform::TableView&, long) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;

private:
    std::shared_ptr<platform::TableView> table_;
    platform::SequenceChecker mainSequence_;
};
