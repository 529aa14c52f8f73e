#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class VQDBookmarkEmailMailExporter;
class VQDBook;
class VQUIAlertView;
class VQDBookContent;

class VQDBookmarkEmailMailExporterDelegate {
public:
    virtual ~VQDBookmarkEmailMailExporterDelegate() = default;
    // Once per export, however it ended (sent, saved, cancelled, failed, or no mail at all).
    virtual void bookmarkEmailMailExporterDidFinish(VQDBookmarkEmailMailExporter&) = 0;
};

// Mails the favourites as an HTML message: a table per kind with each item's web page, a store
// link for songs and albums, and its description. One export at a time. Main thread.
class VQDBookmarkEmailMailExporter : public platform::AlertViewDelegate,
                                     public platform::MailComposeViewControllerDelegate,
                                     public std::enable_shared_from_this<VQDBookmarkEmailMailExporter> {
public:
    static std::shared_ptr<VQDBookmarkEmailMailExporter> initWithNavigationController(platform::ViewControllerPtr navController);

    void setDelegate(std::weak_ptr<VQDBookmarkEmailMailExporterDelegate> delegate) { delegate_ = std::move(delegate); }
    const platform::ViewControllerPtr& navController() const { return navController_; }
    const std::shared_ptr<VQUIAlertView>& alertView() const { return alertView_; }

    void emailAllBookmarks();
    void doEmailAllBookmarks();
    // The message body for the stored favourites (in display order, newest first in a kind).
    static std::string bookmarksHTML(const std::vector<std::shared_ptr<VQDBookContent>>& bookmarks);

    void mailComposeControllerDidFinishWithResult(platform::MailComposeViewController& controller,
                                                  platform::MailComposeResult result,
                                                  const std::optional<platform::Error>& error) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, long index) override;

    explicit VQDBookmarkEmailMailExporter(platform::ViewControllerPtr navController);

private:
    void showFailureAlert();
    void finish();

    platform::ViewControllerPtr navController_;
    std::weak_ptr<VQDBookmarkEmailMailExporterDelegate> delegate_;
    std::shared_ptr<VQUIAlertView> alertView_;
};
