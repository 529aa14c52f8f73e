#include "platform/data/FetchedResultsController.h"

#include <algorithm>
#include <map>
#include <set>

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

FetchedResultsController::~FetchedResultsController() { NotificationCenter::defaultCenter().removeObserver(ownSaves_); }

std::string FetchedResultsController::sectionName(ManagedObject& object) {
    if (!sectionNameKeyPath_) return {};
    if (reader_) return reader_(object);
    Value value = object.valueForKey(*sectionNameKeyPath_);
    return value.isString() ? value.string() : value.description();
}

Result<std::vector<FetchedResultsSectionInfo>> FetchedResultsController::fetchSections() {
    FetchRequest request = request_;
    // Sections need every object's values; without them only the first batch is read now.
    const bool sectioned = sectionNameKeyPath_.has_value();
    request.includesPropertyValues = sectioned || batchSize_ == 0;
    auto objects = context_->executeFetchRequest(request);
    if (!objects) return objects.error();
    std::vector<FetchedResultsSectionInfo> sections;
    for (auto& object : *objects) {
        std::string name = sectioned ? sectionName(*object) : std::string();
        if (sections.empty() || sections.back().name != name) sections.push_back({name, {}});
        sections.back().objects.push_back(object);
    }
    return sections;
}

Status FetchedResultsController::performFetch() {
    auto sections = fetchSections();
    if (!sections) return sections.error();
    sections_ = std::move(*sections);
    filledBatches_.clear();
    return Status::success();
}

std::vector<std::shared_ptr<ManagedObject>> FetchedResultsController::fetchedObjects() const {
    std::vector<std::shared_ptr<ManagedObject>> all;
    for (const auto& section : sections_) all.insert(all.end(), section.objects.begin(), section.objects.end());
    return all;
}

void FetchedResultsController::fillBatchOf(std::size_t flatIndex) {
    if (batchSize_ == 0) return;
    const std::size_t batch = flatIndex / batchSize_;
    if (batch < filledBatches_.size() && filledBatches_[batch]) return;
    if (filledBatches_.size() <= batch) filledBatches_.resize(batch + 1, false);
    filledBatches_[batch] = true;
    auto all = fetchedObjects();
    for (std::size_t i = batch * batchSize_; i < std::min(all.size(), (batch + 1) * batchSize_); ++i) {
        if (all[i]->isFault()) (void)all[i]->primitiveValueForKey({}); // any key fills the fault
    }
}

std::shared_ptr<ManagedObject> FetchedResultsController::objectAtIndexPath(const FetchedResultsIndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.row < 0 || static_cast<std::size_t>(indexPath.section) >= sections_.size())
        return nullptr;
    const auto& objects = sections_[static_cast<std::size_t>(indexPath.section)].objects;
    if (static_cast<std::size_t>(indexPath.row) >= objects.size()) return nullptr;
    std::size_t flat = 0;
    for (long s = 0; s < indexPath.section; ++s) flat += sections_[static_cast<std::size_t>(s)].objects.size();
    fillBatchOf(flat + static_cast<std::size_t>(indexPath.row));
    return objects[static_cast<std::size_t>(indexPath.row)];
}

std::optional<FetchedResultsIndexPath> FetchedResultsController::indexPathForObject(const ManagedObject& object) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& objects = sections_[s].objects;
        for (std::size_t r = 0; r < objects.size(); ++r)
            if (objects[r]->objectID() == object.objectID())
                return FetchedResultsIndexPath{static_cast<long>(s), static_cast<long>(r)};
    }
    return std::nullopt;
}

namespace {

using FetchedPositions = std::map<std::string, FetchedResultsIndexPath>;

FetchedPositions fetchedResultsPositions(const std::vector<FetchedResultsSectionInfo>& sections) {
    FetchedPositions positions;
    for (std::size_t s = 0; s < sections.size(); ++s)
        for (std::size_t r = 0; r < sections[s].objects.size(); ++r)
            positions[sections[s].objects[r]->objectID().URIRepresentation()] = {static_cast<long>(s), static_cast<long>(r)};
    return positions;
}

} // namespace

void FetchedResultsController::processChanges(const Dictionary& userInfo) {
    auto fresh = fetchSections();
    if (!fresh) return; // the old results stay until a fetch succeeds
    std::vector<FetchedResultsSectionInfo> before = std::move(sections_);
    sections_ = std::move(*fresh);
    filledBatches_.clear();
    auto delegate = delegate_.lock();
    if (!delegate) return;

    std::set<std::string> updated;
    if (auto it = userInfo.find("updated"); it != userInfo.end() && it->second.isArray())
        for (const Value& uri : it->second.array()) updated.insert(uri.string());

    const FetchedPositions oldPositions = fetchedResultsPositions(before);
    const FetchedPositions newPositions = fetchedResultsPositions(sections_);
    std::set<std::string> oldNames, newNames;
    for (const auto& section : before) oldNames.insert(section.name);
    for (const auto& section : sections_) newNames.insert(section.name);

    struct Change {
        std::shared_ptr<ManagedObject> object;
        std::optional<FetchedResultsIndexPath> from;
        FetchedResultsChangeType type;
        std::optional<FetchedResultsIndexPath> to;
    };
    std::vector<Change> changes;
    for (std::size_t s = 0; s < before.size(); ++s)
        for (std::size_t r = 0; r < before[s].objects.size(); ++r) {
            const auto& object = before[s].objects[r];
            const std::string uri = object->objectID().URIRepresentation();
            const FetchedResultsIndexPath from{static_cast<long>(s), static_cast<long>(r)};
            auto moved = newPositions.find(uri);
            if (moved == newPositions.end()) {
                changes.push_back({object, from, FetchedResultsChangeType::Delete, std::nullopt});
            } else if (before[s].name != sections_[static_cast<std::size_t>(moved->second.section)].name) {
                changes.push_back({object, from, FetchedResultsChangeType::Move, moved->second});
            } else if (updated.count(uri)) {
                changes.push_back({object, from, FetchedResultsChangeType::Update, moved->second});
            }
        }
    for (const auto& [uri, to] : newPositions)
        if (!oldPositions.count(uri))
            changes.push_back({sections_[static_cast<std::size_t>(to.section)].objects[static_cast<std::size_t>(to.row)],
                               std::nullopt, FetchedResultsChangeType::Insert, to});

    std::vector<std::pair<std::size_t, FetchedResultsChangeType>> sectionChanges;
    for (std::size_t s = 0; s < before.size(); ++s)
        if (!newNames.count(before[s].name)) sectionChanges.push_back({s, FetchedResultsChangeType::Delete});
    for (std::size_t s = 0; s < sections_.size(); ++s)
        if (!oldNames.count(sections_[s].name)) sectionChanges.push_back({s, FetchedResultsChangeType::Insert});
    if (changes.empty() && sectionChanges.empty()) return;

    delegate->controllerWillChangeContent(*this);
    for (const auto& [index, type] : sectionChanges)
        delegate->controllerDidChangeSection(*this, type == FetchedResultsChangeType::Delete ? before[index] : sections_[index],
                                             index, type);
    for (const auto& change : changes)
        delegate->controllerDidChangeObject(*this, change.object, change.from, change.type, change.to);
    delegate->controllerDidChangeContent(*this);
}

} // namespace platform
