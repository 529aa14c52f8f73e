/*
 * Serves the songs and playlists found under one folder. The first query scans the folder, caches
 * the songs sorted by path and indexes them by an ID hashed from their relative path. Playlists
 * are read from disk at each call and resolve their entries through that index, so a scan has to
 * come first. mutex_ guards the cache, and methods ending in Locked need it held. While a client
 * asks for change notifications, a thread watches the folder tree, drops the cache after a burst
 * of changes and posts one notification. The access permission lives apart from the library, under
 * its own mutex.
 */
#include "platform/media/MediaLibrary.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Hashing.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/media/MediaTagReader.h"
#include "platform/media/SndFileLibrary.h"

#include <unicode/unistr.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

namespace platform {

namespace {

[[maybe_unused]] const bool registered = ResetRegistry::add(&MediaLibrary::resetForTesting);

// Only these files are scanned as songs. Names are compared in lower case and with the dot, so the
// sets must stay in that form.
const std::set<std::string> kAudioExtensions = {".wav", ".flac", ".ogg", ".oga", ".opus", ".mp3",
                                                ".aif", ".aiff", ".m4a", ".m4b", ".caf"};
const std::set<std::string> kVideoExtensions = {".mp4", ".m4v", ".mov", ".mkv", ".webm"};
const std::set<std::string> kPlaylistExtensions = {".m3u", ".m3u8"};

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

// The user's answer to the library prompt; a desktop has none, so access is granted.
struct MediaLibraryAuthorizationState {
    std::mutex mutex;
    MediaLibrary::AuthorizationStatus status = MediaLibrary::AuthorizationStatus::Authorized;
    bool answer = true;
    int requests = 0;
};

MediaLibraryAuthorizationState& mediaLibraryAuthorization() {
    // Allocated and never freed, so a call during process exit still finds a live mutex.
    static auto* state = new MediaLibraryAuthorizationState;
    return *state;
}

// A cover picture beside the song, for formats that carry none.
std::optional<Data> folderArtwork(const std::filesystem::path& folder) {
    for (const char* name : {"cover.jpg", "cover.png", "folder.jpg"}) {
        std::error_code error;
        auto path = folder / name;
        auto size = std::filesystem::file_size(path, error);
        if (error || size == 0) continue;
        Data bytes(size);
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            const auto read = std::fread(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            if (read == bytes.size()) return bytes;
        }
    }
    return std::nullopt;
}

// Seconds, or -1 when libsndfile cannot open the file or finds no frames or rate; 88200 frames at
// 44100 Hz give 2.0.
double sndfileDuration(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* handle = sndfile().open(file.c_str(), SFM_READ, &info);
    if (!handle) return -1;
    sndfile().close(handle);
    // Some text passes as a headerless format: a file without frames is no song.
    return info.samplerate > 0 && info.frames > 0 ? static_cast<double>(info.frames) / info.samplerate : -1;
}

// Returns a reference into the item, so the item must outlive its use.
const std::optional<std::string>& field(const MediaItem& item, MediaLibrary::Property property) {
    switch (property) {
    case MediaLibrary::Property::Title: return item.title;
    case MediaLibrary::Property::Artist: return item.artist;
    case MediaLibrary::Property::AlbumArtist: return item.albumArtist;
    case MediaLibrary::Property::AlbumTitle: return item.albumTitle;
    case MediaLibrary::Property::Genre: return item.genre;
    case MediaLibrary::Property::Composer: return item.composer;
    }
    return item.title;
}

constexpr const char* kUUIDDirective = "#X-PLAYLIST-UUID:";
constexpr const char* kAuthorDirective = "#X-PLAYLIST-AUTHOR:";
constexpr const char* kDescriptionDirective = "#X-PLAYLIST-DESCRIPTION:";

std::optional<std::string> directive(const std::string& line, const char* name) {
    if (line.rfind(name, 0) != 0) return std::nullopt;
    return line.substr(std::strlen(name));
}

// One to 64 letters, digits, dots, underscores or hyphens. Barring line breaks keeps an added ID
// to a single playlist line.
bool isProductID(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

// 36 characters, hex digits in groups of 8, 4, 4, 4 and 12, so the hyphens fall at 8, 13, 18 and
// 23. Either letter case passes; the caller lowers it before comparing.
bool isUUIDText(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// A directive's text on one line.
std::string oneLine(std::string text) {
    // Without this a line break in an author or description would start a new playlist line, read
    // back as an entry or directive.
    for (auto& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// A file name of the playlist's own name: no folder separators, control characters or leading
// dot, and short enough for any file system; the name never leaves the library's folder.
std::string playlistFileStem(const std::string& name) {
    // The name "../a" becomes ".._a" when the slash is replaced, then "_a" when the leading dots
    // go; a name with nothing left becomes "Playlist".
    std::string stem;
    for (unsigned char c : name) stem += (c < 0x20 || c == 0x7f || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
    while (!stem.empty() && (stem.front() == '.' || stem.front() == ' ')) stem.erase(0, 1);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    constexpr std::size_t kMaximumBytes = 120;
    if (stem.size() > kMaximumBytes) {
        // stem[cut] is the first byte dropped. If a two-byte character fills bytes 119 and 120,
        // byte 120 is a continuation byte, cut moves to 119 and the whole character goes.
        std::size_t cut = kMaximumBytes;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut; // whole characters only
        stem.resize(cut);
    }
    return stem.empty() ? "Playlist" : stem;
}

// Codes: 0 library gone, 1 malformed ID, 2 no free file name, 3 new playlist unreadable, 4
// playlist not found, 5 no access. File errors are passed on unchanged.
Error mediaLibraryError(long code, std::string description) {
    return Error(MediaLibrary::kErrorDomain, code, std::move(description));
}

} // namespace

std::shared_ptr<MediaLibrary> MediaLibrary::defaultMediaLibrary() {
    return SharedInstance<MediaLibrary>::get([] {
        const char* chosen = std::getenv(kFolderEnvironmentKey);
        return std::make_shared<MediaLibrary>(chosen && *chosen ? std::filesystem::path(chosen)
                                                                : FileLocations::dataRoot() / "Music");
    });
}

void MediaLibrary::resetForTesting() {
    SharedInstance<MediaLibrary>::reset();
    auto& state = mediaLibraryAuthorization();
    std::lock_guard lock(state.mutex);
    state.status = AuthorizationStatus::Authorized;
    state.answer = true;
    state.requests = 0;
}

MediaLibrary::AuthorizationStatus MediaLibrary::authorizationStatus() {
    auto& state = mediaLibraryAuthorization();
    std::lock_guard lock(state.mutex);
    return state.status;
}

// An undecided status is settled by the prepared answer and counted as one request; a settled one
// is left alone. The handler runs on a global queue, outside the lock, with the status as it stood
// at the call.
void MediaLibrary::requestAuthorization(std::function<void(AuthorizationStatus)> handler) {
    auto& state = mediaLibraryAuthorization();
    AuthorizationStatus status;
    {
        std::lock_guard lock(state.mutex);
        if (state.status == AuthorizationStatus::NotDetermined) {
            ++state.requests;
            state.status = state.answer ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
        }
        status = state.status;
    }
    if (handler) DispatchQueue::global()->async([handler = std::move(handler), status] { handler(status); });
}

void MediaLibrary::setAuthorizationStatus(AuthorizationStatus status) {
    auto& state = mediaLibraryAuthorization();
    std::lock_guard lock(state.mutex);
    state.status = status;
}

void MediaLibrary::setAuthorizationRequestAnswer(bool grant) {
    auto& state = mediaLibraryAuthorization();
    std::lock_guard lock(state.mutex);
    state.answer = grant;
}

int MediaLibrary::authorizationRequestCount() {
    auto& state = mediaLibraryAuthorization();
    std::lock_guard lock(state.mutex);
    return state.requests;
}

MediaLibrary::MediaLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

MediaLibrary::~MediaLibrary() { stopWatching(); }

// The first eight digest bytes, most significant first, so leading bytes 01 and 02 give an ID that
// starts 0x0102. The path is relative to the library folder, so moving the whole folder keeps the
// IDs while renaming a file changes its ID.
MediaItem::PersistentID MediaLibrary::persistentIDForRelativePath(const std::string& relativePath) {
    const Data digest = Hashing::sha256(relativePath);
    MediaItem::PersistentID id = 0;
    for (int i = 0; i < 8; ++i) id = (id << 8) | digest[i];
    return id == 0 ? 1 : id; // 0 means "no song"
}

// Case folding goes beyond lower case: "Straße" and "STRASSE" both become "strasse". Accents stay,
// so "é" does not match "e".
std::string MediaLibrary::foldedText(const std::string& text) {
    std::string folded;
    icu::UnicodeString::fromUTF8(text).foldCase().toUTF8String(folded);
    return folded;
}

// Null means that neither libsndfile nor the tag reader could make out the file, and the scan then
// drops it. A missing title falls back to the file name and missing artwork to a picture in the
// same folder.
std::shared_ptr<const MediaItem> MediaLibrary::readItem(const std::filesystem::path& file, const std::filesystem::path& root) {
    auto item = std::make_shared<MediaItem>();
    const bool taggedLength = MediaTagReader::read(file, *item);
    // TagLib rounds short files to whole milliseconds or misses formats libsndfile knows.
    if (const double exact = sndfileDuration(file); exact >= 0)
        item->playbackDuration = exact;
    else if (!taggedLength)
        return nullptr;
    if (!item->title) item->title = file.stem().string();
    if (!item->artwork) item->artwork = folderArtwork(file.parent_path());
    // The file extension decides before the genre, so an .m4b tagged "Podcast" is an audiobook.
    if (lowerExtension(file) == ".m4b")
        item->mediaType = MediaItem::MediaTypeAudioBook;
    else if (item->genre && foldedText(*item->genre) == "podcast")
        item->mediaType = MediaItem::MediaTypePodcast;
    item->persistentID = persistentIDForRelativePath(std::filesystem::relative(file, root).generic_string());
    item->assetURL = "file://" + std::filesystem::absolute(file).string();
    return item;
}

// Call with mutex_ held. items_ is an optional, so an empty library is cached too and not
// rescanned on every call. The reference stays good only until the lock is released, as
// invalidate() may then drop the list.
const MediaLibrary::Items& MediaLibrary::scannedLocked() {
    if (items_) return *items_;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing folder sets error and gives an empty list; an error part way ends the walk and
    // keeps the files found so far.
    for (std::filesystem::recursive_directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        if (kAudioExtensions.count(lowerExtension(it->path()))) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the song order the same from scan to scan.
    std::sort(files.begin(), files.end());
    Items items;
    byID_.clear();
    for (const auto& file : files) {
        if (auto item = readItem(file, folder_)) {
            byID_[item->persistentID] = item;
            items.push_back(std::move(item));
        }
    }
    return items_.emplace(std::move(items));
}

MediaLibrary::Items MediaLibrary::items() {
    std::lock_guard lock(mutex_);
    return scannedLocked();
}

// Every predicate must hold, as a case-folded substring. With no predicates all songs match; a
// song lacking the field fails a predicate on it, even one with an empty text.
MediaLibrary::Items MediaLibrary::itemsMatching(const std::vector<ContainsPredicate>& predicates) {
    std::vector<std::pair<Property, std::string>> folded;
    for (const auto& predicate : predicates) folded.emplace_back(predicate.property, foldedText(predicate.value));
    std::lock_guard lock(mutex_);
    Items matching;
    for (const auto& item : scannedLocked()) {
        const bool all = std::all_of(folded.begin(), folded.end(), [&](const auto& predicate) {
            const auto& value = field(*item, predicate.first);
            return value && foldedText(*value).find(predicate.second) != std::string::npos;
        });
        if (all) matching.push_back(item);
    }
    return matching;
}

std::shared_ptr<const MediaItem> MediaLibrary::itemWithPersistentID(MediaItem::PersistentID persistentID) {
    std::lock_guard lock(mutex_);
    scannedLocked();
    auto found = byID_.find(persistentID);
    return found == byID_.end() ? nullptr : found->second;
}

// Takes no lock, so callers may hold mutex_. The list is not cached, and its sorted order decides
// which playlist wins when two share a UUID.
std::vector<std::filesystem::path> MediaLibrary::playlistFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && kPlaylistExtensions.count(lowerExtension(it->path()))) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::shared_ptr<const MediaPlaylist>> MediaLibrary::playlists() {
    const auto files = playlistFiles();
    std::lock_guard lock(mutex_);
    scannedLocked();
    std::vector<std::shared_ptr<const MediaPlaylist>> playlists;
    for (const auto& file : files)
        if (auto playlist = readPlaylistLocked(file)) playlists.push_back(std::move(playlist));
    return playlists;
}

// Entries are paths relative to the playlist, absolute paths or file URLs; a playlist names only
// files inside the library's folder.
std::shared_ptr<const MediaPlaylist> MediaLibrary::readPlaylistLocked(const std::filesystem::path& file) {
    // Call with mutex_ held and the songs already scanned, since an audio entry is found only
    // through byID_; one that is not there is skipped. Null means the file could not be opened.
    std::ifstream in(file);
    if (!in) return nullptr;
    auto playlist = std::make_shared<MediaPlaylist>();
    playlist->name = file.stem().string();
    playlist->persistentID = persistentIDForRelativePath(std::filesystem::relative(file, folder_).generic_string());
    std::error_code error;
    // Links and ".." are resolved on both sides, so the comparison with the root below works on
    // real paths.
    const auto root = std::filesystem::weakly_canonical(folder_, error);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte order mark would otherwise hide the first line's directive or leading '#'.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (auto value = directive(line, kUUIDDirective)) {
            std::string lower = *value;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            // Stored in lower case because playlistWithUUIDLocked compares it with a lower-cased
            // UUID.
            playlist->uuid = lower;
        } else if (auto author = directive(line, kAuthorDirective)) {
            playlist->authorDisplayName = *author;
        } else if (auto description = directive(line, kDescriptionDirective)) {
            playlist->descriptionText = *description;
        }
        if (line.empty() || line.front() == '#') continue;
        if (line.rfind(kCatalogueEntryPrefix, 0) == 0) {
            if (auto id = line.substr(std::strlen(kCatalogueEntryPrefix)); isProductID(id)) playlist->productIDs.push_back(id);
            continue;
        }
        if (line.rfind("file://", 0) == 0) line.erase(0, 7);
        std::filesystem::path entry(line);
        if (entry.is_relative()) entry = file.parent_path() / entry;
        entry = std::filesystem::weakly_canonical(entry, error);
        if (error) continue;
        const auto inside = std::filesystem::relative(entry, root, error);
        // For a playlist in the library's "lists" folder, "../songs/x.mp3" gives "songs/x.mp3" and
        // is kept; "../../x.mp3" gives "../x.mp3" and is skipped.
        if (error || inside.empty() || *inside.begin() == "..") continue;
        const auto extension = lowerExtension(entry);
        if (kAudioExtensions.count(extension)) {
            auto found = byID_.find(persistentIDForRelativePath(inside.generic_string()));
            if (found != byID_.end()) playlist->items.push_back(found->second);
        } else if (kVideoExtensions.count(extension) && std::filesystem::is_regular_file(entry, error)) {
            auto video = std::make_shared<MediaItem>();
            video->persistentID = persistentIDForRelativePath(inside.generic_string());
            video->title = entry.stem().string();
            video->mediaType = MediaItem::MediaTypeMusicVideo;
            video->assetURL = "file://" + entry.string();
            playlist->items.push_back(std::move(video));
        }
    }
    return playlist;
}

void MediaLibrary::getPlaylistWithUUID(const std::string& uuid, const PlaylistCreationMetadata& metadata,
                                       PlaylistHandler handler) {
    // The weak reference keeps queued work from holding the library alive; if it has gone, the
    // handler gets error 0.
    std::weak_ptr<MediaLibrary> weak = weak_from_this();
    DispatchQueue::global()->async([weak, uuid, metadata, handler = std::move(handler)] {
        auto self = weak.lock();
        if (!self) {
            if (handler) handler(nullptr, mediaLibraryError(0, "The music library has gone"));
            return;
        }
        std::unique_lock lock(self->mutex_);
        auto found = self->playlistWithUUIDLocked(uuid, metadata);
        // Released first so the handler can call back into the library without meeting a lock its
        // own thread holds.
        lock.unlock();
        if (!handler) return;
        if (found)
            handler(*found, std::nullopt);
        else
            handler(nullptr, found.error());
    });
}

// Under the lock, so two calls for one UUID make one playlist.
Result<std::shared_ptr<const MediaPlaylist>> MediaLibrary::playlistWithUUIDLocked(const std::string& uuid,
                                                                                  const PlaylistCreationMetadata& metadata) {
    if (authorizationStatus() != AuthorizationStatus::Authorized) return mediaLibraryError(5, "No access to the music library");
    if (!isUUIDText(uuid)) return mediaLibraryError(1, "Not a playlist UUID");
    std::string lower = uuid;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    scannedLocked();
    // A playlist that already has the UUID is returned as it is; the metadata counts only for a
    // new one.
    for (const auto& file : playlistFiles())
        if (auto playlist = readPlaylistLocked(file); playlist && playlist->uuid == lower) return playlist;
    const auto stem = playlistFileStem(metadata.name);
    std::filesystem::path file = folder_ / (stem + ".m3u8");
    // A taken "Mix.m3u8" leads to "Mix 2.m3u8" and on to "Mix 100.m3u8"; if that is taken too, the
    // search gives up with error 2.
    for (int n = 2; FileManager::fileExists(file); ++n) {
        if (n > 100) return mediaLibraryError(2, "No free name for the playlist");
        file = folder_ / (stem + " " + std::to_string(n) + ".m3u8");
    }
    const std::string text = "#EXTM3U\n" + std::string(kUUIDDirective) + lower + "\n" + kAuthorDirective +
                             oneLine(metadata.authorDisplayName) + "\n" + kDescriptionDirective +
                             oneLine(metadata.descriptionText) + "\n";
    Status written = FileManager::createDirectory(folder_);
    if (written) written = FileManager::writeAtomically(file, Data(text.begin(), text.end()));
    if (!written) return written.error();
    // Reading the file back gives the caller what a later lookup would, ID included.
    auto made = readPlaylistLocked(file);
    if (!made) return mediaLibraryError(3, "The new playlist cannot be read");
    return made;
}

void MediaLibrary::addItemWithProductID(MediaItem::PersistentID playlist, const std::string& productID, WriteHandler handler) {
    std::weak_ptr<MediaLibrary> weak = weak_from_this();
    DispatchQueue::global()->async([weak, playlist, productID, handler = std::move(handler)] {
        auto self = weak.lock();
        // Starts as the error for a library that has gone; addItemLocked replaces it, with an
        // empty value on success.
        std::optional<Error> error = mediaLibraryError(0, "The music library has gone");
        if (self) {
            std::lock_guard lock(self->mutex_);
            error = self->addItemLocked(playlist, productID);
        }
        if (handler) handler(error);
    });
}

// The playlist's file as it is, with the song's line after its last; a line that does not end
// is ended first, so the entry never joins the one before it.
std::optional<Error> MediaLibrary::addItemLocked(MediaItem::PersistentID playlist, const std::string& productID) {
    if (authorizationStatus() != AuthorizationStatus::Authorized) return mediaLibraryError(5, "No access to the music library");
    if (!isProductID(productID)) return mediaLibraryError(1, "Not a catalogue product ID");
    for (const auto& file : playlistFiles()) {
        // Playlist IDs come from the relative path, so the file is found by hashing each path
        // anew.
        if (persistentIDForRelativePath(std::filesystem::relative(file, folder_).generic_string()) != playlist) continue;
        auto bytes = FileManager::contentsOfFile(file);
        if (!bytes) return bytes.error();
        Data text = std::move(*bytes);
        if (!text.empty() && text.back() != '\n') text.push_back('\n');
        const std::string entry = std::string(kCatalogueEntryPrefix) + productID + "\n";
        text.insert(text.end(), entry.begin(), entry.end());
        if (auto written = FileManager::writeAtomically(file, text); !written) return written.error();
        return std::nullopt;
    }
    return mediaLibraryError(4, "The playlist is not in the music library");
}

void MediaLibrary::invalidate() {
    std::lock_guard lock(mutex_);
    items_.reset();
    byID_.clear();
}

// Clients are counted: the first starts the watcher and later ones only raise the count.
void MediaLibrary::beginGeneratingLibraryChangeNotifications() {
    std::lock_guard lock(mutex_);
    if (notificationClients_++ > 0) return;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (inotify_ < 0 || wakeFd_ < 0) return;
    // inotify does not cover subfolders, so each gets its own watch. This happens before the
    // thread starts, because from then on the thread itself adds to watched_.
    addWatch(folder_);
    for (std::filesystem::recursive_directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (it->is_directory()) addWatch(it->path());
    watcher_ = std::thread([this] { watch(); });
}

void MediaLibrary::addWatch(const std::filesystem::path& folder) {
    // IN_CLOSE_WRITE reports a file once its writer closes it, not at each write.
    constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    const int wd = inotify_add_watch(inotify_, folder.c_str(), kMask);
    if (wd >= 0) watched_[wd] = folder;
}

void MediaLibrary::endGeneratingLibraryChangeNotifications() {
    {
        std::lock_guard lock(mutex_);
        if (notificationClients_ == 0 || --notificationClients_ > 0) return;
    }
    // Outside the lock: the watcher takes mutex_ in invalidate(), so joining it with the lock held
    // could wait for ever.
    stopWatching();
}

void MediaLibrary::stopWatching() {
    if (watcher_.joinable()) {
        const std::uint64_t one = 1;
        // Wakes poll() in watch(), which may be waiting without a time limit. The join comes
        // before the closes, so the thread never uses a closed descriptor.
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
        watcher_.join();
    }
    if (inotify_ >= 0) close(inotify_);
    if (wakeFd_ >= 0) close(wakeFd_);
    inotify_ = wakeFd_ = -1;
    watched_.clear();
}

// Collects a burst of events (a copy writes many) and reports it once it has been quiet for a
// moment, so one change gives one notification.
void MediaLibrary::watch() {
    constexpr int kQuietMilliseconds = 150;
    std::array<char, 8192> buffer{};
    bool pending = false;
    for (;;) {
        std::array<pollfd, 2> fds{{{inotify_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
        // Waits without limit while nothing is pending, then 150 ms after the latest event: events
        // at 0, 100 and 200 ms give one report at about 350 ms.
        const int ready = poll(fds.data(), fds.size(), pending ? kQuietMilliseconds : -1);
        if (ready < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
        if (ready == 0 && pending) {
            pending = false;
            // Before the post, so an observer that asks for songs gets a new scan and not the old
            // cache.
            invalidate();
            NotificationCenter::defaultCenter().postOnMainQueue({MediaLibraryDidChangeNotification, this, {}});
            continue;
        }
        if (fds[0].revents & POLLIN) {
            // The descriptor is non-blocking, so read() fails once the queue is empty and the loop
            // ends.
            for (ssize_t n; (n = read(inotify_, buffer.data(), buffer.size())) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                    // A new folder is watched too, so files copied into it report as well.
                    if ((event->mask & IN_CREATE) && (event->mask & IN_ISDIR) && event->len > 0) {
                        // The event carries only a name, so the watch descriptor is looked up for
                        // the parent folder's path.
                        if (auto parent = watched_.find(event->wd); parent != watched_.end())
                            addWatch(parent->second / event->name);
                    }
                    // Records vary in size: the fixed header plus len bytes of name, padding
                    // included.
                    at += sizeof(inotify_event) + event->len;
                }
                pending = true;
            }
        }
    }
}

} // namespace platform
