/*
 * Keeps the results of a fetch request, divided into sections, in step with its context's saves
 * and tells a delegate what changed. The results are either a full list of objects or a window,
 * where the sections are only counted and rows are read in batches on demand. Both forms number
 * the rows from 0 across all sections, and the section starts turn such a flat index into a
 * section and row. On a save the results are fetched anew and compared with the old ones by object
 * URI, the differences are reported, and the old batches are released last.
 */
#include "platform/data/FetchedResultsController.h"
#include "platform/data/PersistentStore.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace platform {

FetchedResultsController::FetchedResultsController(FetchRequest request, std::shared_ptr<ManagedObjectContext> context,
                                                   std::optional<std::string> sectionNameKeyPath, SectionNameReader reader)
    : request_(std::move(request)), context_(std::move(context)), sectionNameKeyPath_(std::move(sectionNameKeyPath)),
      reader_(std::move(reader)) {
    // The own context's saves arrive on its queue, where this controller may be used.
    ownSaves_ = NotificationCenter::defaultCenter().addObserver(
        NSManagedObjectContextDidSaveNotification, context_.get(),
        [this](const Notification& notification) { processChanges(notification.userInfo); });
}

// The observer captured `this`, so it has to go with the controller; a later save would otherwise
// call into a destroyed object.
FetchedResultsController::~FetchedResultsController() { NotificationCenter::defaultCenter().removeObserver(ownSaves_); }

// Without a key path every object gets the same empty name and so falls into one section. A
// reader, when given, takes the place of reading the key path's value.
std::string FetchedResultsController::sectionName(ManagedObject& object) {
    if (!sectionNameKeyPath_) return {};
    if (reader_) return reader_(object);
    Value value = object.valueForKey(*sectionNameKeyPath_);
    return value.isString() ? value.string() : value.description();
}

// The group key must be the first sort key, so that the rows of a group stand together and the
// counts, added up in that order, give row positions. The request may have no offset of its own,
// because windowBatch puts the batch's offset in that field. This is asked on each fetch, so old
// and new results can differ in form; reportChanges copes with both mixtures.
bool FetchedResultsController::canReadWindow() const {
    // Unsaved changes are seen only by a fetch of objects; a dictionary count would miss them.
    return batchSize_ > 0 && sectionNameKeyPath_ && groupNamer_ && !request_.sortDescriptors.empty() &&
           request_.sortDescriptors.front().key == groupKey_ && request_.fetchOffset == 0 &&
           context_->persistentStoreCoordinator() && context_->persistentStoreCoordinator()->persistentStores().size() == 1 &&
           !context_->hasChanges();
}

Result<FetchedResultsController::Results> FetchedResultsController::fetchWindow() {
    FetchRequest counts(request_.entityName);
    counts.predicate = request_.predicate;
    counts.sortDescriptors = {request_.sortDescriptors.front()};
    counts.resultType = FetchRequest::ResultType::Dictionary;
    counts.propertiesToFetch = {groupKey_, ExpressionDescription{"count", "count:", {}, AttributeType::Integer64}};
    counts.propertiesToGroupBy = {groupKey_};
    Results results;
    results.windowed = true;
    std::size_t left = request_.fetchLimit ? request_.fetchLimit : std::numeric_limits<std::size_t>::max();
    std::size_t rows = 0;
    Status status = context_->enumerateDictionaryFetchRequest(counts, [&](Array& values) {
        // The values come in the order of propertiesToFetch: the group, then its count. A negative
        // count is raised to 0 before the cast, which would otherwise make it huge.
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max<std::int64_t>(0, values[1].integerValue())));
        if (count == 0) return;
        left -= count;
        std::string name = groupNamer_(values[0]);
        // Neighbouring groups with one name share a section. Counts 3, 2 and 4 named A, A and B
        // give A 5 rows from 0 and B 4 rows from 5; with a fetch limit of 6, B keeps 1 row.
        if (results.sections.empty() || results.sections.back().name != name) {
            results.sections.push_back({std::move(name), 0});
            results.sectionStarts.push_back(rows);
        }
        results.sections.back().count += count;
        rows += count;
    });
    if (!status) return status.error();
    return results;
}

