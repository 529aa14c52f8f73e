/*
 * Builds the performers of migration 1 by class name and carries out the steps that move files
 * instead of converting them. The working folders have to exist before the two capture steps fill
 * them, because a copy into a missing folder fails silently. Clean-up comes last, since it moves
 * away the Library files that the captured links point to. Steps that touch files take their own
 * copy of the delegate's folders on the calling thread, work on a global queue and report
 * completion on the main queue.
 */
#include "Classes/migration/PRVModelMigration1Steps.h"

#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigration1_BookFormat1To2.h"
#include "Classes/migration/PRVModelMigration1_BookFormat2To3.h"
#include "Classes/migration/PRVModelMigration1_MergeFormat2.h"
#include "Classes/migration/PRVModelMigration1_SearchHistoryFormat1To2.h"
#include "Classes/migration/PRVModelMigration1_SearchHistoryFormat2To3.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"

#include <mutex>

namespace fs = std::filesystem;

namespace {

std::shared_ptr<PRVModelMigrationEngine> engine() { return PRVModelMigrationEngine::sharedPRVModelMigrationEngine(); }
platform::UserDefaults& stepsDefaults() { return platform::UserDefaults::standardUserDefaults(); }
fs::path library() { return platform::FileLocations::libraryDirectory(); }

// Every file operation of the capture and clean-up steps ignores its error: a missing source
// simply is not copied.
void copyItem(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // The recursive option lets one call take a folder as well as a plain file. This overload puts
    // a failure into the error code; the one without it would throw from a background block.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
}

// On POSIX systems the link is created even when its target is absent, so a captured package can
// be a dangling link. A reader has to follow the link to learn whether there is any data behind
// it.
void linkItem(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(target, link, error);
}

// The result is dropped on purpose: the clean-up lists name files of both old formats, and a
// missing one must not stop the rest.
void moveItem(const fs::path& from, const fs::path& to) { (void)platform::FileManager::moveItem(from, to); }

// Guards rememberedCloud, which the launch code writes and the cloud steps read, possibly on
// different threads.
std::mutex cloudMutex;
// Empty means that no value was handed over, which differs from false: false turns the cloud off
// whatever the defaults say, while empty lets the defaults decide.
std::optional<bool> rememberedCloud;

} // namespace

// Names are matched exactly, and a new step class needs its own line here or its name yields null.
// Each match builds a fresh performer, so state held in a step, such as the counters of the
// format-3 converters, is not carried over from an earlier run.
std::shared_ptr<PRVModelMigrationStepPerformerProtocol> makeMigration1Step(const std::string& name) {
    if (name == "PRVModelMigration1_MoveICloudSearchHistoryData")
        return std::make_shared<PRVModelMigration1_MoveICloudSearchHistoryData>();
    if (name == "PRVModelMigration1_MoveICloudBookData") return std::make_shared<PRVModelMigration1_MoveICloudBookData>();
    if (name == "PRVModelMigration1_BuildFolderStructure") return std::make_shared<PRVModelMigration1_BuildFolderStructure>();
    if (name == "PRVModelMigration1_CaptureFormat1Data") return std::make_shared<PRVModelMigration1_CaptureFormat1Data>();
    if (name == "PRVModelMigration1_CaptureFormat2Data") return std::make_shared<PRVModelMigration1_CaptureFormat2Data>();
    if (name == "PRVModelMigration1_BookFormat1To2") return std::make_shared<PRVModelMigration1_BookFormat1To2>();
    if (name == "PRVModelMigration1_MergeBook2") return std::make_shared<PRVModelMigration1_MergeBook2>();
    if (name == "PRVModelMigration1_BookFormat2To3") return std::make_shared<PRVModelMigration1_BookFormat2To3>();
    if (name == "PRVModelMigration1_SearchHistoryFormat1To2")
        return std::make_shared<PRVModelMigration1_SearchHistoryFormat1To2>();
    if (name == "PRVModelMigration1_MergeSearchHistory2") return std::make_shared<PRVModelMigration1_MergeSearchHistory2>();
    if (name == "PRVModelMigration1_SearchHistoryFormat2To3")
        return std::make_shared<PRVModelMigration1_SearchHistoryFormat2To3>();
    if (name == "PRVModelMigration1_Cleanup") return std::make_shared<PRVModelMigration1_Cleanup>();
    return nullptr;
}

// Steps 1 and 2.

void PRVModelMigration1_MoveICloudData::rememberUserWantsToUseCloud(std::optional<bool> value) {
    std::lock_guard lock(cloudMutex);
    rememberedCloud = value;
}

