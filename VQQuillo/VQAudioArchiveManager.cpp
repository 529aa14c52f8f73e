#include "VQQuillo/VQAudioArchiveManager.h"

#include "QuilloSDK/Quillo.h"
#include "VQQuillo/VQAAudioDecoderBase.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQAudioResampler.h"
#include "VQQuillo/VQLog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UUID.h"

#include <mutex>

namespace {

constexpr unsigned kUserOnly = 0600;

std::string randomFileName() { return "audio-" + platform::UUID().UUIDString() + ".speex"; }

} // namespace

std::shared_ptr<VQAudioArchiveManager> VQAudioArchiveManager::instance() {
    return platform::SharedInstance<VQAudioArchiveManager>::get([] {
        auto manager = std::make_shared<VQAudioArchiveManager>();
        manager->queue_->async([manager] { manager->loadMetaData(); });
        return manager;
    });
}

void VQAudioArchiveManager::resetForTesting() {
    auto old = platform::SharedInstance<VQAudioArchiveManager>::current();
    platform::SharedInstance<VQAudioArchiveManager>::reset();
    if (old) {
        old->queue_->sync([] {}); // its file work is done before the next test's folder
    }
}

VQAudioArchiveManager::VQAudioArchiveManager()
    : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".audio.archive")) {}

bool VQAudioArchiveManager::recording() { return (Quillo::loggingOptions() & QuilloLoggingOptionAudioArchive) != 0; }

std::filesystem::path VQAudioArchiveManager::metaDataFilePath() {
    return platform::FileLocations::documentsDirectory() / "metadata.archive";
}

std::filesystem::path VQAudioArchiveManager::fullPathForFileName(const std::string& fileName) {
    return platform::FileLocations::documentsDirectory() / fileName;
}

void VQAudioArchiveManager::beginAudioArchive() {
    queue_->async([self = shared_from_this()] {
        if (recording()) {
            self->audioArchive_ = std::make_shared<VQDataAudioArchive>();
            self->audioArchive_->speexAudioData = platform::Data();
        }
    });
}

void VQAudioArchiveManager::addAudioArchiveData(VQAudioData data) {
    if (!data) {
        return;
    }
    queue_->async([self = shared_from_this(), data = std::move(data)] {
        if (!recording() || !self->audioArchive_) {
            return;
        }
        platform::Data& audio = *self->audioArchive_->speexAudioData;
        // One query larger than the whole archive would only be dropped at the next save.
        if (audio.size() + data->size() <= kMaxTotalBytes) {
            audio.insert(audio.end(), data->begin(), data->end());
        }
    });
}

void VQAudioArchiveManager::endAudioArchive() {
    queue_->async([self = shared_from_this()] {
        if (!recording() || !self->audioArchive_) {
            return;
        }
        self->audioArchive_->date = platform::Clock::current()->now();
        self->audioArchives_.push_back(std::move(self->audioArchive_));
        self->audioArchive_.reset();
        self->saveMetaData();
    });
}

void VQAudioArchiveManager::addTagToLastAudioArchive(const std::string& tag) {
    queue_->async([self = shared_from_this(), tag] {
        if (!recording()) {
            return;
        }
        auto target = self->audioArchive_;
        if (!target && !self->audioArchives_.empty()) {
            target = self->audioArchives_.back();
        }
        if (target && !target->tag) {
            target->tag = tag;
        }
        self->saveMetaData();
    });
}

void VQAudioArchiveManager::removeFile(const VQDataAudioArchive& archive) {
    if (!archive.fileName) {
        return;
    }
    if (platform::Status removed = platform::FileManager::removeItem(fullPathForFileName(*archive.fileName)); !removed) {
        VQAssert(false, "archive remove error : %s", removed.error().localizedDescription().c_str());
    }
}

void VQAudioArchiveManager::deleteAudioArchive(std::shared_ptr<VQDataAudioArchive> archive) {
    queue_->async([self = shared_from_this(), archive = std::move(archive)] {
        if (!archive) {
            return;
        }
        removeFile(*archive);
        std::erase(self->audioArchives_, archive);
        self->saveMetaData();
    });
}

void VQAudioArchiveManager::clearAudioArchivesWithCompletionHandler(ErrorHandler completionHandler) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler)] {
        for (const auto& archive : self->audioArchives_) {
            removeFile(*archive);
        }
        self->audioArchives_.clear();
        self->saveMetaData();
        if (completionHandler) {
            completionHandler(std::nullopt);
        }
    });
}

std::vector<std::shared_ptr<VQDataAudioArchive>> VQAudioArchiveManager::audioArchives() {
    std::vector<std::shared_ptr<VQDataAudioArchive>> copy;
    queue_->sync([&] { copy = audioArchives_; });
    return copy;
}

