#pragma once

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class FetchedResultsController;

// The numbering of the platform's change types.
enum class FetchedResultsChangeType : unsigned { Insert = 1, Delete = 2, Move = 3, Update = 4 };

struct FetchedResultsIndexPath {
    long section = 0;
    long row = 0;
    bool operator==(const FetchedResultsIndexPath&) const = default;
};

struct FetchedResultsSectionInfo {
    std::string name;
    std::size_t count = 0;
    std::size_t numberOfObjects() const { return count; }
};

// Told, in the controller's context, how the fetched results changed after a save.
class FetchedResultsControllerDelegate {
public:
    virtual ~FetchedResultsControllerDelegate() = default;
    virtual void controllerWillChangeContent(FetchedResultsController&) {}
    virtual void controllerDidChangeSection(FetchedResultsController&, const FetchedResultsSectionInfo&, std::size_t,
                                            FetchedResultsChangeType) {}
    virtual void controllerDidChangeObject(FetchedResultsController&, const std::shared_ptr<ManagedObject>&,
                                           std::optional<FetchedResultsIndexPath>, FetchedResultsChangeType,
                                           std::optional<FetchedResultsIndexPath>) {}
    virtual void controllerDidChangeContent(FetchedResultsController&) {}
};

// The results of one fetch request in a context, in sections named by a key path of the
// object's class. Used only where its context may be used (inside perform / performAndWait of
// a queue context). It follows the context's own saves by itself; after merging another
// context's save the owner calls processChanges with that save's user info.
//
// With a batch size and a section grouping, the controller reads a window: a fetch counts the
// rows of each section in the store, and rows are read a batch at a time as they are asked for,
// a few batches kept; a list of any length costs a few batches of memory. Change reports then
// name the rows it has read and the saved objects it can place.
class FetchedResultsController {
public:
    // Reads the section name of an object; the default reads the key path as an attribute.
    using SectionNameReader = std::function<std::string(ManagedObject&)>;
    // The section name of the rows whose grouping attribute has this value.
    using SectionGroupNamer = std::function<std::string(const Value& group)>;
    static constexpr std::size_t kKeptBatches = 8;

    FetchedResultsController(FetchRequest request, std::shared_ptr<ManagedObjectContext> context,
                             std::optional<std::string> sectionNameKeyPath = std::nullopt, SectionNameReader reader = {});
    ~FetchedResultsController();
    FetchedResultsController(const FetchedResultsController&) = delete;
    FetchedResultsController& operator=(const FetchedResultsController&) = delete;

    const FetchRequest& fetchRequest() const { return request_; }
    const std::shared_ptr<ManagedObjectContext>& managedObjectContext() const { return context_; }
    const std::optional<std::string>& sectionNameKeyPath() const { return sectionNameKeyPath_; }
    // Objects past the first batch stay faults until a row of their batch is asked for; 0 fills all.
    std::size_t fetchBatchSize() const { return batchSize_; }
    void setFetchBatchSize(std::size_t size) { batchSize_ = size; }
    // Sections are the runs of one value of `groupKey`, the request's first sort key. Read as a
    // window when a batch size is set, the context holds no unsaved change and has one store.
    void setSectionGrouping(std::string groupKey, SectionGroupNamer namer) {
        groupKey_ = std::move(groupKey);
        groupNamer_ = std::move(namer);
    }
    bool isWindowed() const { return results_.windowed; }

    void setDelegate(std::weak_ptr<FetchedResultsControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<FetchedResultsControllerDelegate> delegate() const { return delegate_.lock(); }

    [[nodiscard]] Status performFetch();
    // Every object in order (a windowed controller reads them all).
    std::vector<std::shared_ptr<ManagedObject>> fetchedObjects();
    const std::vector<FetchedResultsSectionInfo>& sections() const { return results_.sections; }
    // Null when the index path is out of range.
    std::shared_ptr<ManagedObject> objectAtIndexPath(const FetchedResultsIndexPath& indexPath);
    // Of a windowed controller, only among the rows it keeps.
    std::optional<FetchedResultsIndexPath> indexPathForObject(const ManagedObject& object) const;

    // Fetches again and tells the delegate what changed; `userInfo` is a did-save notification's
    // ("updated" names the objects to report as updated).
    void processChanges(const Dictionary& userInfo);

private:
    struct Batch {
        std::size_t index = 0;
        std::uint64_t lastUse = 0;
        std::vector<std::shared_ptr<ManagedObject>> objects;
    };
    struct Results {
        std::vector<FetchedResultsSectionInfo> sections;
        std::vector<std::size_t> sectionStarts; // each section's first row in the whole list
        bool windowed = false;
        std::vector<std::shared_ptr<ManagedObject>> objects; // all of them, unless windowed
        std::vector<bool> filledBatches;                     // unless windowed
        std::vector<Batch> batches;                          // the kept ones, when windowed
        std::size_t total() const { return sectionStarts.empty() ? 0 : sectionStarts.back() + sections.back().count; }
    };
    using Positions = std::map<std::string, FetchedResultsIndexPath>;

    bool canReadWindow() const;
    Result<Results> fetchResults();
    Result<Results> fetchWindow();
    void fillBatchOf(std::size_t flatIndex);
    const Batch* windowBatch(std::size_t index);
    FetchedResultsIndexPath pathOfRow(const Results& results, std::size_t flatIndex) const;
    Positions keptPositions(const Results& results) const;
    Positions windowPositions(const Results& before, const Positions& kept, const std::set<std::string>& saved,
                              const std::set<std::string>& gone);
    void placeAmongRows(std::size_t offset, std::size_t count, std::map<std::int64_t, const std::string*>& wanted,
                        Positions& positions);
    [[nodiscard]] Result<std::optional<std::size_t>> rowOfSaved(const std::string& uri);
    void reportChanges(const Results& before, const Dictionary& userInfo);
    // Turns the kept rows back into faults, so a window's memory stays a few batches.
    void releaseBatches(Results& results);
    std::string sectionName(ManagedObject& object);

    FetchRequest request_;
    std::shared_ptr<ManagedObjectContext> context_;
    std::optional<std::string> sectionNameKeyPath_;
    SectionNameReader reader_;
    std::string groupKey_;
    SectionGroupNamer groupNamer_;
    std::size_t batchSize_ = 0;
    std::weak_ptr<FetchedResultsControllerDelegate> delegate_;
    Results results_;
    std::uint64_t uses_ = 0;
    ObserverToken ownSaves_;
};

} // namespace platform
