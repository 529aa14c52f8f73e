#include "Classes/migration/PRVModelMigration1.h"

#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/migration/PRVModelMigration1Steps.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

platform::UserDefaults& migrationDefaults() { return platform::UserDefaults::standardUserDefaults(); }

std::mutex factoriesMutex;
std::map<std::string, PRVModelMigration1::StepFactory>& overrides() {
    static std::map<std::string, PRVModelMigration1::StepFactory> map;
    return map;
}

const char* const kCrashKeys[] = {PRVModelMigration1::kICloudSearchHistoryCrashedKey, PRVModelMigration1::kICloudBookCrashedKey,
                                  PRVModelMigration1::kBookCrashedKey, PRVModelMigration1::kSearchHistoryCrashedKey};

const char* const kFormat1Names[] = {"searches", "oldSearches", "bookmarks", "fixed_1_1_bookmarks", "query_audio"};
const char* const kFormat2Names[] = {"History.varnellohistory",   "Bookmarks.varnellobookmark", "deletedHistoryItems.data",
                                     "deletedBookmarkItems.data", "searches-preCloud",          "oldSearches-preCloud",
                                     "bookmarks-preCloud"};

} // namespace

PRVModelMigration1::~PRVModelMigration1() {
    if (stepPerformer_) stepPerformer_->setDelegate(nullptr);
}

