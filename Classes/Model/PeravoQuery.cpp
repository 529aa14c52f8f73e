/*
 * Builds, saves and restores one search, keyed by its moment: when_, printed as text, is the item
 * id and names two files, the recording and the archived result list. A query starts from a date,
 * from a stored entry or from an archive, and its results are loaded from file when first asked
 * for. numResults_ steers the rest: -1 means there is no result list, and below 1 the top results
 * are left as they are. Those labels and ids also carry the name and search id of a pending
 * search, so code that rebuilds them must respect that early exit.
 */
#include "Classes/Model/PeravoQuery.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDQuery.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/Bundle.h"

#include <cstdio>
#include <sstream>

namespace {

const bool registered = platform::ArchivableRegistry::registerClass<PeravoQuery>("PeravoQuery");

// Six decimals of seconds since the reference date, so 1.5 gives "1.500000". The text is both item
// id and file name; another format would no longer find files already written.
std::string secondsText(platform::Date date) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", date.timeIntervalSinceReferenceDate());
    return text;
}

// Anything but an array reads as absent, and elements that are not strings are dropped. With
// valueOf it keeps "absent" and "empty" apart through an archive: absent travels as a null value,
// empty as an empty array.
std::optional<std::vector<std::string>> stringsOf(const platform::Value& value) {
    if (!value.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : value.array())
        if (item.isString()) out.push_back(item.string());
    return out;
}

platform::Value valueOf(const std::optional<std::vector<std::string>>& strings) {
    if (!strings) return platform::Value();
    platform::Array array;
    for (const auto& text : *strings) array.push_back(platform::Value(text));
    return platform::Value(std::move(array));
}

} // namespace

std::shared_ptr<PeravoQuery> PeravoQuery::initWithDate(platform::Date date) {
    (void)registered;
    auto query = std::make_shared<PeravoQuery>();
    query->when_ = date;
    return query;
}

std::shared_ptr<PeravoQuery> PeravoQuery::initFromVQDQuery(VQDQuery& entry) {
    const StoredFields fields{entry.syncID(),
                              entry.queryPerformedDate(),
                              entry.queryTypeValue(),
                              entry.queryLocationLatValue(),
                              entry.queryLocationLongValue(),
                              entry.queryLocationString(),
                              entry.queryPrebufferDurationValue()};
    // The blob is held in a local because get_if returns pointers into it, null for the
    // alternative it does not hold; it has to outlive the call below.
    VQDQueryBlob blob = entry.blobItem();
    return initFromStoredFields(fields, std::get_if<std::shared_ptr<PeravoItemList>>(&blob), std::get_if<platform::Data>(&blob));
}

std::shared_ptr<PeravoQuery> PeravoQuery::initFromStoredFields(const StoredFields& fields,
                                                               const std::shared_ptr<PeravoItemList>* results,
                                                               const platform::Data* recording) {
    auto query = std::make_shared<PeravoQuery>();
    query->syncID_ = fields.syncID;
    // Set before anything else is read: the fallback to the audio file below derives its path from
    // when_.
    query->when_ = fields.performedDate.value_or(platform::Date());
    const std::int32_t type = fields.queryType;
    if (type == VQDQueryTypePending || type == VQDQueryTypeNoResult) {
        // Still pending; without its recording (the blob, else the audio file of its moment) it
        // cannot be sent again.
        if (recording && !recording->empty()) {
            query->audioData_ = *recording;
        } else {
            auto audio = query->readAudioData();
            query->blobUnreadable_ = !audio || audio->empty();
        }
        // -1 makes resetTopResults return at once, so a pending query gets no labels here.
        query->numResults_ = -1;
    } else if (results && *results) {
        query->setResults(*results);
        query->numResults_ = static_cast<std::int64_t>((*results)->count());
    } else {
        // A found search stays found when its result list cannot be read.
        query->blobUnreadable_ = true;
        // Zero rather than -1, which would make the search look pending.
        query->numResults_ = 0;
    }
    query->location_ = {fields.latitude, fields.longitude};
    query->locationString_ = fields.locationString;
    query->prebufferDuration_ = fields.prebufferDuration;
    query->format3QueryType_ = static_cast<unsigned long>(type);
    query->queryType_ = 0;
    query->resetTopResults();
    return query;
}

std::string PeravoQuery::itemId() const { return secondsText(when_); }

std::filesystem::path PeravoQuery::queryAudioDirectory() { return platform::FileLocations::libraryDirectory() / "query_audio"; }

std::filesystem::path PeravoQuery::queryAudioPathForDate(platform::Date date) {
    return queryAudioDirectory() / (secondsText(date) + ".audio");
}

// Despite the extension, the file holds the keyed archive of the result list that doWriteResults
// makes.
std::filesystem::path PeravoQuery::resultsAudioPathForDate(platform::Date date) {
    return queryAudioDirectory() / (secondsText(date) + ".xml");
}

