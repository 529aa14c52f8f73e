#pragma once

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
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
    std::vector<std::shared_ptr<ManagedObject>> objects;
    std::size_t numberOfObjects() const { return objects.size(); }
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
class FetchedResultsController {
public:
    // Reads the section name of an object; the default reads the key path as an attribute.
    using SectionNameReader = std::function<std::string(ManagedObject&)>;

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

    void setDelegate(std::weak_ptr<FetchedResultsControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<FetchedResultsControllerDelegate> delegate() const { return delegate_.lock(); }

    [[nodiscard]] Status performFetch();
    std::vector<std::shared_ptr<ManagedObject>> fetchedObjects() const;
    const std::vector<FetchedResultsSectionInfo>& sections() const { return sections_; }
    // Null when the index path is out of range.
    std::shared_ptr<ManagedObject> objectAtIndexPath(const FetchedResultsIndexPath& indexPath);
    std::optional<FetchedResultsIndexPath> indexPathForObject(const ManagedObject& object) const;

    // Fetches again and tells the delegate what changed; `userInfo` is a did-save notification's
    // ("updated" names the objects to report as updated).
    void processChanges(const Dictionary& userInfo);

private:
    Result<std::vector<FetchedResultsSectionInfo>> fetchSections();
    void fillBatchOf(std::size_t flatIndex);
    std::string sectionName(ManagedObject& object);

    FetchRequest request_;
    std::shared_ptr<ManagedObjectContext> context_;
    std::optional<std::string> sectionNameKeyPath_;
    SectionNameReader reader_;
    std::size_t batchSize_ = 0;
    std::weak_ptr<FetchedResultsControllerDelegate> delegate_;
    std::vector<FetchedResultsSectionInfo> sections_;
    std::vector<bool> filledBatches_;
    ObserverToken ownSaves_;
};

} // namespace platform