// Leaves results_ alone and hands back new results, so a failed fetch costs neither caller the old
// ones.
Result<FetchedResultsController::Results> FetchedResultsController::fetchResults() {
    if (canReadWindow()) return fetchWindow();
    FetchRequest request = request_;
    // Sections need every object's values; without them only the first batch is read now.
    const bool sectioned = sectionNameKeyPath_.has_value();
    request.includesPropertyValues = sectioned || batchSize_ == 0;
    auto objects = context_->executeFetchRequest(request);
    if (!objects) return objects.error();
    Results results;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        std::string name = sectioned ? sectionName(*(*objects)[i]) : std::string();
        if (results.sections.empty() || results.sections.back().name != name) {
            results.sections.push_back({std::move(name), 0});
            results.sectionStarts.push_back(i);
        }
        ++results.sections.back().count;
    }
    results.objects = std::move(*objects);
    return results;
}

Status FetchedResultsController::performFetch() {
    auto results = fetchResults();
    if (!results) return results.error();
    // Must come before the assignment, which would drop the old batches without giving their
    // values back to the store.
    releaseBatches(results_);
    results_ = std::move(*results);
    return Status::success();
}

std::vector<std::shared_ptr<ManagedObject>> FetchedResultsController::fetchedObjects() {
    if (!results_.windowed) return results_.objects;
    std::vector<std::shared_ptr<ManagedObject>> all;
    const std::size_t total = results_.total();
    // A window is read through batch by batch, and batches kept earlier can be pushed out on the
    // way. The objects are copied at once because the next windowBatch call may invalidate the
    // pointer. A batch that cannot be read is left out, so the list can be shorter than the total.
    for (std::size_t batch = 0; batch * batchSize_ < total; ++batch)
        if (const Batch* read = windowBatch(batch)) all.insert(all.end(), read->objects.begin(), read->objects.end());
    return all;
}

// Fills the whole batch around one row: with a batch size of 20, row 45 fills rows 40 to 59, or up
// to the end of the list.
void FetchedResultsController::fillBatchOf(std::size_t flatIndex) {
    if (batchSize_ == 0) return;
    auto& filled = results_.filledBatches;
    const std::size_t batch = flatIndex / batchSize_;
    if (batch < filled.size() && filled[batch]) return;
    if (filled.size() <= batch) filled.resize(batch + 1, false);
    // The mark lives in the results, so a new fetch starts with no batch filled.
    filled[batch] = true;
    const auto& all = results_.objects;
    for (std::size_t i = batch * batchSize_; i < std::min(all.size(), (batch + 1) * batchSize_); ++i) {
        if (all[i]->isFault()) (void)all[i]->primitiveValueForKey({}); // any key fills the fault
    }
}

// Gives a kept batch or reads it from the store, dropping the least recently used one when the
// limit is reached. The pointer leads into the vector of batches and holds only until the next
// call. Null means the batch lies past the end or its fetch failed.
const FetchedResultsController::Batch* FetchedResultsController::windowBatch(std::size_t index) {
    auto& batches = results_.batches;
    for (auto& batch : batches)
        if (batch.index == index) {
            batch.lastUse = ++uses_;
            return &batch;
        }
    FetchRequest request = request_;
    request.fetchOffset = index * batchSize_;
    const std::size_t total = results_.total();
    if (request.fetchOffset >= total) return nullptr;
    // The last batch is cut at the total: 45 rows in batches of 20 give batch 2 the offset 40 and
    // the limit 5. The total already respects the request's own limit, so replacing that limit
    // here loses nothing.
    request.fetchLimit = std::min(batchSize_, total - request.fetchOffset);
    // Scrolling on reads on from the last row of the batch before, so a deep batch costs what
    // the first one does.
    for (const auto& kept : batches)
        if (kept.index + 1 == index && kept.objects.size() == batchSize_ && !kept.objects.back()->objectID().isTemporaryID())
            request.fetchAfterPrimaryKey = kept.objects.back()->objectID().primaryKey;
    // The key is set from a full batch alone, because only then is its last row the one at
    // fetchOffset - 1.
    auto objects = context_->executeFetchRequest(request);
    if (!objects) return nullptr;
    // A batch is dropped after the new one has been read, so a failed fetch costs none of those
    // kept.
    if (batches.size() >= kKeptBatches) {
        auto oldest = std::min_element(batches.begin(), batches.end(),
                                       [](const Batch& a, const Batch& b) { return a.lastUse < b.lastUse; });
        // The context keeps what it fetched: the values go back to the store with the batch.
        for (const auto& object : oldest->objects)
            if (!object->hasChanges()) context_->refreshObject(object, false);
        batches.erase(oldest);
    }
    batches.push_back({index, ++uses_, std::move(*objects)});
    return &batches.back();
}

