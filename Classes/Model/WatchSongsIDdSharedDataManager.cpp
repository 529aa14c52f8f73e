/*
 * Passes the list of identified songs between two processes as one archive file. The writer
 * replaces the whole list; a reader made by init() registers as file presenter, decodes the file
 * on each change notice and tells its delegate when the stamp differs from the last one seen.
 */
#include "Classes/Model/WatchSongsIDdSharedDataManager.h"

#include "Classes/Model/WatchSharedFile.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

platform::Data archiveOf(const std::vector<std::shared_ptr<VQUWatchTrack>>& tracks) {
    return platform::KeyedArchiver::archivedData(platform::ArchiveNode::fromObjects(tracks));
}

} // namespace

void WatchSongsIDdSharedDataManager::updateSongsListWithWatchTracks(const std::vector<std::shared_ptr<VQUWatchTrack>>& tracks) {
    const auto bytes = archiveOf(tracks);
    // An empty result means there is no archive to write, so the previous file stays. An empty
    // list is different: it still goes through the archiver.
    if (bytes.empty()) return;
    WatchSharedFile::replaceCoordinated(WatchSharedFile::urlForFileNamed(kFileName), bytes);
}

std::shared_ptr<WatchSongsIDdSharedDataManager> WatchSongsIDdSharedDataManager::init() {
    auto manager = std::make_shared<WatchSongsIDdSharedDataManager>();
    manager->url_ = WatchSharedFile::urlForFileNamed(kFileName);
    WatchSharedFile::createIfMissing(manager->url_, archiveOf({}));
    // weak_from_this() yields a usable pointer only once a shared_ptr owns the manager, so this
    // cannot move into a constructor.
    manager->coordinator_ = std::make_unique<platform::FileCoordinator>(manager->weak_from_this());
    return manager;
}

std::shared_ptr<platform::DispatchQueue> WatchSongsIDdSharedDataManager::presentedItemOperationQueue() const {
    return platform::DispatchQueue::main();
}

void WatchSongsIDdSharedDataManager::startWatchingChanges() {
    // Register before the first read: a replacement made between the two steps then still brings a
    // notice.
    platform::FileCoordinator::addFilePresenter(shared_from_this());
    readSongsIDdData();
}

void WatchSongsIDdSharedDataManager::stopWatchingChanges() { platform::FileCoordinator::removeFilePresenter(this); }

void WatchSongsIDdSharedDataManager::readSongsIDdData() {
    // Read through a coordinator of its own, as the manager's is its presenter's.
    platform::FileCoordinator reader;
    const auto snapshot = WatchSharedFile::readCoordinated(reader, url_);
    auto root = platform::KeyedUnarchiver::unarchivedRoot(snapshot.bytes, VQUWatchTrack::archivableClasses());
    if (root && root->isList()) {
        std::vector<std::shared_ptr<VQUWatchTrack>> tracks;
        // The list is taken whole or not at all. If the second of three nodes is not a track,
        // songsIDd_ keeps its previous content.
        bool allTracks = true;
        for (const auto& node : root->list()) {
            auto track = node.objectAs<VQUWatchTrack>();
            if (!track)
                allTracks = false;
            else
                tracks.push_back(std::move(track));
        }
        if (allTracks) songsIDd_ = std::move(tracks);
    } else if (root && root->isValue() && root->value().isArray() && root->value().count() == 0) {
        songsIDd_.clear(); // an empty list decodes as a plain value
    }
    const auto stamp = snapshot.stamp();
    // The stamp alone decides, not whether the list was decoded anew. Without a previous stamp the
    // delegate is told in any case, so the first read reports even an empty list.
    if (!lastStamp_ || lastStamp_ != stamp) {
        if (auto delegate = delegate_.lock()) delegate->watchSongsIDdSharedDataManagerDidUpdateList(*this, songsIDd_);
    }
    lastStamp_ = stamp;
}
