/*
 * Declares both ends of the shared songs file: a static writer and a reader that is a file
 * presenter with a delegate. Make readers with init(), which sets the path and the coordinator
 * that a plainly constructed object lacks. Set the delegate before startWatchingChanges(), as that
 * call already reads the file and may report. The stored list and stamp then change with later
 * reads.
 */
#pragma once

#include "Classes/Model/VQUWatchTrack.h"
#include "Classes/Model/WatchSharedFile.h"
#include "platform/foundation/FileCoordinator.h"

#include <memory>
#include <optional>
#include <vector>

class WatchSongsIDdSharedDataManager;

class WatchSongsIDdSharedDataManagerDelegate {
public:
    virtual ~WatchSongsIDdSharedDataManagerDelegate() = default;
    // The default body is empty, so a delegate overrides it only if it wants the notice.
    virtual void watchSongsIDdSharedDataManagerDidUpdateList(WatchSongsIDdSharedDataManager&,
                                                             const std::vector<std::shared_ptr<VQUWatchTrack>>&) {}
};

// The shared file "sharedRecentlyIDdSongsData": the recently identified songs. The application
// writes it; a reader instance (the watch side) follows its replacements on the main queue.
class WatchSongsIDdSharedDataManager : public platform::FilePresenter,
                                       public std::enable_shared_from_this<WatchSongsIDdSharedDataManager> {
public:
    // Writer and reader both build their path from this name.
    static constexpr const char* kFileName = "sharedRecentlyIDdSongsData";

    static void updateSongsListWithWatchTracks(const std::vector<std::shared_ptr<VQUWatchTrack>>& tracks);

    // Creates the file holding an empty list when missing.
    static std::shared_ptr<WatchSongsIDdSharedDataManager> init();

    void startWatchingChanges();
    void stopWatchingChanges();
    void readSongsIDdData();

    const std::filesystem::path& songsIDdDataURL() const { return url_; }
    // Refers to the live member, which a later read may replace; copy the vector to keep one
    // version.
    const std::vector<std::shared_ptr<VQUWatchTrack>>& songsIDd() const { return songsIDd_; }
    void setDelegate(std::weak_ptr<WatchSongsIDdSharedDataManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::filesystem::path presentedItemURL() const override { return url_; }
    std::shared_ptr<platform::DispatchQueue> presentedItemOperationQueue() const override;
    void presentedItemDidChange() override { readSongsIDdData(); }

private:
    std::filesystem::path url_;
    std::unique_ptr<platform::FileCoordinator> coordinator_;
    // Held weakly: the delegate's owner must keep it alive, and once it is gone notices are
    // dropped.
    std::weak_ptr<WatchSongsIDdSharedDataManagerDelegate> delegate_;
    std::vector<std::shared_ptr<VQUWatchTrack>> songsIDd_;
    // None until a read has found the file.
    std::optional<WatchSharedFile::Stamp> lastStamp_;
};
