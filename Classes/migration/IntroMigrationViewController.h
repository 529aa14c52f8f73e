#pragma once

#include "Classes/migration/PRVModelMigrationEngine.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class IntroMigrationViewController;

class IntroMigrationViewControllerAppearanceDelegate {
public:
    virtual ~IntroMigrationViewControllerAppearanceDelegate() = default;
    virtual void migrationViewControllerWillDismiss(IntroMigrationViewController&) {}
    virtual void migrationViewControllerDidDismiss(IntroMigrationViewController&) {}
};

// Covers the application while the data migration runs: it starts the migration when its view
// loads, shows a message after 15 s, sends the migration report once the engine has finished,
// and takes itself away. It has no controls. Main thread only.
class IntroMigrationViewController : public platform::ViewController {
public:
    // Seconds before the message shows, and before the report goes out after the end.
    static constexpr double kWarningDelay = 15;
    static constexpr double kReportDelay = 3;

    // Sends the report's XML; the application installs the upload to the server's
    // "logMigration" method. The answer is ignored and a failure is not retried.
    using ReportSender = std::function<void(const std::string& xml)>;
    static void setReportSender(ReportSender sender);

    ~IntroMigrationViewController() override;

    std::string className() const override { return "IntroMigrationViewController"; }
    void setAppearanceDelegate(std::weak_ptr<IntroMigrationViewControllerAppearanceDelegate> delegate) {
        appearanceDelegate_ = std::move(delegate);
    }
    const std::shared_ptr<PRVModelMigrationEngine>& migrationEngine() const { return migrationEngine_; }
    const std::shared_ptr<platform::Label>& warningLabel() const { return warningLabel_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void migrationProgressChanged(const platform::Notification& notification);
    void stopObserving();

    std::shared_ptr<PRVModelMigrationEngine> migrationEngine_;
    std::weak_ptr<IntroMigrationViewControllerAppearanceDelegate> appearanceDelegate_;
    std::shared_ptr<platform::Label> warningLabel_;
    std::optional<platform::Rect> warningArea_; // the screen's area, until the message is placed in it
    std::shared_ptr<platform::Timer> warningTimer_;
    platform::ObserverToken observer_;
    bool observing_ = false;
};