// Returns a copy made under the lock, so the caller can use it after the lock is released.
std::optional<bool> PRVModelMigration1_MoveICloudData::rememberedUserWantsToUseCloud() {
    std::lock_guard lock(cloudMutex);
    return rememberedCloud;
}

// Shared by steps 1 and 2. Both paths call report() before this method returns, so the caller must
// be ready for completion during the call itself. With nothing remembered and the default set to
// true, for example, it logs iCloudWasOn as true, ubiquityWasAvailable as false and reports no
// error.
void PRVModelMigration1_MoveICloudData::performStep() {
    const bool cloudWasOn = rememberedUserWantsToUseCloud().value_or(stepsDefaults().boolForKey("userWantsToUseCloud"));
    engine()->logBoolValue(cloudWasOn, "iCloudWasOn");
    if (!cloudWasOn) {
        report();
        return;
    }
    // This platform offers no cloud document container: there is nothing to bring over.
    engine()->logBoolValue(false, "ubiquityWasAvailable");
    report();
}

// Step 3.

void PRVModelMigration1_BuildFolderStructure::performStep() {
    // The crash flags are logged before the delegate is checked and before any folder is touched,
    // so the log shows the state the previous run left behind.
    auto log = engine();
    log->logBoolValue(stepsDefaults().boolForKey(PRVModelMigration1::kBookCrashedKey), "previousBookmarksCrash");
    log->logBoolValue(stepsDefaults().boolForKey(PRVModelMigration1::kSearchHistoryCrashedKey), "previousSearchHistoryCrash");
    log->logBoolValue(stepsDefaults().boolForKey(PRVModelMigration1::kICloudBookCrashedKey), "previousICloudBookCrash");
    log->logBoolValue(stepsDefaults().boolForKey(PRVModelMigration1::kICloudSearchHistoryCrashedKey),
                      "previousICloudSearchHistoryCrash");
    if (!delegate()) return;
    const auto f = delegate()->folders; // copied for the background work
    // Capturing self keeps the step alive until the block has run. shared_from_this() needs the
    // step to be owned by a shared_ptr, as those from makeMigration1Step are.
    platform::DispatchQueue::global()->async([self = shared_from_this(), f, log] {
        // Leftovers of an interrupted run are removed first, otherwise its files would mix with
        // the newly captured ones.
        if (platform::FileManager::fileExists(f.migrationFolder)) {
            log->logBoolValue(true, "migrationFolderExisted");
            (void)platform::FileManager::removeItem(f.migrationFolder);
        }
        // Parents stand before their children, so migration3Folder exists before "model" and
        // "model" before "blobs". model3Folder is left out because the clean-up step moves the
        // finished "model" folder to that path.
        for (const auto& folder : {f.migration1Folder, f.migration2Folder, f.migration3Folder, f.migration3Folder / "model",
                                   f.migration3Folder / "model" / "blobs", f.model1Folder, f.model2Folder})
            (void)platform::FileManager::createDirectory(folder);
        log->logBoolValue(true, "folderStructureBuilt");
        self->reportOnMainQueue();
    });
}

// Step 4.

void PRVModelMigration1_CaptureFormat1Data::performStep() {
    if (!delegate()) return;
    const auto f = delegate()->folders;
    platform::DispatchQueue::global()->async([self = shared_from_this(), f, log = engine()] {
        const fs::path lib = library();
        (void)platform::FileManager::removeItem(lib / "visited");
        // Ties each Library file to the two log keys for its existence and size. The copy keeps
        // the name, so "bookmarks" arrives as migration1Folder/"bookmarks", where step 6 looks for
        // it.
        const struct {
            const char* name;
            const char* existedKey;
            const char* sizeKey;
        } files[] = {{"searches", "searchHistoryExisted", "searchHistorySize"},
                     {"oldSearches", "oldSearchHistoryExisted", "oldSearchHistorySize"},
                     {"bookmarks", "bookmarksExisted", "bookmarksSize"},
                     {"fixed_1_1_bookmarks", "oldBookmarksExisted", "oldBookmarksSize"}};
        for (const auto& file : files) {
            log->logFileExistsAtURL(lib / file.name, file.existedKey);
            log->logFileSizeAtURL(lib / file.name, file.sizeKey);
            copyItem(lib / file.name, f.migration1Folder / file.name);
            // This picks one turn of the loop and does not test for the file: the audio folder is
            // counted and linked once per run, even when "oldSearches" is absent.
            if (std::string(file.name) == "oldSearches") {
                // The audio stays where it is: the captured tree only links to it.
                log->logNumberOfFilesInFolderAtURL(lib / "query_audio", "blobCount");
                linkItem(lib / "query_audio", f.migration1Folder / "query_audio");
            }
        }
        self->reportOnMainQueue();
    });
}