// The section is the last one starting at or before the row. With starts 0 and 5, row 4 gives
// section 0, row 4, and row 6 gives section 1, row 1. There must be at least one section, or the
// subtraction wraps round.
FetchedResultsIndexPath FetchedResultsController::pathOfRow(const Results& results, std::size_t flatIndex) const {
    const auto& starts = results.sectionStarts;
    const auto section = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), flatIndex) - starts.begin()) - 1;
    return {static_cast<long>(section), static_cast<long>(flatIndex - starts[section])};
}

std::shared_ptr<ManagedObject> FetchedResultsController::objectAtIndexPath(const FetchedResultsIndexPath& indexPath) {
    const auto& sections = results_.sections;
    if (indexPath.section < 0 || indexPath.row < 0 || static_cast<std::size_t>(indexPath.section) >= sections.size())
        return nullptr;
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (static_cast<std::size_t>(indexPath.row) >= sections[section].count) return nullptr;
    const std::size_t flat = results_.sectionStarts[section] + static_cast<std::size_t>(indexPath.row);
    if (!results_.windowed) {
        fillBatchOf(flat);
        return results_.objects[flat];
    }
    const Batch* batch = windowBatch(flat / batchSize_);
    const std::size_t at = flat % batchSize_;
    // The store can have changed under a window that was not told yet.
    return batch && at < batch->objects.size() ? batch->objects[at] : nullptr;
}

// For a window this covers just the rows in kept batches; a row missing here may still be among
// the results.
FetchedResultsController::Positions FetchedResultsController::keptPositions(const Results& results) const {
    Positions positions;
    if (!results.windowed) {
        for (std::size_t i = 0; i < results.objects.size(); ++i)
            positions[results.objects[i]->objectID().URIRepresentation()] = pathOfRow(results, i);
        return positions;
    }
    for (const auto& batch : results.batches)
        for (std::size_t i = 0; i < batch.objects.size(); ++i)
            positions[batch.objects[i]->objectID().URIRepresentation()] = pathOfRow(results, batch.index * batchSize_ + i);
    return positions;
}

// Compares object IDs, so another instance standing for the same row is found too. A window is not
// read any further for this: no path can also mean that the row's batch is not kept.
std::optional<FetchedResultsIndexPath> FetchedResultsController::indexPathForObject(const ManagedObject& object) const {
    if (!results_.windowed) {
        for (std::size_t i = 0; i < results_.objects.size(); ++i)
            if (results_.objects[i]->objectID() == object.objectID()) return pathOfRow(results_, i);
        return std::nullopt;
    }
    for (const auto& batch : results_.batches)
        for (std::size_t i = 0; i < batch.objects.size(); ++i)
            if (batch.objects[i]->objectID() == object.objectID()) return pathOfRow(results_, batch.index * batchSize_ + i);
    return std::nullopt;
}

void FetchedResultsController::releaseBatches(Results& results) {
    std::set<const ManagedObject*> kept; // rows the current window read again stay filled
    // During a save the delegate may already have read rows into the new window, and these can be
    // the same objects as in the old batches. When results_ itself is released, nothing is spared
    // this way.
    if (&results != &results_)
        for (const auto& batch : results_.batches)
            for (const auto& object : batch.objects) kept.insert(object.get());
    for (const auto& batch : results.batches)
        for (const auto& object : batch.objects)
            if (!object->hasChanges() && !kept.count(object.get())) context_->refreshObject(object, false);
    results.batches.clear();
}