// Loads the recording on first use and keeps it. A missing file is not remembered, so the next
// call looks on disk again.
std::optional<platform::Data> PeravoQuery::readAudioData() {
    if (!audioData_) {
        auto bytes = platform::FileManager::contentsOfFile(queryAudioPathForDate(when_));
        if (bytes) audioData_ = std::move(*bytes);
    }
    return audioData_;
}

// Absent data leaves the held recording and its file alone, but observers are still notified.
void PeravoQuery::writeAudioData(const std::optional<platform::Data>& data) {
    (void)platform::FileManager::createDirectory(queryAudioDirectory(), false);
    if (data) {
        (void)platform::FileManager::writeAtomically(queryAudioPathForDate(when_), *data);
        audioData_ = *data;
    }
    platform::NotificationCenter::defaultCenter().post(kPeravoQueryDidFinishUpdatingNotification, this);
}

// Two kinds of failure are kept apart: no value when the file cannot be read, a null list when its
// bytes do not unarchive to an item list. readResults turns the first into a count of -1 and the
// second into 0.
std::optional<std::shared_ptr<PeravoItemList>> PeravoQuery::resultsInFile() const {
    auto bytes = platform::FileManager::contentsOfFile(resultsAudioPathForDate(when_));
    if (!bytes) return std::nullopt;
    auto object = platform::KeyedUnarchiver::unarchiveObject(*bytes, PeravoItemList::archivableClasses());
    return object ? std::dynamic_pointer_cast<PeravoItemList>(*object) : nullptr;
}

std::shared_ptr<PeravoItemList> PeravoQuery::readResults() {
    if (results_) return results_;
    if (auto list = resultsInFile()) {
        setResults(*list);
        numResults_ = results_ ? static_cast<std::int64_t>(results_->count()) : 0;
    } else {
        numResults_ = -1;
    }
    if (!topResults_) resetTopResults();
    return results_;
}

// A null list does not clear the results: the current ones stay and are counted again. Passing the
// list already held returns early, leaving count and labels untouched.
void PeravoQuery::setResults(const std::shared_ptr<PeravoItemList>& list) {
    if (list && list == results_) return;
    if (list) results_ = list;
    numResults_ = results_ ? static_cast<std::int64_t>(results_->count()) : 0;
    resetTopResults();
}

// Gives the query its final date and results. An absent or empty list changes nothing, not even
// the date.
void PeravoQuery::writeResults(const std::shared_ptr<PeravoItemList>& list, platform::Date queryDate) {
    if (!list || list->count() == 0) return;
    // The old date is needed to find the recording, which is renamed at the end. when_ has to
    // change before doWriteResults, since the list's path comes from it.
    const platform::Date oldWhen = when_;
    when_ = queryDate;
    setResults(list);
    // setResults returns early if this list is already held, so the count is set here and the
    // labels are rebuilt below in either case.
    numResults_ = static_cast<std::int64_t>(list->count());
    doWriteResults(list);
    (void)platform::FileManager::moveItem(queryAudioPathForDate(oldWhen), queryAudioPathForDate(when_));
    resetTopResults();
}

void PeravoQuery::doWriteResults(const std::shared_ptr<PeravoItemList>& list) {
    if (!list) return;
    (void)platform::FileManager::createDirectory(queryAudioDirectory(), false);
    const auto bytes = platform::KeyedArchiver::archivedData(platform::ArchiveNode(list));
    (void)platform::FileManager::writeAtomically(resultsAudioPathForDate(when_), bytes);
}

void PeravoQuery::resetTopResults() {
    // Leaving early protects the name and id stored by the pending-search setters, which live in
    // these same two vectors.
    if (numResults_ < 1) return;
    topResults_ = std::vector<std::string>();
    topResultIds_ = std::vector<std::string>();
    topResults_->reserve(4);
    topResultIds_->reserve(4);
    // A list of lists is flattened until there are four labels: with inner lists of 3 and 5
    // tracks, the first gives 3, the second 1, and the loop ends.
    if (results_ && results_->contentType() == PeravoDataTypeList) {
        for (const auto& item : *results_) {
            if (topResults_->size() > 3) break;
            if (const auto* inner = dynamic_cast<const PeravoItemList*>(item.get())) addTopResultsFromList(*inner);
        }
    } else if (results_) {
        addTopResultsFromList(*results_);
    }
    // A count of 1 or more does not guarantee a label, as items of other types give none; the
    // localized text then stands in.
    if (topResults_->empty()) {
        topResults_->push_back(noResultsLabel());
        topResultIds_->push_back("");
    }
}

std::string PeravoQuery::noResultsLabel() {
    return platform::Bundle::mainBundle()->localizedString("generalNoResultsLabelStringKey");
}

