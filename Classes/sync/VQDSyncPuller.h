#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/sync/VQDSyncChanges.h"
#include "Classes/sync/VQDSyncChannel.h"
#include "platform/foundation/Error.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class VQDSyncPuller;
class VQDSyncQueue;

class VQDSyncPullerDelegate {
public:
    virtual ~VQDSyncPullerDelegate() = default;
    // Once at the end of every pull that was not cancelled; a failed pull hands an empty set.
    virtual void syncPullerDidFinish(VQDSyncPuller& puller, const std::optional<platform::Error>& error,
                                     const VQDSyncChanges& changes) = 0;
    // After a successful download.
    virtual void syncPullerPullCounts(VQDSyncPuller& puller, unsigned long adds, unsigned long deletes,
                                      unsigned long updates) = 0;
};

// Brings the server's changes of one channel into its Remote queue, which also keeps the client
// revision token and the running checksum of the server's set. Asks for the status, then the
// number of changes, then downloads them in batches, checking the checksum at the end. Call from
// the main thread; store work runs on the global queue, delegate calls on the main queue.
class VQDSyncPuller : public std::enable_shared_from_this<VQDSyncPuller> {
public:
    static constexpr unsigned long kMaxBatchSize = 100;
    // The most changes one pull takes in: a diff announcing more is refused, so a hostile
    // count cannot keep the client asking.
    static constexpr std::int64_t kMaxPulledChanges = 100000;
    static constexpr const char* kRefusalDomain = "VQDSyncPullerRefusalDomain";
    using DownloadCompletion = std::function<void(std::optional<platform::Error>, std::shared_ptr<VQDSyncChanges>)>;

    explicit VQDSyncPuller(std::shared_ptr<VQDSyncChannel> channel);

    void setDelegate(VQDSyncPullerDelegate* delegate) { delegate_ = delegate; }
    void setEnabled(bool enabled);
    bool isPulling() const { return pulling_; }
    bool isCancelled() const { return cancelled_; }
    unsigned long batchSize() const { return batchSize_; }
    void setBatchSize(unsigned long size) { batchSize_ = size; }
    void setInterBatchDelay(double seconds) { interBatchDelay_ = seconds; }

    void startPull();
    void cancelPull();

    // Stored in the Remote queue. A queue without a token has checksum 0.
    std::optional<std::string> clientRevisionToken();
    void setClientRevisionToken(const std::optional<std::string>& token);
    std::int64_t checksum();
    void setChecksum(std::int64_t checksum);
    // Both in one save: a process killed between two saves would leave a token whose checksum
    // is another revision's, and every later sync would find a mismatch.
    void setClientRevisionTokenAndChecksum(const std::optional<std::string>& token, std::int64_t checksum);
    // The last pull started without a token: its change set is the server's whole set.
    bool pulledWholeSet() const { return pulledWholeSet_; }

    // Empties the Remote queue and forgets the token.
    // Both answer on the main queue with the error of a save that failed.
    void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion);
    void emptyQueueWithCompletion(std::function<void(std::optional<platform::Error>)> completion);
    void downloadUserDataWithServerToken(std::optional<std::string> serverToken, unsigned long itemCount, unsigned long batchSize,
                                         DownloadCompletion completion);

    static std::vector<std::string> modelStoreFileNamesForChannel(const VQDSyncChannel& channel);
    // Opens the Remote store; true once after its damaged file was set aside and made anew.
    bool takeStoreRebuilt();
    std::shared_ptr<platform::ManagedObjectContext> remoteContext();

private:
    // A sync error of this code whose cause says why the answer was refused.
    platform::Error refusal(long code, const std::string& why) const;
    struct Download;

    void statusReply(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error);
    void diffReply(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error);
    void requestBatch(const std::shared_ptr<Download>& download);
    void batchReply(const std::shared_ptr<Download>& download, std::shared_ptr<VQDDataDocument> document,
                    std::optional<platform::Error> error);
    void downloadEnded(const std::optional<std::string>& serverToken, std::optional<platform::Error> error,
                       std::shared_ptr<VQDSyncChanges> changes);
    // True (and the flag cleared) when the reply belongs to a cancelled pull.
    bool dropIfCancelled();
    void fail(platform::Error error);
    void succeed(const VQDSyncChanges& changes);
    [[nodiscard]] platform::Status applyBatch(const std::shared_ptr<VQDDataElement>& actions);
    void fillChanges(VQDSyncChanges& changes);
    std::shared_ptr<VQDSyncQueue> queue(platform::ManagedObjectContext& context);

    std::shared_ptr<VQDSyncChannel> channel_;
    VQDSyncPullerDelegate* delegate_ = nullptr;
    bool enabled_ = false;
    bool pulling_ = false;
    bool cancelled_ = false;
    bool pulledWholeSet_ = false;
    unsigned long batchSize_ = 0;
    double interBatchDelay_ = 0;
    // Touched by batches applied on the global queue, one at a time.
    std::atomic<unsigned long> addCount_{0}, deleteCount_{0}, updateCount_{0};
    std::atomic<std::int64_t> checksumCalculated_{0};
    std::int64_t checksumServer_ = 0;

    std::mutex stackMutex_;
    std::shared_ptr<VQDCoreDataStack> remoteStack_;
    std::atomic<bool> storeRebuilt_ = false;
};