namespace {

// The row numbers of the URIs that name rows of `entityName`, each to its URI.
std::map<std::int64_t, const std::string*> rowsNamed(const std::set<std::string>& uris, const std::string& entityName) {
    // The map points into `uris`, so that set must outlive it.
    std::map<std::int64_t, const std::string*> rows;
    for (const auto& uri : uris)
        if (auto id = ManagedObjectID::fromURIRepresentation(uri); id && !id->isTemporaryID() && id->entityName == entityName)
            rows[id->primaryKey] = &uri;
    return rows;
}

} // namespace

// Places the wanted rows found among `count` rows from `offset` on, read as identities alone;
// those found leave `wanted`.
void FetchedResultsController::placeAmongRows(std::size_t offset, std::size_t count,
                                              std::map<std::int64_t, const std::string*>& wanted, Positions& positions) {
    if (wanted.empty() || count == 0) return;
    FetchRequest request = request_;
    request.fetchOffset = offset;
    request.fetchLimit = count;
    auto ids = context_->objectIDsForFetchRequest(request);
    // On failure `wanted` stays as it was, and its rows get no position from this read.
    if (!ids) return;
    for (std::size_t i = 0; i < ids->size() && !wanted.empty(); ++i)
        if (auto found = wanted.find((*ids)[i].primaryKey); found != wanted.end()) {
            positions[*found->second] = pathOfRow(results_, offset + i);
            wanted.erase(found);
        }
}

// The row of one saved object, none when it is not among the results: the rows sorting before
// it are counted, read from the sort keys' index the other way. Fails where they cannot be.
Result<std::optional<std::size_t>> FetchedResultsController::rowOfSaved(const std::string& uri) {
    auto id = ManagedObjectID::fromURIRepresentation(uri);
    auto object = id ? context_->objectWithID(*id) : nullptr;
    if (!object) return Error(NSCocoaErrorDomain, NSCoreDataError, "No object at " + uri);
    // With every sort direction turned round, the rows after this object are those that stand
    // before it in the results. Their count is therefore its flat index: three rows before it put
    // it at row 3.
    FetchRequest before(request_.entityName);
    before.predicate = request_.predicate;
    for (const auto& sort : request_.sortDescriptors) before.sortDescriptors.push_back({sort.key, !sort.ascending});
    before.fetchAfterPrimaryKey = id->primaryKey;
    auto rows = context_->countForFetchRequest(before);
    if (!rows) return rows.error();
    // The count tells where the object would stand, not whether it belongs there, so the predicate
    // is checked separately on the object's values.
    const bool matches =
        !request_.predicate || request_.predicate->evaluate([&](const std::string& key) { return object->valueForKey(key); });
    // A row at or past the total lies beyond the fetch limit. An empty value is a valid answer
    // here, unlike an error, which sends the caller to the full search.
    if (!matches || *rows >= results_.total()) return std::optional<std::size_t>();
    return std::optional<std::size_t>(*rows);
}

