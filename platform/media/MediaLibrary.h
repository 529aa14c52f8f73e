#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Result.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlaylist.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Posted on the main queue, with the library as object, after files under its folder changed.
inline constexpr const char* MediaLibraryDidChangeNotification = "MediaLibraryDidChangeNotification";

// The device music library: the audio files under one folder, read with their tags and durations
// (TagLib, else libsndfile). Songs are read on first use and again after a change. A song's
// persistent ID comes from its path inside the folder, so it stays the same across runs. Its
// playlists are the .m3u/.m3u8 files there (name: the file's stem); an entry may name a video,
// which is no song of the library, or a catalogue song ("catalogue:ID"). An application's playlist
// carries its UUID, author and description as "#X-PLAYLIST-..." lines. Applications add catalogue
// songs to playlists and make their own; each write replaces the whole file at once. Access needs
// the user's authorisation, which a desktop grants unless a test or the command line says
// otherwise. Safe to use from any thread.
class MediaLibrary : public std::enable_shared_from_this<MediaLibrary> {
public:
    using Items = std::vector<std::shared_ptr<const MediaItem>>;
    // Where the default library lives; else <data root>/Music.
    static constexpr const char* kFolderEnvironmentKey = "VARNELLO_MUSIC";

    enum class AuthorizationStatus { NotDetermined, Denied, Restricted, Authorized };
    enum class Property { Title, Artist, AlbumArtist, AlbumTitle, Genre, Composer };
    struct PlaylistCreationMetadata {
        std::string name;
        std::string authorDisplayName;
        std::string descriptionText;
    };
    using PlaylistHandler = std::function<void(std::shared_ptr<const MediaPlaylist>, std::optional<Error>)>;
    using WriteHandler = std::function<void(std::optional<Error>)>;
    static constexpr const char* kErrorDomain = "MPErrorDomain";
    static constexpr const char* kCatalogueEntryPrefix = "catalogue:";
    // "The property's text contains the value", ignoring case.
    struct ContainsPredicate {
        Property property;
        std::string value;
    };

    static std::shared_ptr<MediaLibrary> defaultMediaLibrary();
    static void resetForTesting();

    static AuthorizationStatus authorizationStatus();
    // Asks the user when undetermined (they give the answer set below); the handler runs on
    // another thread with the status after the answer.
    static void requestAuthorization(std::function<void(AuthorizationStatus)> handler);
    // The user's side, for tests and the command line.
    static void setAuthorizationStatus(AuthorizationStatus status);
    static void setAuthorizationRequestAnswer(bool grant);
    static int authorizationRequestCount();

    explicit MediaLibrary(std::filesystem::path folder);
    ~MediaLibrary();
    MediaLibrary(const MediaLibrary&) = delete;
    MediaLibrary& operator=(const MediaLibrary&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Every song, ordered by path.
    Items items();
    // The songs for which every predicate holds; all songs for none.
    Items itemsMatching(const std::vector<ContainsPredicate>& predicates);
    std::shared_ptr<const MediaItem> itemWithPersistentID(MediaItem::PersistentID persistentID);
    // Every playlist, ordered by path; entries that name no readable file inside the folder are
    // left out.
    std::vector<std::shared_ptr<const MediaPlaylist>> playlists();
    // The playlist that carries the UUID, whatever it is called now; else a new one with the
    // metadata, in a file named after it inside the folder. The handler runs on another thread.
    void getPlaylistWithUUID(const std::string& uuid, const PlaylistCreationMetadata& metadata, PlaylistHandler handler);
    // Appends a catalogue song to the playlist. A product ID is letters, digits, '.', '_' or '-';
    // any other, like a playlist that has gone, is an error. The handler runs on another thread.
    void addItemWithProductID(MediaItem::PersistentID playlist, const std::string& productID, WriteHandler handler);
    // The next read scans the folder again.
    void invalidate();

    // Watches the folder (inotify) and posts MediaLibraryDidChangeNotification after a change.
    // Calls nest; the last end stops watching.
    void beginGeneratingLibraryChangeNotifications();
    void endGeneratingLibraryChangeNotifications();

    static MediaItem::PersistentID persistentIDForRelativePath(const std::string& relativePath);
    // One file as a song; none when it holds no audio either library can read.
    static std::shared_ptr<const MediaItem> readItem(const std::filesystem::path& file, const std::filesystem::path& root);
    // Text folded for caseless comparison.
    static std::string foldedText(const std::string& text);

private:
    const Items& scannedLocked();
    std::shared_ptr<const MediaPlaylist> readPlaylistLocked(const std::filesystem::path& file);
    std::vector<std::filesystem::path> playlistFiles() const;
    Result<std::shared_ptr<const MediaPlaylist>> playlistWithUUIDLocked(const std::string& uuid,
                                                                        const PlaylistCreationMetadata& metadata);
    std::optional<Error> addItemLocked(MediaItem::PersistentID playlist, const std::string& productID);
    void watch();
    void addWatch(const std::filesystem::path& folder);
    void stopWatching();

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::optional<Items> items_;
    std::map<MediaItem::PersistentID, std::shared_ptr<const MediaItem>> byID_;
    int notificationClients_ = 0;
    int inotify_ = -1;
    int wakeFd_ = -1;
    std::map<int, std::filesystem::path> watched_; // the watcher's, once it runs
    std::thread watcher_;
};

} // namespace platform
