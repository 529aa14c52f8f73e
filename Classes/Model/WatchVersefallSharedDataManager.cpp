/*
 * Shares a single track through a file and reports it to a delegate on the reading side. The
 * writer replaces the file; the reader registers as presenter, reads at once and reads again on
 * each change notice. The stored stamp separates the first read from later ones and silences
 * notices that bring no new version.
 */
#include "Classes/Model/WatchVersefallSharedDataManager.h"

#include "Classes/Model/WatchSharedFile.h"
#include "platform/foundation/KeyedArchiver.h"

void WatchVersefallSharedDataManager::writeSharedVFData(const VQUWatchTrack& track) {
    // The archive node takes a shared pointer, so the track is copied; the copy still shares the
    // lyrics object.
    auto copy = std::make_shared<VQUWatchTrack>(track);
    WatchSharedFile::replaceCoordinated(WatchSharedFile::urlForFileNamed(kFileName),
                                        platform::KeyedArchiver::archivedData(platform::ArchiveNode(copy)));
}

std::shared_ptr<WatchVersefallSharedDataManager> WatchVersefallSharedDataManager::init() {
    auto manager = std::make_shared<WatchVersefallSharedDataManager>();
    manager->url_ = WatchSharedFile::urlForFileNamed(kFileName);
    WatchSharedFile::createIfMissing(manager->url_, {});
    manager->coordinator_ = std::make_unique<platform::FileCoordinator>(manager->weak_from_this());
    return manager;
}

std::shared_ptr<platform::DispatchQueue> WatchVersefallSharedDataManager::presentedItemOperationQueue() const {
    return platform::DispatchQueue::main();
}

void WatchVersefallSharedDataManager::startWatchingSharedVFData() {
    // Registering first means a replacement during the initial read still brings a notice.
    platform::FileCoordinator::addFilePresenter(shared_from_this());
    readSharedVFData();
}

void WatchVersefallSharedDataManager::stopWatchingSharedVFData() { platform::FileCoordinator::removeFilePresenter(this); }

void WatchVersefallSharedDataManager::readSharedVFData() {
    const auto snapshot = WatchSharedFile::readCoordinated(*coordinator_, url_);
    // An empty file, as init() creates it, leaves the current track alone, whereas bytes that fail
    // to decode clear it.
    if (!snapshot.bytes.empty()) {
        auto decoded = platform::KeyedUnarchiver::unarchiveObject(snapshot.bytes, VQUWatchTrack::archivableClasses());
        currentVFTrack_ = decoded ? *decoded : nullptr;
    }
    const auto stamp = snapshot.stamp();
    // The admitted classes also include the lyrics class, so the root's type has to be checked
    // here.
    if (auto track = std::dynamic_pointer_cast<VQUWatchTrack>(currentVFTrack_)) {
        auto delegate = delegate_.lock();
        if (delegate && !lastStamp_)
            delegate->watchSharedDataManagerDidReadInitialData(*this, track);
        else if (delegate && lastStamp_ != stamp)
            delegate->watchSharedDataManagerDidReceiveNewVFData(*this, track);
    }
    // Recorded even when no track was reported. After a first read of the empty file, the first
    // real track therefore arrives as new data, not as initial data.
    lastStamp_ = stamp;
}
