#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One item of a folder, with the dates the file system keeps. Links are described, not followed.
struct FileItem {
    std::string name;
    std::filesystem::path path;
    bool isDirectory = false;
    bool isRegularFile = false;
    std::optional<Date> creationDate; // absent where the file system keeps no birth time
    std::optional<Date> accessDate;
    std::optional<Date> modificationDate;
    std::optional<Date> statusChangeDate;
};

// One file of a folder written whole by FileManager::writeStagedFiles.
struct StagedFile {
    std::filesystem::path path;
    Data bytes;
};

// The file operations the application uses. Errors are values in the POSIX domain with errno
// as the code; nothing throws.
class FileManager {
public:
    static constexpr const char* kErrorDomain = "NSPOSIXErrorDomain";

    // The folder's items in the order the file system lists them; names starting with "." are
    // skipped when asked.
    static Result<std::vector<FileItem>> contentsOfDirectory(const std::filesystem::path& folder, bool skipsHiddenFiles = true);
    static Result<FileItem> attributesOfItem(const std::filesystem::path& path);

    static bool fileExists(const std::filesystem::path& path);    // anything, a dangling link included
    static bool isRegularFile(const std::filesystem::path& path); // follows links
    static bool isDirectory(const std::filesystem::path& path);

    static Status createDirectory(const std::filesystem::path& path, bool withIntermediateDirectories = true);
    // Readers see the old file or the whole new one, never a part: the bytes go to a hidden file
    // beside the target, which is synced, renamed over it, and the folder synced. A regular file
    // that already holds these bytes and this mode is left as it is.
    static Status writeAtomically(const std::filesystem::path& path, const Data& bytes, unsigned mode = 0644);
    // Makes a file that does not exist yet, whole or not at all: `write` fills a hidden
    // temporary file beside it (given by name, held meanwhile so that sweeps leave it), which is
    // then synced once and linked to path. EEXIST, and nothing changed, when path exists by then.
    static Status createFileWhole(const std::filesystem::path& path,
                                  const std::function<Status(const std::filesystem::path& temp)>& write);
    // Writes files in place into a folder nobody reads yet (one that is then moved or swapped
    // in whole), then syncs them and their folders: on success every file is on the disk.
    static Status writeStagedFiles(const std::vector<StagedFile>& files, unsigned mode = 0644);
    // Removes the hidden files that writes to target left behind when the process died mid-write;
    // a write still running (in any process) holds its file, which is left alone. Answers how
    // many went.
    static std::size_t removeStaleTemporaryFiles(const std::filesystem::path& target);
    // The same for the hidden files of every target in the folder.
    static std::size_t removeStaleTemporaryFilesInFolder(const std::filesystem::path& folder);
    static bool isTemporaryFileOf(const std::string& name, const std::filesystem::path& target);
    static bool isTemporaryFileName(const std::string& name);
    static Status moveItem(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file, a link (not its target) or a folder with its contents.
    static Status removeItem(const std::filesystem::path& path);
    // Swaps two existing items in one step: each name then holds what the other held, and no
    // reader ever finds either name missing.
    static Status exchangeItems(const std::filesystem::path& first, const std::filesystem::path& second);

    // For tests: the n-th changing operation from now (create, write, move, remove, exchange;
    // 1 is the next one) fails with EIO and changes nothing; 0 turns the fault off.
    static void failNthOperationForTesting(std::size_t n);
    static Result<Data> contentsOfFile(const std::filesystem::path& path);
};

} // namespace platform
