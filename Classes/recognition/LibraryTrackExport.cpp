/*
 * Runs one export at a time: the segment goes to a numbered working file, is read back whole on
 * the export's thread, then passes through an encoder into a memory buffer whose finish returns to
 * the main queue. exporter_ identifies the current run: it is set at the start, cleared by
 * cancel() or the answer, and compared in answer() so that a late result is dropped. The
 * background work uses only what it captured and reaches this object again on the main queue.
 */
#include "Classes/recognition/LibraryTrackExport.h"

#include "Classes/recognition/NSMutableData+VQDAudioDestination.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/media/AssetExportSession.h"

#include <cmath>

namespace {

// Shared by all instances, so that exports running side by side get different working files.
std::atomic<long> exportCounter{0};

} // namespace

std::filesystem::path LibraryTrackExport::workingFile(long number) {
    return platform::FileLocations::libraryDirectory() / ("convert_" + std::to_string(number) + ".caf");
}

LibraryTrackExport::~LibraryTrackExport() {
    // The completion handler holds the session too, so releasing exporter_ alone need not end the
    // work.
    if (exporter_) exporter_->cancelExport();
}

void LibraryTrackExport::cancel() {
    mainSequence_.checkCalledOnValidSequence();
    if (exporter_) exporter_->cancelExport();
    // This is what silences the run: a completion already under way no longer matches in answer().
    exporter_.reset();
}

void LibraryTrackExport::importLibraryTrackSample(const std::string& assetURL, double startTime, double duration) {
    mainSequence_.checkCalledOnValidSequence();
    cancel();
    url_ = assetURL;
    const auto options = audioManager_->musicEncodingOptions();
    const auto file = workingFile(exportCounter++);
    (void)platform::FileManager::createDirectory(file.parent_path());
    auto exporter = std::make_shared<platform::AssetExportSession>(assetURL);
    // Both values are cut toward zero: 12.7 and 9.9 become 12 and 9, and a duration below 1
    // becomes 0.
    exporter->setTimeRange(std::trunc(startTime), std::trunc(duration));
    exporter->setVolume(kExportVolume);
    exporter->setSampleRate(options.sampleRate);
    exporter->setOutputFile(file);
    exporter_ = exporter;
    // Needs an object owned by a shared_ptr; otherwise this pointer is empty and no answer ever
    // comes.
    std::weak_ptr<LibraryTrackExport> weak = weak_from_this();
    // Runs on the export's own thread.
    exporter->exportAsynchronously([weak, exporter, file, options] {
        if (exporter->status() != platform::AssetExportSession::Status::Completed) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            platform::DispatchQueue::main()->async([weak, exporter] {
                if (auto self = weak.lock()) self->answer(exporter, std::nullopt);
            });
            return;
        }
        // The whole file, its header included, is what the service expects to decode.
        auto pcm = platform::FileManager::contentsOfFile(file);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        auto encoder = VQDAudioEncoderBase::encoderOfType(options.codecName);
        encoder->setSampleRate(options.sampleRate);
        encoder->setEncodingOptions(options);
        auto buffer = std::make_shared<NSMutableDataAudioDestination>();
        encoder->setAudioDestination(buffer);
        encoder->audioSourceWillBeginSending(nullptr);
        if (pcm.ok() && !pcm->empty()) encoder->audioSourceAvailableBytes(nullptr, pcm->data(), pcm->size());
        // The buffer's completion arrives on the main queue.
        encoder->audioSourceDidFinishSending(nullptr, [weak, exporter, buffer, encoder](bool) {
            // The lambda also keeps the buffer and the encoder, both locals, alive until the
            // finish has run.
            if (auto self = weak.lock()) self->answer(exporter, buffer->data());
        });
    });
}

void LibraryTrackExport::answer(const std::shared_ptr<platform::AssetExportSession>& exporter,
                                std::optional<platform::Data> data) {
    if (exporter != exporter_) return; // cancelled or replaced: no answer
    // Cleared before the delegate is told, so that it can start the next export from its callback.
    exporter_.reset();
    if (auto listener = delegate()) listener->trackExportImportDidFinishWithData(*this, std::move(data));
}
