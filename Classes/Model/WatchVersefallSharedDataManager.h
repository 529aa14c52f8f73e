#pragma once

#include "Classes/Model/VQUWatchTrack.h"
#include "Classes/Model/WatchSharedFile.h"
#include "platform/foundation/FileCoordinator.h"

#include <memory>
#include <optional>

class WatchVersefallSharedDataManager;

class WatchSharedDataManagerDelegate {
public:
    virtual ~WatchSharedDataManagerDelegate() = default;
    virtual void watchSharedDataManagerDidReadInitialData(WatchVersefallSharedDataManager&,
                                                          const std::shared_ptr<VQUWatchTrack>&) {}
    virtual void watchSharedDataManagerDidReceiveNewVFData(WatchVersefallSharedDataManager&,
                                                           const std::shared_ptr<VQUWatchTrack>&) {}
};

// The shared file "sharedVFData": the track last recognised with synchronised lyrics. The
// application writes it; a reader instance (the watch side) follows its replacements.
// Change notices and the delegate calls they cause arrive on the main queue.
class WatchVersefallSharedDataManager : public platform::FilePresenter,
                                        public std::enable_shared_from_this<WatchVersefallSharedDataManager> {
public:
    static constexpr const char* kFileName = "sharedVFData";

    static void writeSharedVFData(const VQUWatchTrack& track);

    // Creates the empty file when missing.
    static std::shared_ptr<WatchVersefallSharedDataManager> init();

    void startWatchingSharedVFData();
    void stopWatchingSharedVFData();
    void readSharedVFData();

    const std::filesystem::path& sharedVFDataURL() const { return url_; }
    std::shared_ptr<platform::Archivable> currentVFTrack() const { return currentVFTrack_; }
    void setDelegate(std::weak_ptr<WatchSharedDataManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::filesystem::path presentedItemURL() const override { return url_; }
    std::shared_ptr<platform::DispatchQueue> presentedItemOperationQueue() const override;
    void presentedItemDidChange() override { readSharedVFData(); }

private:
    std::filesystem::path url_;
    std::unique_ptr<platform::FileCoordinator> coordinator_;
    std::weak_ptr<WatchSharedDataManagerDelegate> delegate_;
    std::shared_ptr<platform::Archivable> currentVFTrack_;
    std::optional<WatchSharedFile::Stamp> lastStamp_;
};