// Appends to what is there, so the limit of four spans several calls. Only labels count towards
// it: an item of another type adds no label, yet still adds its id if it has one.
void PeravoQuery::addTopResultsFromList(const PeravoItemList& list) {
    if (!topResults_) topResults_ = std::vector<std::string>();
    if (!topResultIds_) topResultIds_ = std::vector<std::string>();
    for (const auto& item : list) {
        if (topResults_->size() > 3) break;
        if (!item) continue;
        switch (item->itemType()) {
        case PeravoDataTypeTrack:
        case PeravoDataTypeLyricsMatch:
            // A missing part becomes empty text but the separator stays: title "A" without an
            // artist gives "A - ".
            if (const auto* track = dynamic_cast<const PeravoTrack*>(item.get()))
                topResults_->push_back(track->title().value_or("") + " - " + track->artistName().value_or(""));
            break;
        case PeravoDataTypeArtist:
            if (const auto* artist = dynamic_cast<const PeravoArtist*>(item.get()))
                topResults_->push_back(artist->name().value_or(""));
            break;
        case PeravoDataTypeWebsite:
            if (const auto* site = dynamic_cast<const PeravoWebSite*>(item.get()))
                topResults_->push_back(site->title().value_or(""));
            break;
        default: break;
        }
        if (auto id = item->itemId()) topResultIds_->push_back(*id);
    }
}

// The name of a pending search is stored as the sole top result. With no entry, or with several,
// the fixed name for unsent searches is returned.
std::string PeravoQuery::pendingSearchTypeName() const {
    if (topResults_ && topResults_->size() == 1) return topResults_->front();
    return kUnsentSearchName;
}

// Replaces all labels with this one, which is what lets the getter recognise it; an absent name
// changes nothing.
void PeravoQuery::setPendingSearchTypeName(const std::optional<std::string>& name) {
    if (name) topResults_ = std::vector<std::string>{*name};
}

// Like the name, the id counts only when it is the sole entry.
std::optional<std::string> PeravoQuery::pendingSearchSearchId() const {
    if (topResultIds_ && topResultIds_->size() == 1) return topResultIds_->front();
    return std::nullopt;
}

void PeravoQuery::setPendingSearchSearchId(const std::optional<std::string>& searchId) {
    if (searchId) topResultIds_ = std::vector<std::string>{*searchId};
}

std::string PeravoQuery::description() const {
    std::ostringstream out;
    out << "<PeravoQuery: " << static_cast<const void*>(this) << ">";
    out << "\nwhen: " << secondsText(when_);
    out << "\ntopResults: " << valueOf(topResults_).description();
    out << "\ntopResultIds: " << valueOf(topResultIds_).description();
    out << "\nnumResults: " << numResults_;
    out << "\nqueryType: " << queryType_;
    out << "\nlocation: " << location_.first << ", " << location_.second;
    out << "\nlocationString: " << locationString_.value_or("(null)");
    out << "\ncloudUID: " << cloudUID_.value_or("(null)");
    return out.str();
}

// Neither the result list nor the recording is archived; both stay in the files named by when_, so
// the date must survive the round trip exactly. The key names have to match those in
// initWithCoder.
void PeravoQuery::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeDate(when_, "when");
    coder.encodeValue(valueOf(topResults_), "topResults");
    coder.encodeValue(valueOf(topResultIds_), "topResultIds");
    coder.encodeValue(platform::Value(), "hiddenSearchId");
    coder.encodeInt64(numResults_, "numResults");
    coder.encodeInt32(static_cast<std::int32_t>(queryType_), "queryType");
    coder.encodeFloat(prebufferDuration_, "prebufferDuration");
    coder.encodeDouble(location_.first, "latitude");
    coder.encodeDouble(location_.second, "longitude");
    coder.encodeString(locationString_, "locationString");
    coder.encodeString(cloudUID_, "cloudUID");
}

void PeravoQuery::initWithCoder(platform::KeyedUnarchiver& coder) {
    when_ = coder.decodeDate("when").value_or(platform::Date());
    topResults_ = stringsOf(coder.decodeValue("topResults"));
    topResultIds_ = stringsOf(coder.decodeValue("topResultIds"));
    numResults_ = coder.decodeInt32("numResults");
    queryType_ = static_cast<unsigned long>(coder.decodeInt32("queryType"));
    prebufferDuration_ = coder.decodeFloat("prebufferDuration");
    location_ = {coder.decodeDouble("latitude"), coder.decodeDouble("longitude")};
    locationString_ = coder.decodeString("locationString");
    cloudUID_ = coder.decodeString("cloudUID");
    // The saved count holds only while the result file exists, otherwise it becomes -1. The path
    // needs when_, decoded first. Labels decoded above survive, so a pending search keeps its
    // name.
    if (!platform::FileManager::fileExists(resultsAudioPathForDate(when_))) numResults_ = -1;
    // An archive without labels gets them from the result file, at the cost of loading the whole
    // list during decoding.
    if (numResults_ > 1 && !topResults_) {
        readResults();
        resetTopResults();
    }
    format3QueryType_ = 0;
}