// Where the rows read before and the saved objects stand now. A save moves an unchanged row by
// at most the number of objects it changed, so the rows read before are looked for only that
// far around where they were; a saved object elsewhere is placed by counting. Whatever is not
// found so is looked for among every row.
FetchedResultsController::Positions FetchedResultsController::windowPositions(const Results& before, const Positions& kept,
                                                                              const std::set<std::string>& saved,
                                                                              const std::set<std::string>& gone) {
    Positions positions;
    const std::size_t total = results_.total();
    std::set<std::string> uris = saved;
    for (const auto& [uri, path] : kept) uris.insert(uri);
    auto wanted = rowsNamed(uris, request_.entityName);
    if (total == 0 || wanted.empty()) return positions;

    bool placed = true;
    if (!kept.empty()) {
        // With kept rows 40 to 59 and three objects saved or deleted, rows 37 to 62 are read. Kept
        // batches that lie apart make one span, including the rows between them.
        const std::size_t reach = saved.size() + gone.size();
        std::size_t first = std::numeric_limits<std::size_t>::max(), last = 0;
        for (const auto& [uri, path] : kept) {
            // The kept paths belong to the old results, so the old section starts must turn them
            // back into flat indexes.
            const std::size_t flat =
                before.sectionStarts[static_cast<std::size_t>(path.section)] + static_cast<std::size_t>(path.row);
            first = std::min(first, flat);
            last = std::max(last, flat);
        }
        const std::size_t from = first > reach ? first - reach : 0;
        const std::size_t to = std::min(total, last + reach + 1);
        if (from < to) placeAmongRows(from, to - from, wanted, positions);
        // An unchanged row still wanted has moved further than a save can move it: the store
        // changed more than the save tells.
        for (const auto& [row, uri] : wanted)
            if (!saved.count(*uri) && !gone.count(*uri)) placed = false;
    }
    // If nothing is misplaced so far, whatever is left and not saved was deleted and is dropped
    // without a position. The saved objects left over are counted into place one at a time.
    for (auto it = wanted.begin(); placed && it != wanted.end();) {
        if (!saved.count(*it->second)) {
            it = wanted.erase(it);
            continue;
        }
        auto row = rowOfSaved(*it->second);
        if (!row) {
            placed = false;
            break;
        }
        if (*row) positions[*it->second] = pathOfRow(results_, **row);
        it = wanted.erase(it);
    }
    // Looks for what is still wanted among the identities of all rows. A row not found even here
    // gets no position, and reportChanges takes it as deleted if it was held before.
    if (!placed) placeAmongRows(0, total, wanted, positions);
    return positions;
}

namespace {

std::set<std::string> savedURIs(const Dictionary& userInfo, const char* key) {
    std::set<std::string> uris;
    if (auto it = userInfo.find(key); it != userInfo.end() && it->second.isArray())
        for (const Value& uri : it->second.array()) uris.insert(uri.string());
    return uris;
}

} // namespace

void FetchedResultsController::processChanges(const Dictionary& userInfo) {
    auto fresh = fetchResults();
    if (!fresh) return; // the old results stay until a fetch succeeds
    // The new results are in place before the report, so a delegate that asks the controller
    // during a callback gets the new rows. The old ones are released afterwards, since the report
    // hands out their objects and the delegate's reads decide which of them stay filled.
    Results before = std::move(results_);
    results_ = std::move(*fresh);
    reportChanges(before, userInfo);
    releaseBatches(before);
}

