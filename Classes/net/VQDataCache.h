#pragma once

#include "Classes/net/VQDDataCacheRecord.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Downloaded bodies kept as files in the caches folder, with an index of which file holds which
// URL's bytes, until when and when last used. Entries leave by age, expiry, a missing file or a
// caller's removal; there is no size limit. The index is saved at most once a minute while in
// use and whenever the application goes to the background (it observes the platform's notice).
class VQDataCache : public std::enable_shared_from_this<VQDataCache> {
public:
    using DataCompletion = std::function<void(std::optional<platform::Data>)>;
    using Completion = std::function<void()>;

    static constexpr const char* kIndexFileName = "SDDataCache.cache";
    static constexpr const char* kQueueLabel = "com.varnello.synch.VQFImageManager";
    static constexpr double kUnusedEntryAge = 432000; // five days without a look-up
    static constexpr double kOrphanFileAge = 86400;   // a day
    static constexpr double kSaveInterval = 60;

    static std::shared_ptr<VQDataCache> instance();
    static void resetForTesting(); // the next instance() starts afresh from the disk

    // Completions run on the cache's queue or a global queue, never on the caller's.
    // An empty URL is no URL.
    void loadDataForURL(const std::string& url, DataCompletion completion);
    std::optional<platform::Data> dataForURL(const std::string& url);
    // Files the body at the path (a file in the cache folder) for the URL; without a path the
    // URL's entry and its file go.
    void cacheFileAtPath(const std::optional<std::string>& path, const std::string& url, std::optional<platform::Date> expiration,
                         Completion completion = nullptr);
    // A fresh path in the cache folder named by a new UUID; nothing is created.
    std::optional<std::string> uniqueCacheFilePath() const;
    void applicationDidEnterBackground();
    // Empties the index at once; the body files are left to a later start's sweep.
    void purge();

    const std::optional<std::string>& cacheDirectoryPath() const { return cacheDirectoryPath_; }
    // The folder itself without a name. Absent without a folder or for a name that is not a
    // plain file name there.
    std::optional<std::string> cacheFilePathWithFileName(const std::optional<std::string>& name) const;

    struct Token {};
    explicit VQDataCache(Token);

private:
    using RecordPtr = std::shared_ptr<VQDDataCacheRecord>;

    void start();
    void createCacheDirectoryPath();
    static void ensureDirectoryExistsAtPath(const std::string& path);
    // Off the queue: the index on disk, with entries naming anything outside the folder dropped.
    std::map<std::string, RecordPtr> loadMetadata() const;
    // Queue only, from here on.
    void finishLoading(std::map<std::string, RecordPtr> loaded);
    void noteChange(const std::string& url);
    void cleanup();
    void checkRecord(const std::string& url);
    void sweepFolder();
    void infrequentlySaveMetadata();
    void saveMetadataWithCompletionHandler(Completion completion);

    // Queue only.
    void fileOnQueue(const std::optional<std::string>& path, const std::string& url, std::optional<platform::Date> expiration);
    // The file of a valid entry, touched; an expired entry goes with its file.
    std::optional<std::string> validFileForURL(const std::string& url);
    void dropIfStillNaming(const std::string& url, const std::string& name);

    // The name of a file directly in the cache folder, for a stored or given path.
    std::optional<std::string> fileNameInFolder(const std::string& path) const;
    void deleteFileLater(const std::string& name) const;

    std::shared_ptr<platform::DispatchQueue> queue_;
    // Index writes leave in the order their snapshots were taken, so an older one never lands last.
    std::shared_ptr<platform::DispatchQueue> writeQueue_;
    // The index as last written, on writeQueue_ only: each save reuses its storage.
    std::shared_ptr<platform::Data> indexBytes_ = std::make_shared<platform::Data>();
    std::optional<std::string> cacheDirectoryPath_; // set once, before any queued work
    std::map<std::string, RecordPtr> records_;
    std::optional<platform::Date> lastSaveTime_;
    platform::ScopedObserver backgroundObserver_;
    bool loading_ = false; // the index is being read
    std::set<std::string> changedWhileLoading_;
    bool purgedWhileLoading_ = false;
    std::vector<Completion> savesWhileLoading_; // run by the save made once the index is in
};