// Step 5.

void PRVModelMigration1_CaptureFormat2Data::performStep() {
    if (!delegate()) return;
    const auto f = delegate()->folders;
    platform::DispatchQueue::global()->async([self = shared_from_this(), f, log = engine()] {
        const fs::path lib = library();
        log->logFileExistsAtURL(lib / "History.varnellohistory", "iCloudSearchHistoryExisted");
        // The packages are linked, not copied, so the originals must stay in Library until the
        // converters are done, and a write through the link would change the original.
        linkItem(lib / "History.varnellohistory", f.migration2Folder / "History.varnellohistory");
        log->logFileExistsAtURL(lib / "Bookmarks.varnellobookmark", "iCloudBookmarksExisted");
        linkItem(lib / "Bookmarks.varnellobookmark", f.migration2Folder / "Bookmarks.varnellobookmark");
        log->logFileExistsAtURL(lib / "deletedHistoryItems.data", "iCloudDeletedSearchHistoryExisted");
        // The deleted-item list is copied, so later steps work on their own file while the
        // original waits to be archived by clean-up.
        copyItem(lib / "deletedHistoryItems.data", f.migration2Folder / "deletedHistoryItems.data");
        log->logFileExistsAtURL(lib / "deletedBookmarkItems.data", "iCloudDeletedBookmarksExisted");
        copyItem(lib / "deletedBookmarkItems.data", f.migration2Folder / "deletedBookmarkItems.data");
        self->reportOnMainQueue();
    });
}

// Step 12.

void PRVModelMigration1_Cleanup::performStep() {
    if (!delegate()) return;
    const auto f = delegate()->folders;
    platform::DispatchQueue::global()->async([self = shared_from_this(), f, log = engine()] {
        const fs::path lib = library();
        // Moving "query_audio" breaks the link made in step 4, so no step that reads audio through
        // it can run after this point.
        for (const char* name : {"searches", "oldSearches", "bookmarks", "fixed_1_1_bookmarks", "query_audio"})
            moveItem(lib / name, f.model1Folder / name);
        for (const char* name : {"History.varnellohistory", "Bookmarks.varnellobookmark", "deletedHistoryItems.data",
                                 "deletedBookmarkItems.data", "searches-preCloud", "oldSearches-preCloud", "bookmarks-preCloud"})
            moveItem(lib / name, f.model2Folder / name);
        // The converted stores and blobs join the archived old files under the model folder, so
        // that the one move below installs them all together.
        moveItem(f.migration3Folder / "model", f.model3Folder);
        // Whatever already stood at the model's place was not converted here: it is kept aside,
        // never deleted.
        if (platform::FileManager::fileExists(lib / "model")) {
            // Looks for the first free name. If "model.before-migration" and
            // "model.before-migration-2" both exist, the loop stops at "model.before-migration-3".
            fs::path aside = lib / "model.before-migration";
            for (int n = 2; platform::FileManager::fileExists(aside); ++n)
                aside = lib / ("model.before-migration-" + std::to_string(n));
            moveItem(lib / "model", aside);
        }
        // Library/model has to be vacant by now, which is why the existing folder was put aside
        // first.
        moveItem(f.modelFolder, lib / "model");
        (void)platform::FileManager::removeItem(f.migrationFolder);
        // Set only after the install, so a process that dies earlier leaves the flag unset.
        // Synchronizing writes it out without waiting for a later flush.
        stepsDefaults().setBool(true, PRVModelMigration1::kRanKey);
        (void)stepsDefaults().synchronize();
        // Measured at the installed place; the path relies on model3Folder being the folder "3"
        // inside modelFolder.
        const fs::path model3 = lib / "model" / "3";
        log->logFileSizeAtURL(model3 / "SearchHistoryModel.SQLStore", "searchhistoryFinalSize");
        log->logFileSizeAtURL(model3 / "BookModel.SQLStore", "bookmarksFinalSize");
        log->logNumberOfFilesInFolderAtURL(model3 / "blobs", "blobsFinalCount");
        log->logSizeOfFolderAtURL(model3 / "blobs", "blobsFinalTotalSize");
        // Both stacks are set down in the same main-queue block, ahead of report(), so whatever
        // the completion starts next already meets the closed stacks.
        platform::DispatchQueue::main()->async([self] {
            // A store opened before the swap still writes to the files just replaced: the next
            // use opens the installed model.
            VQDSearchHistory::standardStack()->setDownModel();
            VQDBook::standardStack()->setDownModel();
            self->report();
        });
    });
}