void FetchedResultsController::reportChanges(const Results& before, const Dictionary& userInfo) {
    // The lock keeps the delegate alive through all the callbacks. Without a delegate the
    // comparison is skipped, though the results are already renewed.
    auto delegate = delegate_.lock();
    if (!delegate) return;

    const std::set<std::string> updated = savedURIs(userInfo, "updated");
    const std::set<std::string> inserted = savedURIs(userInfo, "inserted");
    const Positions oldPositions = keptPositions(before);
    Positions newPositions;
    if (results_.windowed) {
        // The rows read before and the saved objects are placed; the rest is only counted.
        std::set<std::string> saved = inserted;
        saved.insert(updated.begin(), updated.end());
        newPositions = windowPositions(before, oldPositions, saved, savedURIs(userInfo, "deleted"));
    } else {
        newPositions = keptPositions(results_);
    }
    std::set<std::string> oldNames, newNames;
    for (const auto& section : before.sections) oldNames.insert(section.name);
    for (const auto& section : results_.sections) newNames.insert(section.name);
    // For a window the object comes from the context by its ID, so reporting a change reads no
    // batch.
    auto objectAt = [&](const std::string& uri) -> std::shared_ptr<ManagedObject> {
        if (!results_.windowed) {
            const auto& to = newPositions.at(uri);
            return results_
                .objects[results_.sectionStarts[static_cast<std::size_t>(to.section)] + static_cast<std::size_t>(to.row)];
        }
        auto id = ManagedObjectID::fromURIRepresentation(uri);
        return id ? context_->objectWithID(*id) : nullptr;
    };
    auto beforeObject = [&](const FetchedResultsIndexPath& from) -> std::shared_ptr<ManagedObject> {
        const std::size_t flat =
            before.sectionStarts[static_cast<std::size_t>(from.section)] + static_cast<std::size_t>(from.row);
        if (!before.windowed) return before.objects[flat];
        for (const auto& batch : before.batches)
            if (flat / batchSize_ == batch.index && flat % batchSize_ < batch.objects.size())
                return batch.objects[flat % batchSize_];
        return nullptr;
    };

    struct Change {
        std::shared_ptr<ManagedObject> object;
        std::optional<FetchedResultsIndexPath> from;
        FetchedResultsChangeType type;
        std::optional<FetchedResultsIndexPath> to;
    };
    std::vector<Change> changes;
    // A row in the same named section that was not saved gives no change, even if its number
    // shifted: inserting a row at 0 reports the insert, not the rows it pushed down. A change of
    // section is tested before an update, so a row with both is reported once, as a move. A saved
    // row moved within its section is an update with both paths.
    for (const auto& [uri, from] : oldPositions) {
        auto moved = newPositions.find(uri);
        const auto& oldName = before.sections[static_cast<std::size_t>(from.section)].name;
        if (moved == newPositions.end())
            changes.push_back({beforeObject(from), from, FetchedResultsChangeType::Delete, std::nullopt});
        else if (oldName != results_.sections[static_cast<std::size_t>(moved->second.section)].name)
            changes.push_back({beforeObject(from), from, FetchedResultsChangeType::Move, moved->second});
        else if (updated.count(uri))
            changes.push_back({beforeObject(from), from, FetchedResultsChangeType::Update, moved->second});
    }
    // When a window gives way to a full list, rows that appear here without being in the save are
    // passed over in silence.
    for (const auto& [uri, to] : newPositions) {
        if (oldPositions.count(uri)) continue;
        // A window did not hold every row before: only a saved insert is known to be new.
        if (!before.windowed || inserted.count(uri))
            changes.push_back({objectAt(uri), std::nullopt, FetchedResultsChangeType::Insert, to});
        else if (updated.count(uri))
            changes.push_back({objectAt(uri), std::nullopt, FetchedResultsChangeType::Update, to});
    }
    // Changes with an old path come first, by that path, then the others by their new one. An
    // update from section 0, row 2 thus precedes a delete from section 1, row 0, and an insert at
    // section 0, row 0 follows both.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        auto key = [](const Change& c) {
            const auto& path = c.from ? *c.from : *c.to;
            return std::tuple(c.from ? 0 : 1, path.section, path.row);
        };
        return key(a) < key(b);
    });

    // A delete carries the section's index in the old results and an insert its index in the new
    // ones. A section whose index merely shifted is not listed.
    std::vector<std::pair<std::size_t, FetchedResultsChangeType>> sectionChanges;
    for (std::size_t s = 0; s < before.sections.size(); ++s)
        if (!newNames.count(before.sections[s].name)) sectionChanges.push_back({s, FetchedResultsChangeType::Delete});
    for (std::size_t s = 0; s < results_.sections.size(); ++s)
        if (!oldNames.count(results_.sections[s].name)) sectionChanges.push_back({s, FetchedResultsChangeType::Insert});
    auto countsOf = [](const Results& results) {
        std::vector<std::size_t> counts;
        for (const auto& section : results.sections) counts.push_back(section.count);
        return counts;
    };
    // The counts are compared too, because a save can change rows that a window does not hold. The
    // delegate then gets the two outer calls with nothing between them.
    if (changes.empty() && sectionChanges.empty() && countsOf(before) == countsOf(results_)) return;

    // Sections are reported before objects, so a new section is announced before the rows that go
    // into it.
    delegate->controllerWillChangeContent(*this);
    for (const auto& [index, type] : sectionChanges)
        delegate->controllerDidChangeSection(
            *this, type == FetchedResultsChangeType::Delete ? before.sections[index] : results_.sections[index], index, type);
    for (const auto& change : changes)
        delegate->controllerDidChangeObject(*this, change.object, change.from, change.type, change.to);
    delegate->controllerDidChangeContent(*this);
}

} // namespace platform
