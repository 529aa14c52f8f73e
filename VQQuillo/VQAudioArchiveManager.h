#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQDataAudioArchive.h"
#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

inline constexpr const char* VQAudioArchiveManagerErrorDomain = "VQAudioArchiveManagerErrorDomain";
inline constexpr long VQAudioArchiveManagerErrorNotAudio = 1;       // no decoder reads the archive
inline constexpr long VQAudioArchiveManagerErrorPlaybackFailed = 2; // a stage of the playback chain failed

// Keeps the encoded audio of voice queries (while the host's logging option 1 is set), one
// "audio-<UUID>.speex" file per query beside "metadata.archive" in the Documents folder, and
// plays one back through decoder -> resampler -> the audio manager's recording manager. Every
// operation runs in call order on its ".audio.archive" queue. The list is capped: past
// kMaxArchives archives or kMaxTotalBytes of audio the oldest go first. Files are readable by
// the user only.
class VQ_EXPORT VQAudioArchiveManager : public VQAudioSource, public std::enable_shared_from_this<VQAudioArchiveManager> {
public:
    using ErrorHandler = std::function<void(std::optional<platform::Error> error)>;

    static constexpr std::size_t kMaxArchives = 100;
    static constexpr std::uintmax_t kMaxTotalBytes = 16 * 1024 * 1024;

    static std::shared_ptr<VQAudioArchiveManager> instance();
    static void resetForTesting();

    VQAudioArchiveManager();

    void beginAudioArchive();
    void addAudioArchiveData(VQAudioData data);
    void endAudioArchive();
    void addTagToLastAudioArchive(const std::string& tag);
    // The handler runs on the main queue once the whole archive has been handed to playback,
    // with the chain's failure if any; on the queue with the read error when there is no audio.
    void playAudioArchive(std::shared_ptr<VQDataAudioArchive> archive, ErrorHandler completionHandler);
    void deleteAudioArchive(std::shared_ptr<VQDataAudioArchive> archive);
    // The handler runs on the queue with no error.
    void clearAudioArchivesWithCompletionHandler(ErrorHandler completionHandler);

    // A copy of the closed archives, oldest first; waits on the queue.
    std::vector<std::shared_ptr<VQDataAudioArchive>> audioArchives();

    static std::filesystem::path metaDataFilePath();
    static std::filesystem::path fullPathForFileName(const std::string& fileName);

    bool implementsAudioDestinationDidCancel() const override { return true; }
    void audioDestinationDidCancel(VQAudioDestination* destination) override {}

private:
    void loadMetaData();
    void saveMetaData();
    void prune();
    static bool recording();
    static void removeFile(const VQDataAudioArchive& archive);

    std::shared_ptr<platform::DispatchQueue> queue_;
    // Only on queue_.
    std::vector<std::shared_ptr<VQDataAudioArchive>> audioArchives_;
    std::shared_ptr<VQDataAudioArchive> audioArchive_;
};