std::vector<std::optional<PRVModelMigrationStepDescription>> PRVModelMigration1::stepList() {
    using D = PRVModelMigrationStepDescription;
    const std::optional<std::string> none;
    return {
        std::nullopt,
        D::stepDescriptionWithClassName("PRVModelMigration1_MoveICloudSearchHistoryData", kICloudSearchHistoryCrashedKey,
                                        kICloudSearchHistoryCrashedKey),
        D::stepDescriptionWithClassName("PRVModelMigration1_MoveICloudBookData", kICloudBookCrashedKey, kICloudBookCrashedKey),
        D::stepDescriptionWithClassName("PRVModelMigration1_BuildFolderStructure", none, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_CaptureFormat1Data", none, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_CaptureFormat2Data", none, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_BookFormat1To2", kBookCrashedKey, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_MergeBook2", none, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_BookFormat2To3", none, kBookCrashedKey),
        D::stepDescriptionWithClassName("PRVModelMigration1_SearchHistoryFormat1To2", kSearchHistoryCrashedKey, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_MergeSearchHistory2", none, none),
        D::stepDescriptionWithClassName("PRVModelMigration1_SearchHistoryFormat2To3", none, kSearchHistoryCrashedKey),
        D::stepDescriptionWithClassName("PRVModelMigration1_Cleanup", none, none),
    };
}

std::shared_ptr<PRVModelMigrationStepPerformerProtocol> PRVModelMigration1::stepPerformerWithClassName(const std::string& name) {
    {
        std::lock_guard lock(factoriesMutex);
        auto found = overrides().find(name);
        if (found != overrides().end()) return found->second();
    }
    auto performer = makeMigration1Step(name);
    if (!performer) {
        // The step list names only classes of this file's steps; anything else is a build fault.
        std::cerr << "No migration step class named " << name << std::endl;
        std::abort();
    }
    return performer;
}

void PRVModelMigration1::setStepFactoryForTesting(const std::string& className, StepFactory factory) {
    std::lock_guard lock(factoriesMutex);
    overrides()[className] = std::move(factory);
}

void PRVModelMigration1::resetForTesting() {
    std::lock_guard lock(factoriesMutex);
    overrides().clear();
}

bool PRVModelMigration1::currentFormatDataExists() {
    const fs::path model3 = VQDFormat3Model::standardBaseURL();
    for (const char* store : {"SearchHistoryModel", "BookModel"})
        for (const char* suffix : {".SQLStore", ".SQLStore-wal"})
            if (platform::FileManager::fileExists(model3 / (std::string(store) + suffix))) return true;
    return false;
}

// The key alone is no proof: lost or damaged preferences read as "never ran", while the stores
// on disk say otherwise, and converting then would replace them.
bool PRVModelMigration1::migrationWillRun() const {
    return !migrationDefaults().boolForKey(kRanKey) && !currentFormatDataExists();
}

void PRVModelMigration1::setUp() {
    if (!migrationWillRun()) {
        if (!migrationDefaults().boolForKey(kRanKey)) {
            migrationDefaults().setBool(true, kRanKey);
            (void)migrationDefaults().synchronize();
        }
        if (delegate_) delegate_->modelMigrationDidSetUp(*this, false);
        return;
    }
    step_ = 0;
    steps_ = stepList();
    const fs::path library = platform::FileLocations::libraryDirectory();
    auto& f = folders;
    f.migrationFolder = library / "migration";
    f.migration1Folder = f.migrationFolder / "1";
    f.migration2Folder = f.migrationFolder / "2";
    f.migration3Folder = f.migrationFolder / "3";
    f.modelFolder = f.migrationFolder / "model";
    f.model1Folder = f.modelFolder / "1";
    f.model2Folder = f.modelFolder / "2";
    f.model3Folder = f.modelFolder / "3";
    VQDSyncCenter::sharedVQDSyncCenter()->pause();
    syncPaused_ = true;
    if (delegate_) delegate_->modelMigrationDidSetUp(*this, true);
}

void PRVModelMigration1::setStepPerformer(std::shared_ptr<PRVModelMigrationStepPerformerProtocol> performer) {
    if (stepPerformer_) stepPerformer_->setDelegate(nullptr);
    stepPerformer_ = std::move(performer);
    if (stepPerformer_) stepPerformer_->setDelegate(this);
}

void PRVModelMigration1::performNextStep() {
    ++step_;
    if (step_ >= steps_.size() || !steps_[step_]) return;
    const PRVModelMigrationStepDescription description = *steps_[step_];
    setStepPerformer(stepPerformerWithClassName(description.stepClassName));
    if (description.setKey && migrationDefaults().boolForKey(*description.setKey)) skipKey_ = description.setKey;
    if (!skipKey_) {
        if (description.setKey) {
            migrationDefaults().setBool(true, *description.setKey);
            (void)migrationDefaults().synchronize();
        }
        if (delegate_) delegate_->modelMigrationWillStartStepNumber(*this, step_, description.stepClassName);
        auto performer = stepPerformer_;
        performer->performStep();
        return;
    }
    if (description.resetKey) {
        skipKey_.reset();
        migrationDefaults().removeObjectForKey(*description.resetKey);
        (void)migrationDefaults().synchronize();
    }
    if (delegate_) delegate_->modelMigrationDidCompleteStepNumber(*this, step_, std::nullopt);
}

void PRVModelMigration1::migrationStepPerformerDidCompleteStepWithError(PRVModelMigrationStepPerformerProtocol&,
                                                                        const std::optional<platform::Error>& error) {
    if (step_ < steps_.size() && steps_[step_] && steps_[step_]->resetKey) {
        skipKey_.reset();
        migrationDefaults().removeObjectForKey(*steps_[step_]->resetKey);
        (void)migrationDefaults().synchronize();
    }
    if (delegate_) delegate_->modelMigrationDidCompleteStepNumber(*this, step_, error);
}

void PRVModelMigration1::cleanUpForSuccess(bool) {
    if (syncPaused_) {
        syncPaused_ = false;
        VQDSyncCenter::sharedVQDSyncCenter()->unPause();
    }
    if (delegate_) delegate_->modelMigrationDidCleanUp(*this);
}

void PRVModelMigration1::endSpanOfRefusedStep(const char* crashFlagKey) {
    migrationDefaults().removeObjectForKey(crashFlagKey);
    (void)migrationDefaults().synchronize();
}

void PRVModelMigration1::resetMigrationCrashFlags() {
    for (const char* key : kCrashKeys) migrationDefaults().removeObjectForKey(key);
    (void)migrationDefaults().synchronize();
}

void PRVModelMigration1::rewindWithCompletion(std::function<void()> completion) {
    resetMigrationCrashFlags();
    migrationDefaults().removeObjectForKey(kRanKey);
    (void)migrationDefaults().synchronize();
    const fs::path library = platform::FileLocations::libraryDirectory();
    if (platform::FileManager::fileExists(library / "migration") || !platform::FileManager::fileExists(library / "model")) {
        if (completion) completion();
        return;
    }
    VQDSyncCenter::sharedVQDSyncCenter()->pause();
    platform::DispatchQueue::global()->async([library, completion = std::move(completion)] {
        for (const char* name : kFormat1Names)
            (void)platform::FileManager::moveItem(library / "model" / "1" / name, library / name);
        for (const char* name : kFormat2Names)
            (void)platform::FileManager::moveItem(library / "model" / "2" / name, library / name);
        (void)platform::FileManager::removeItem(library / "model");
        // This platform has no cloud container to hand the two packages back to: they stay local.
        platform::DispatchQueue::main()->async([completion] {
            VQDSyncCenter::sharedVQDSyncCenter()->unPause();
            if (completion) completion();
        });
    });
}

namespace {
[[maybe_unused]] const bool kPRVModelMigration1ResetRegistered =
    platform::ResetRegistry::add(&PRVModelMigration1::resetForTesting);
} // namespace