void VQAudioArchiveManager::prune() {
    auto sizeOf = [](const VQDataAudioArchive& archive) -> std::uintmax_t {
        if (archive.speexAudioData) {
            return archive.speexAudioData->size();
        }
        if (archive.fileName) {
            std::error_code error;
            auto size = std::filesystem::file_size(fullPathForFileName(*archive.fileName), error);
            return error ? 0 : size;
        }
        return 0;
    };
    std::uintmax_t total = 0;
    for (const auto& archive : audioArchives_) {
        total += sizeOf(*archive);
    }
    while (!audioArchives_.empty() && (audioArchives_.size() > kMaxArchives || total > kMaxTotalBytes)) {
        auto oldest = audioArchives_.front();
        total -= std::min(total, sizeOf(*oldest));
        removeFile(*oldest);
        audioArchives_.erase(audioArchives_.begin());
    }
}

void VQAudioArchiveManager::saveMetaData() {
    prune();
    (void)platform::FileManager::createDirectory(platform::FileLocations::documentsDirectory());
    for (const auto& archive : audioArchives_) {
        if (archive->fileName) {
            continue;
        }
        std::string name = randomFileName();
        platform::Data audio = archive->speexAudioData ? *archive->speexAudioData : platform::Data();
        if (platform::FileManager::writeAtomically(fullPathForFileName(name), audio, kUserOnly)) {
            archive->fileName = name;
            archive->speexAudioData.reset();
        } else {
            VQAssert(false, "audio archive : failed to write");
        }
    }
    platform::Data metadata = platform::KeyedArchiver::archivedData(platform::ArchiveNode::fromObjects(audioArchives_));
    if (!platform::FileManager::writeAtomically(metaDataFilePath(), metadata, kUserOnly)) {
        VQAssert(false, "audio archive : save data failed");
    }
}

void VQAudioArchiveManager::loadMetaData() {
    audioArchives_.clear();
    auto bytes = platform::FileManager::contentsOfFile(metaDataFilePath());
    if (!bytes) {
        return;
    }
    auto root = platform::KeyedUnarchiver::unarchivedRoot(*bytes, {VQDataAudioArchive::kClassName});
    if (!root) {
        return;
    }
    for (const auto& node : root->list()) {
        if (auto archive = node.objectAs<VQDataAudioArchive>()) {
            audioArchives_.push_back(std::move(archive));
        }
    }
}

void VQAudioArchiveManager::playAudioArchive(std::shared_ptr<VQDataAudioArchive> archive, ErrorHandler completionHandler) {
    queue_->async([self = shared_from_this(), archive = std::move(archive), completionHandler = std::move(completionHandler)] {
        std::optional<platform::Data> audio;
        std::optional<platform::Error> readError;
        if (archive && archive->speexAudioData) {
            audio = archive->speexAudioData;
        } else if (archive && archive->fileName) {
            auto read = platform::FileManager::contentsOfFile(fullPathForFileName(*archive->fileName));
            if (read) {
                audio = std::move(*read);
            } else {
                readError = read.error();
            }
        }
        if (!audio) {
            if (completionHandler) {
                completionHandler(readError
                                      ? *readError
                                      : platform::Error(platform::FileManager::kErrorDomain, 2, "No such file or directory"));
            }
            return;
        }
        auto decoder = VQAAudioDecoderBase::decoderForAudioData(*audio);
        if (!decoder) {
            if (completionHandler) {
                completionHandler(platform::Error(VQAudioArchiveManagerErrorDomain, VQAudioArchiveManagerErrorNotAudio,
                                                  "the archive holds no audio a decoder reads"));
            }
            return;
        }
        auto audioManager = VQAudioManager::instance();
        decoder->setSkipSeconds(0);
        auto resampler = std::make_shared<VQAudioResampler>();
        resampler->setOutputSampleRate(static_cast<std::uint32_t>(audioManager->hardwareSampleRate()));
        resampler->setFrameLengthInSec(decoder->frameLengthInSec());
        decoder->setAudioDestination(resampler);
        resampler->setAudioDestination(audioManager->recordingManager());

        decoder->audioSourceWillBeginSending(self.get());
        decoder->audioSourceAvailableData(self.get(), std::make_shared<const platform::Data>(std::move(*audio)));
        decoder->audioSourceDidFinishSending(self.get(), [completionHandler](bool success) {
            if (!completionHandler) {
                return;
            }
            if (success) {
                completionHandler(std::nullopt);
            } else {
                completionHandler(platform::Error(VQAudioArchiveManagerErrorDomain, VQAudioArchiveManagerErrorPlaybackFailed,
                                                  "the archive could not be played"));
            }
        });
    });
}
