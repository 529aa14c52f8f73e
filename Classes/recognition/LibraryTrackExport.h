#pragma once

#include "Classes/recognition/LibraryTrackExportDelegate.h"
#include "platform/foundation/SequenceChecker.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class AssetExportSession;
}
class VQDAudioManager;

// Cuts one time range out of a device-library song, turns it into 16-bit mono PCM at the music
// search rate and encodes it with the recognition codec, as a query's audio would be. Started
// and cancelled on the main thread; the answer comes there too.
class LibraryTrackExport : public std::enable_shared_from_this<LibraryTrackExport> {
public:
    // The segment is exported quieter, as the service expects.
    static constexpr float kExportVolume = 0.1f;

    explicit LibraryTrackExport(std::shared_ptr<VQDAudioManager> audioManager) : audioManager_(std::move(audioManager)) {}
    ~LibraryTrackExport();

    // Cancels a running export and exports the range, both ends on whole seconds.
    void importLibraryTrackSample(const std::string& assetURL, double startTime, double duration);
    // No answer follows.
    void cancel();

    const std::string& url() const { return url_; }
    std::shared_ptr<LibraryTrackExportDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LibraryTrackExportDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isExporting() const { return exporter_ != nullptr; }

    // The working file of one export, in the Library folder.
    static std::filesystem::path workingFile(long number);

private:
    void answer(const std::shared_ptr<platform::AssetExportSession>& exporter, std::optional<platform::Data> data);

    std::shared_ptr<VQDAudioManager> audioManager_;
    std::string url_;
    std::weak_ptr<LibraryTrackExportDelegate> delegate_;
    std::shared_ptr<platform::AssetExportSession> exporter_;
    platform::SequenceChecker mainSequence_;
};
