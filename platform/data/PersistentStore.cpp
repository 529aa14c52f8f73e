/*
 * Keeps the objects of a model in SQLite: a table for each entity, a row for each object and a
 * column for each attribute and to-one relationship. Opening readies the connection first and the
 * schema second; after that, reads turn a FetchRequest into a SELECT and writes address rows
 * mostly by primary key. Prepared statements are cached by their SQL text on one connection, so
 * each has to be reset before its next use. The row writes begin no transaction themselves: the
 * caller begins one, writes, and commits or rolls back. A binary store is the same database held
 * in memory and written out as a whole file after a commit.
 */
#include "platform/data/PersistentStore.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/UUID.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// A quote inside the name is doubled, as SQL asks of a quoted identifier: the prefix Z_ and the
// name a"b give "Z_a""b".
std::string quoted(std::string_view prefix, std::string_view name) {
    std::string out = "\"";
    out += prefix;
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// These names are part of the store file. The schema, the queries and the look-ups in
// sqlite_master, which spell them without quotes, have to agree on the pattern; changing it would
// leave the tables of existing stores unfound.
std::string table(const EntityDescription& entity) { return quoted("Z_", entity.name()); }
std::string column(std::string_view name) { return quoted("Z_", name); }

// The model's indexes: a to-one relationship's column and every indexed attribute, by index name.
std::vector<std::pair<std::string, std::string>> indexDefinitions(const EntityDescription& entity) {
    // Each pair holds the bare name, as sqlite_master lists it, and the text that follows CREATE
    // INDEX. An entity Item with an indexed attribute date gives Z_Item_date and "Z_Item_date" ON
    // "Z_Item" ("Z_date"). Presence is looked up by the first and the index is made by the second,
    // so both must spell the same name.
    std::vector<std::pair<std::string, std::string>> indexes;
    auto add = [&](const std::string& name) {
        indexes.emplace_back("Z_" + entity.name() + "_" + name,
                             quoted("Z_" + entity.name() + "_", name) + " ON " + table(entity) + " (" + column(name) + ")");
    };
    for (const auto& relationship : entity.relationships())
        if (!relationship.toMany) add(relationship.name);
    for (const auto& attribute : entity.attributes())
        if (attribute.indexed) add(attribute.name);
    // Columns keep their declared order, which decides what the index is good for: a and b give
    // Z_Item_a_b, which serves a search on a, or on a and b, but hardly one on b alone.
    for (const auto& names : entity.compoundIndexes()) {
        std::string name = "Z_" + entity.name(), columns;
        for (const auto& attribute : names) {
            name += "_" + attribute;
            columns += (columns.empty() ? "" : ", ") + column(attribute);
        }
        indexes.emplace_back(name, quoted("", name) + " ON " + table(entity) + " (" + columns + ")");
    }
    return indexes;
}

// A to-one relationship reads and compares as the primary key of the row it names.
bool isToOne(const EntityDescription& entity, std::string_view name) {
    // An unknown name and a to-many relationship both answer false, since neither has a column in
    // this entity's table.
    const RelationshipDescription* relationship = entity.relationshipNamed(name);
    return relationship && !relationship->toMany;
}

// Zero means that no limit or no offset is set. SQLite's grammar allows OFFSET only after LIMIT,
// so an offset of 20 alone becomes " LIMIT -1 OFFSET 20".
std::string limitClause(const FetchRequest& request) {
    if (!request.fetchLimit && !request.fetchOffset) return {};
    // SQLite takes a negative limit as none.
    std::string clause = " LIMIT " + (request.fetchLimit ? std::to_string(request.fetchLimit) : std::string("-1"));
    if (request.fetchOffset) clause += " OFFSET " + std::to_string(request.fetchOffset);
    return clause;
}

// A WHERE clause (empty, or " WHERE " and a condition) that also asks for `condition`.
std::string withCondition(const std::string& where, const std::string& condition) {
    // The old condition is bracketed because AND binds tighter than OR: " WHERE a OR b" with c
    // becomes " WHERE (a OR b) AND c". The new condition stands last, so its bound values must
    // come after those of the old one.
    constexpr std::string_view kWhere = " WHERE ";
    if (where.empty()) return std::string(kWhere) + condition;
    return std::string(kWhere) + "(" + where.substr(kWhere.size()) + ") AND " + condition;
}

// The type sets the column's affinity and has to suit what bind stores: a date goes in as a REAL
// number of seconds. Types not named here, Boolean among them, share INTEGER, and columnValue uses
// the attribute's type to tell them apart again.
std::string sqlType(AttributeType type) {
    switch (type) {
    case AttributeType::String: return "TEXT";
    case AttributeType::Binary: return "BLOB";
    case AttributeType::Double:
    case AttributeType::Float:
    case AttributeType::Date: return "REAL";
    default: return "INTEGER";
    }
}

// Pragmas cannot take bound parameters; only plain words and numbers pass.
bool isPlainWord(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Parameter numbers start at 1, while the arrays of bound values start at 0, so callers add one. A
// value of a type without a case here is stored as null.
int bind(sqlite3_stmt* statement, int index, const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return sqlite3_bind_null(statement, index);
    case Value::Type::Bool:
    case Value::Type::Integer: return sqlite3_bind_int64(statement, index, value.integerValue());
    case Value::Type::Real: return sqlite3_bind_double(statement, index, value.doubleValue());
    case Value::Type::Date: return sqlite3_bind_double(statement, index, value.dateValue()->timeIntervalSinceReferenceDate());
    case Value::Type::String:
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the Value need not outlive this
        // call. The length is passed along, so a zero byte inside the text does not end it.
        return sqlite3_bind_text(statement, index, value.string().data(), static_cast<int>(value.string().size()),
                                 SQLITE_TRANSIENT);
    case Value::Type::Data:
        return sqlite3_bind_blob(statement, index, value.data().data(), static_cast<int>(value.data().size()), SQLITE_TRANSIENT);
    default: return sqlite3_bind_null(statement, index);
    }
}

// Resets a statement when the scope ends, so cached statements are always ready for reuse.
struct Reset {
    // A SELECT left part way holds its read lock, and old bindings would leak into the next use,
    // where a parameter left unbound should be null. Declared right after the statement is
    // fetched, this also covers the early error returns.
    sqlite3_stmt* statement;
    ~Reset() {
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

// Rows alike in every sort key come in row order, the way the last key runs: an index on the
// keys then gives the order as it is, with no sorting of its rows.
std::string tieBreak(const FetchRequest& request) {
    // Sorting by date downwards gives "Z_date" DESC, Z_PK DESC. afterAnchorCondition compares Z_PK
    // in the same direction as the keys, so the two have to change together.
    return !request.sortDescriptors.empty() && !request.sortDescriptors.back().ascending ? "Z_PK DESC" : "Z_PK";
}

// The answer is pasted into the SQL text, so this fixed list bounds what can get there; nullptr
// makes visitDictionaryRows refuse the request.
const char* aggregateFunction(const std::string& name) {
    if (name == "min:") return "MIN";
    if (name == "max:") return "MAX";
    if (name == "sum:") return "SUM";
    if (name == "average:") return "AVG";
    if (name == "count:") return "COUNT";
    return nullptr;
}

} // namespace

PersistentStore::PersistentStore(std::string type, std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model)
    : type_(std::move(type)), path_(std::move(path)), model_(std::move(model)) {}

PersistentStore::~PersistentStore() { closeConnection(); }

// The order matters: the optional page check has to come before prepareSchema, which creates
// tables in a database that has none and would so write into a damaged file that reads as empty.
// An error at any step releases the store, and its destructor closes the connection.
Result<std::shared_ptr<PersistentStore>> PersistentStore::open(const std::string& type, const std::filesystem::path& path,
                                                               const Dictionary& options,
                                                               std::shared_ptr<const ManagedObjectModel> model) {
    if (type != kSQLiteStoreType && type != kBinaryStoreType)
        return Error(NSCocoaErrorDomain, NSPersistentStoreInvalidTypeError, "Unknown store type " + type);
    std::shared_ptr<PersistentStore> store(new PersistentStore(type, path, std::move(model)));
    if (Status status = store->openFile(options); !status) return status.error();
    if (const auto check = options.find(kSQLiteCheckOption); check != options.end() && check->second.boolValue())
        if (Status status = store->checkPages(); !status) return status.error();
    if (Status status = store->prepareSchema(); !status) return status.error();
    return store;
}

// quick_check(1) stops at the first problem and answers "ok" when it finds none. If the statement
// cannot be prepared or gives no row, the verdict stays empty and is reported as "unreadable". A
// binary store passes unchecked.
Status PersistentStore::checkPages() {
    if (type_ != kSQLiteStoreType) return Status::success();
    std::string verdict;
    if (Result<sqlite3_stmt*> found = statement("PRAGMA quick_check(1)")) {
        sqlite3_reset(*found);
        if (sqlite3_step(*found) == SQLITE_ROW && sqlite3_column_text(*found, 0))
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(*found, 0));
        sqlite3_reset(*found);
    }
    // A file of zeros reads as an empty database; a store that was ever written has tables.
    if (verdict == "ok") {
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(path_, sizeError);
        std::int64_t tables = 0;
        if (Result<sqlite3_stmt*> found = statement("SELECT count(*) FROM sqlite_master")) {
            sqlite3_reset(*found);
            if (sqlite3_step(*found) == SQLITE_ROW) tables = sqlite3_column_int64(*found, 0);
            sqlite3_reset(*found);
        }
        // A file of 4096 zero bytes has a size but no tables and is reported as corrupt. A file of
        // length 0 is a store not yet written, so it passes, as does one whose size cannot be
        // read.
        if (sizeError || size == 0 || tables > 0) return Status::success();
        verdict = "a file of no tables";
    }
    Dictionary info{{"NSFilePath", Value(path_.string())}};
    return Error(NSCocoaErrorDomain, NSFileReadCorruptFileError,
                 "check: " + (verdict.empty() ? std::string("unreadable") : verdict), std::move(info));
}

// Call this straight after the call that failed: SQLite keeps only the code and message of the
// latest call on the connection. A damaged file or one that is no database gets the corrupt-file
// code; other failures get the open error, whichever step `during` names.
Error PersistentStore::sqliteError(const std::string& during) const {
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_ERROR;
    const long cocoaCode =
        (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) ? NSFileReadCorruptFileError : NSPersistentStoreOpenError;
    Dictionary info{{"NSSQLiteErrorDomain", Value(code)}, {"NSFilePath", Value(path_.string())}};
    return Error(NSCocoaErrorDomain, cocoaCode, during + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"), std::move(info));
}

std::string PersistentStore::currentJournalMode() {
    // The header is read first: until then a store in write-ahead mode reports the default.
    (void)run("PRAGMA schema_version");
    std::string mode;
    if (Result<sqlite3_stmt*> found = statement("PRAGMA journal_mode")) {
        Reset reset{*found};
        if (sqlite3_step(*found) == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*found, 0))) mode = text;
    }
    // SQLite answers in lower case, while openFile compares with "WAL" and with an upper-cased
    // name from the options.
    for (char& c : mode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return mode;
}

Status PersistentStore::openFile(const Dictionary& options) {
    const bool binary = type_ == kBinaryStoreType;
    const std::string name = binary ? ":memory:" : path_.string();
    const Value& pragmas = options.contains(kSQLitePragmasOption) ? options.at(kSQLitePragmasOption) : Value::null();
    // The platform's default journal mode, unless the caller's pragmas name another.
    std::string journal = "WAL";
    for (const auto& [pragma, value] : pragmas.dictionary()) {
        const auto text = value.stringValue();
        if (!isPlainWord(pragma) || !text || !isPlainWord(*text))
            return Error(NSCocoaErrorDomain, NSPersistentStoreOpenError, "Refused pragma " + pragma);
        if (pragma == "journal_mode") {
            journal = *text;
            for (char& c : journal) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    // Tells whether this call may still choose the journal mode freely: true for a store it has
    // just created, false for one that was there before.
    bool made = binary;
    if (!binary && FileManager::fileExists(path_)) {
        // A process killed just after naming the store it made leaves the file's other name.
        (void)FileManager::removeStaleTemporaryFiles(path_);
    } else if (!binary) {
        // A new store is written whole beside its name and then given it: its schema costs one
        // disk sync instead of a journalled transaction's four, and a crash leaves either no
        // store or a whole one. One that another process made meanwhile is opened as it is.
        Status created = FileManager::createFileWhole(
            path_, [&](const std::filesystem::path& temp) { return writeNewFile(temp, pragmas, journal); });
        // EEXIST means that another process took the name first; `made` then stays false and its
        // store is opened like any existing one.
        if (!created && created.error().code != EEXIST) return created.error();
        made = static_cast<bool>(created);
    }
    // The size is read before the connection opens, while the file is as it was found. An empty
    // file, or one whose size cannot be read, counts as new.
    std::error_code sizeError;
    made = made || std::filesystem::file_size(path_, sizeError) == 0 || sizeError;
    if (Status opened = openConnection(name); !opened) return opened;
    if (binary) {
        if (FileManager::fileExists(path_)) {
            auto bytes = FileManager::contentsOfFile(path_);
            if (!bytes) return bytes.error();
            const auto size = static_cast<sqlite3_int64>(bytes->size());
            // The buffer has to come from SQLite's allocator because FREEONCLOSE hands it over:
            // SQLite frees it on close, and also when the call itself fails. Asking for 0 bytes
            // would return null and look like a lack of memory, hence the minimum of 1. RESIZEABLE
            // lets the database grow beyond the size of the file.
            auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(std::max<sqlite3_int64>(size, 1)));
            if (!buffer) return Error(NSCocoaErrorDomain, NSPersistentStoreOpenError, "out of memory");
            if (size) std::memcpy(buffer, bytes->data(), bytes->size());
            if (sqlite3_deserialize(db_, "main", buffer, size, size,
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
                return sqliteError("read");
        }
        return Status::success();
    }
    for (const auto& [pragma, value] : pragmas.dictionary())
        if (pragma != "journal_mode")
            if (Status status = run("PRAGMA " + pragma + " = " + *value.stringValue()); !status) return status;
    // The journal mode is chosen when the store is made. Opening an existing store never writes
    // it (so a read-only folder or a full disk still reads): entering or leaving the write-ahead
    // log rewrites the header, so such a store keeps the mode it has; one rollback mode turns
    // into another without a write.
    if (!made) {
        const std::string current = currentJournalMode();
        if (current == "WAL" || journal == "WAL" || current == journal) return Status::success();
    }
    return run("PRAGMA journal_mode = " + journal);
}

Status PersistentStore::openConnection(const std::string& name) {
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use the
    // store at the same time. A failed open can still leave a handle in db_; sqliteError takes its
    // message from it and closeConnection frees it.
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        return sqliteError("open");
    // A lock held by another connection is waited for, up to 5000 milliseconds, before a call
    // fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // With plain result codes a comparison with SQLITE_CORRUPT or SQLITE_NOTADB matches all the
    // variants of that error.
    sqlite3_extended_result_codes(db_, 0);
    return Status::success();
}

// The statements go first, because sqlite3_close refuses a connection that still has some.
// Emptying the cache and db_ lets the same object open another file, as happens when a new store
// is written under a temporary name and then opened under its own. A second call does nothing.
void PersistentStore::closeConnection() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

Status PersistentStore::writeNewFile(const std::filesystem::path& file, const Value& pragmas, const std::string& journal) {
    // Nobody reads the file before it is whole, and the caller syncs it once: no journal and no
    // syncs, except that a store meant for the write-ahead log says so in its header from the start.
    Status written = openConnection(file.string());
    if (written) written = run("PRAGMA synchronous = OFF");
    if (written) written = run(journal == "WAL" ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = OFF");
    for (const auto& [pragma, value] : pragmas.dictionary())
        if (written && pragma != "journal_mode") written = run("PRAGMA " + pragma + " = " + *value.stringValue());
    // The full schema, with its metadata and counts, goes into the temporary file, so opening it
    // under its final name finds a finished store and reads its identifier back.
    if (written) written = prepareSchema();
    countedEntities_.clear(); // counted again once the store itself is open
    // Runs after a failure too, so no handle stays on the temporary file. In write-ahead mode,
    // closing the last connection moves the log into the file itself, which has to happen before
    // the caller gives it its name.
    closeConnection();
    return written;
}

Status PersistentStore::prepareSchema() {
    // Preparing this statement doubles as the test for an existing store: without the Z_METADATA
    // table it fails, and the code after this block tells a damaged file from a new one.
    if (Result<sqlite3_stmt*> found = statement("SELECT value FROM Z_METADATA WHERE key = ?")) {
        sqlite3_stmt* probe = *found;
        Reset reset{probe};
        std::string hash;
        bind(probe, 1, Value("modelHash"));
        if (sqlite3_step(probe) == SQLITE_ROW) hash = reinterpret_cast<const char*>(sqlite3_column_text(probe, 0));
        // SQLite accepts no new binding on a statement under way, so the probe is reset between
        // its two look-ups.
        sqlite3_reset(probe);
        bind(probe, 1, Value("uuid"));
        if (sqlite3_step(probe) == SQLITE_ROW) identifier_ = reinterpret_cast<const char*>(sqlite3_column_text(probe, 0));
        sqlite3_reset(probe); // a statement under way would keep an index from being dropped
        // A store with another hash, or without a uuid, is refused before anything is written to
        // it.
        if (hash != model_->versionHash() || identifier_.empty()) {
            return Error(NSCocoaErrorDomain, NSPersistentStoreIncompatibleVersionHashError,
                         "The model used to open the store is incompatible with the one used to create the store",
                         Dictionary{{"NSFilePath", Value(path_.string())}});
        }
        // Neither step reports failure: a store works without its indexes and counts, only slower.
        addMissingIndexes();
        addMissingCounts();
        return Status::success();
    }
    // No metadata table: a file that is not a database, or a new store.
    const int code = sqlite3_errcode(db_);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return sqliteError("open");

    // Tables, indexes and metadata go in as one transaction, so a failure part way leaves none of
    // them and the next open starts afresh.
    if (Status status = beginTransaction(); !status) return status;
    identifier_ = UUID().UUIDString();
    std::vector<std::string> ddl{"CREATE TABLE Z_METADATA (key TEXT PRIMARY KEY, value TEXT)"};
    for (const auto& entity : model_->entities()) {
        std::string sql = "CREATE TABLE " + table(*entity) + " (Z_PK INTEGER PRIMARY KEY";
        for (const auto& attribute : entity->attributes()) sql += ", " + column(attribute.name) + " " + sqlType(attribute.type);
        // A to-many relationship gets no column. The rows it stands for are those whose to-one
        // column holds this row's key, which rowsReferencing looks up.
        for (const auto& relationship : entity->relationships())
            if (!relationship.toMany) sql += ", " + column(relationship.name) + " INTEGER";
        ddl.push_back(sql + ")");
        for (const auto& [name, definition] : indexDefinitions(*entity)) ddl.push_back("CREATE INDEX " + definition);
    }
    for (const auto& sql : ddl) {
        if (Status status = run(sql); !status) {
            rollbackTransaction();
            return status;
        }
    }
    for (const auto& [key, value] : {std::pair{"modelHash", model_->versionHash()}, std::pair{"uuid", identifier_}}) {
        if (Status status = run("INSERT INTO Z_METADATA (key, value) VALUES (?, ?)", {Value(key), Value(value)}); !status) {
            rollbackTransaction();
            return status;
        }
    }
    if (Status status = commitTransaction(); !status) return status;
    // Has to follow the commit: addMissingCounts begins a transaction of its own, and SQLite does
    // not nest them.
    addMissingCounts();
    return Status::success();
}

// Gives a name only after addMissingCounts has found or made the table; otherwise callers get
// nullopt and count the rows themselves. For an entity Item that counts kind, the name is
// "Z_Item_kind_COUNTS".
std::optional<std::string> PersistentStore::countsTable(const EntityDescription& entity) const {
    if (!entity.countedAttribute() || !countedEntities_.count(entity.name())) return std::nullopt;
    return quoted("Z_" + entity.name() + "_", *entity.countedAttribute() + "_COUNTS");
}

// Keeps the number of rows for each value of the counted attribute in a side table, updated by
// triggers. Rows with the values A, A and null give the counts (A, 2) and (null, 1). An entity
// that counts nothing, or names an attribute it does not have, is passed over.
void PersistentStore::addMissingCounts() {
    for (const auto& entity : model_->entities()) {
        if (!entity->countedAttribute() || !entity->attributeNamed(*entity->countedAttribute())) continue;
        const std::string base = "Z_" + entity->name() + "_" + *entity->countedAttribute();
        const std::string counts = quoted("", base + "_COUNTS"), value = column(*entity->countedAttribute());
        Result<sqlite3_stmt*> found = statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        if (!found) continue;
        bool present = false;
        {
            // The inner block ends the probe before the schema is changed below.
            Reset reset{*found};
            bind(*found, 1, Value(base + "_COUNTS"));
            present = sqlite3_step(*found) == SQLITE_ROW;
        }
        if (!present) {
            // IS is used because null = null is not true in SQL, and rows without a value are
            // counted too. For a new value a row is inserted at 0 and then raised to 1; for a
            // known value the insert adds nothing and only the raise takes effect.
            const std::string add = "INSERT INTO " + counts + " (Z_VALUE, Z_COUNT) SELECT NEW." + value +
                                    ", 0 WHERE NOT EXISTS (SELECT 1 FROM " + counts + " WHERE Z_VALUE IS NEW." + value +
                                    "); UPDATE " + counts + " SET Z_COUNT = Z_COUNT + 1 WHERE Z_VALUE IS NEW." + value + ";";
            // Reverses `add`: a value whose last row goes falls to 0 and its count row is deleted,
            // so the table lists only values in use.
            const std::string remove = "UPDATE " + counts + " SET Z_COUNT = Z_COUNT - 1 WHERE Z_VALUE IS OLD." + value +
                                       "; DELETE FROM " + counts + " WHERE Z_VALUE IS OLD." + value + " AND Z_COUNT <= 0;";
            // The first count and the triggers are made in one transaction that holds the write
            // lock, so no row can change between them unseen. Z_VALUE has no declared type, so
            // each value is stored in the form it has in the entity's table. The triggers live in
            // the file, so bulk writes and other connections keep the counts up as well.
            const std::vector<std::string> ddl{
                "CREATE TABLE " + counts + " (Z_VALUE, Z_COUNT INTEGER NOT NULL)",
                "CREATE INDEX " + quoted("", base + "_COUNTS_VALUE") + " ON " + counts + " (Z_VALUE)",
                "INSERT INTO " + counts + " (Z_VALUE, Z_COUNT) SELECT " + value + ", COUNT(*) FROM " + table(*entity) +
                    " GROUP BY " + value,
                "CREATE TRIGGER " + quoted("", base + "_INSERTED") + " AFTER INSERT ON " + table(*entity) + " BEGIN " + add +
                    " END",
                "CREATE TRIGGER " + quoted("", base + "_DELETED") + " AFTER DELETE ON " + table(*entity) + " BEGIN " + remove +
                    " END",
                "CREATE TRIGGER " + quoted("", base + "_CHANGED") + " AFTER UPDATE OF " + value + " ON " + table(*entity) +
                    " WHEN OLD." + value + " IS NOT NEW." + value + " BEGIN " + remove + " " + add + " END"};
            // A store that cannot be written (a read-only folder, a full disk) counts its rows each time.
            if (!beginTransaction()) continue;
            bool made = true;
            for (const auto& sql : ddl)
                if (made && !run(sql)) made = false;
            if (!made || !commitTransaction()) {
                if (made) continue; // a failed commit has rolled back
                rollbackTransaction();
                continue;
            }
        }
        // Reached only when the table was found or its transaction went through, so countsTable
        // never names a missing one.
        countedEntities_.insert(entity->name());
    }
}

// Decides whether the side table alone can answer a request: grouped by the counted attribute and
// nothing else, with no predicate, limit, offset or anchor row, and fetching only that attribute
// and the number of rows. Anything beyond that needs the entity's own rows.
bool PersistentStore::readsCounts(const EntityDescription& entity, const FetchRequest& request) const {
    if (!countsTable(entity) || request.predicate || request.fetchLimit || request.fetchOffset || request.fetchAfterPrimaryKey ||
        request.propertiesToGroupBy != std::vector<std::string>{*entity.countedAttribute()})
        return false;
    for (const auto& sort : request.sortDescriptors)
        if (sort.key != *entity.countedAttribute()) return false;
    // A count: with a key path is turned down because SQL's COUNT of a column skips nulls: for the
    // group of rows without a value it would give 0, where Z_COUNT holds their number.
    for (const auto& property : request.propertiesToFetch) {
        if (const auto* name = std::get_if<std::string>(&property)) {
            if (*name != *entity.countedAttribute()) return false;
        } else if (const auto& expression = std::get<ExpressionDescription>(property);
                   expression.function != "count:" || !expression.keyPath.empty()) {
            return false;
        }
    }
    // An empty list asks for all attributes, which the counts do not have.
    return !request.propertiesToFetch.empty();
}

// Gives an existing store the indexes its model now declares, then drops those it no longer does.
// One probe serves all the names; it is reset before each CREATE INDEX so that no read of
// sqlite_master is under way while the schema changes.
void PersistentStore::addMissingIndexes() {
    Result<sqlite3_stmt*> found = statement("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
    if (!found) return;
    for (const auto& entity : model_->entities())
        for (const auto& [name, definition] : indexDefinitions(*entity)) {
            sqlite3_stmt* probe = *found;
            Reset reset{probe};
            bind(probe, 1, Value(name));
            const bool present = sqlite3_step(probe) == SQLITE_ROW;
            sqlite3_reset(probe);
            // A store that cannot be written (a read-only folder, a full disk) is read without it.
            if (!present) (void)run("CREATE INDEX " + definition);
        }
    dropUndeclaredIndexes();
}

void PersistentStore::dropUndeclaredIndexes() {
    // Indexes that SQLite makes by itself for constraints have no SQL text, so the last condition
    // leaves them out. The index on a counts table belongs to that table, not to the entity's, so
    // it is never listed here and never taken for stale.
    Result<sqlite3_stmt*> found =
        statement("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
    if (!found) return;
    for (const auto& entity : model_->entities()) {
        const auto declared = indexDefinitions(*entity);
        const std::string ours = "Z_" + entity->name() + "_";
        // The names are gathered first and dropped after the listing has ended, because SQLite
        // will not drop an index while a statement is still reading.
        std::vector<std::string> stale;
        {
            sqlite3_stmt* listed = *found;
            Reset reset{listed};
            bind(listed, 1, Value("Z_" + entity->name()));
            while (sqlite3_step(listed) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(listed, 0));
                const std::string name = text ? text : "";
                // Only the indexes this store makes, by their names; any other is left alone.
                if (!name.starts_with(ours)) continue;
                if (std::none_of(declared.begin(), declared.end(), [&](const auto& index) { return index.first == name; }))
                    stale.push_back(name);
            }
        }
        // As with a missing one, a store that cannot be written keeps it.
        for (const auto& name : stale) (void)run("DROP INDEX IF EXISTS " + quoted("", name));
    }
}

// The cache owns the statement; callers reset it but must not finalize it. The same text gives the
// same pointer, so two uses of one text must not overlap. Texts with marks in place of values let
// requests that differ only in values share an entry. A failed prepare is not cached and is tried
// again next time.
Result<sqlite3_stmt*> PersistentStore::statement(const std::string& sql) {
    if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &prepared, nullptr) != SQLITE_OK)
        return sqliteError("prepare");
    statements_.emplace(sql, prepared);
    return prepared;
}

Status PersistentStore::run(const std::string& sql, const Array& binds) {
    Result<sqlite3_stmt*> found = statement(sql);
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    for (std::size_t i = 0; i < binds.size(); ++i) bind(prepared, static_cast<int>(i + 1), binds[i]);
    int code;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {}
    if (code != SQLITE_DONE) return sqliteError("step");
    return Status::success();
}

// IMMEDIATE takes the write lock at once, so a store that is locked or cannot be written fails
// here and not at a later write. Beginning again inside an open transaction is an error.
Status PersistentStore::beginTransaction() { return run("BEGIN IMMEDIATE"); }

Status PersistentStore::commitTransaction() {
    // A positive commitsToFail_ makes that many commits fail: at 2, this commit rolls back with a
    // disk-full error and leaves 1, the next does the same, and the third goes through. A failed
    // exchange reloads `left`, so two callers cannot spend the same unit.
    for (auto left = commitsToFail_.load(); left > 0;) {
        if (!commitsToFail_.compare_exchange_weak(left, left - 1)) continue;
        rollbackTransaction();
        return Error(NSCocoaErrorDomain, NSFileWriteOutOfSpaceError, "commit: database or disk is full",
                     Dictionary{{"NSSQLiteErrorDomain", Value(SQLITE_FULL)}, {"NSFilePath", Value(path_.string())}});
    }
    // A COMMIT that fails, for instance on a lock, can leave the transaction open. Rolling back
    // here means that a caller never has to after a failed COMMIT.
    if (Status status = run("COMMIT"); !status) {
        rollbackTransaction();
        return status;
    }
    if (type_ == kBinaryStoreType) return persistBinary();
    return Status::success();
}

void PersistentStore::rollbackTransaction() {
    // Autocommit is off only inside a transaction. After some errors, such as a full disk, SQLite
    // may have rolled back by itself, and ROLLBACK would then fail; the test lets callers ask for
    // it either way.
    if (!sqlite3_get_autocommit(db_)) (void)run("ROLLBACK");
}

// The whole database is copied and written each time, so the cost of a commit grows with the size
// of the store, not with the change. A write made outside a transaction does not reach the file
// until a later commit. The serialized bytes belong to the caller and are freed once copied.
Status PersistentStore::persistBinary() {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db_, "main", &size, 0);
    if (!bytes) return sqliteError("serialize");
    Data data(bytes, bytes + size);
    sqlite3_free(bytes);
    return FileManager::writeAtomically(path_, data);
}

// MAX over an empty table gives one row holding null, which reads as 0, so a caller that numbers
// on from this value starts at 1.
Result<std::int64_t> PersistentStore::maxPrimaryKey(const EntityDescription& entity) {
    Result<sqlite3_stmt*> found = statement("SELECT MAX(Z_PK) FROM " + table(entity));
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    if (sqlite3_step(prepared) != SQLITE_ROW) return sqliteError("step");
    return static_cast<std::int64_t>(sqlite3_column_int64(prepared, 0));
}

// Column names, marks and bound values grow together in one loop, which keeps each value at its
// own mark; the row number comes first in all three. Keys missing from `values` leave their
// columns null. The write hook runs only after a row has gone in.
Status PersistentStore::insertRow(const EntityDescription& entity, std::int64_t primaryKey, const Dictionary& values) {
    std::string names = "Z_PK", marks = "?";
    Array binds{Value(primaryKey)};
    for (const auto& [key, value] : values) {
        names += ", " + column(key);
        marks += ", ?";
        binds.push_back(value);
    }
    Status status = run("INSERT INTO " + table(entity) + " (" + names + ") VALUES (" + marks + ")", binds);
    if (status && writeHook_) writeHook_();
    return status;
}

void PersistentStore::RowValues::integer(std::size_t column, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, parameter(column), value));
}

void PersistentStore::RowValues::date(std::size_t column, Date value) {
    check(sqlite3_bind_double(statement_, parameter(column), value.timeIntervalSinceReferenceDate()));
}

// SQLITE_STATIC makes no copy: the bytes have to stay alive and unchanged until insertRows has
// stepped the row, which is after `fill` returns. Text built in a local of `fill` would be gone by
// then; the general value setter copies and suits that case.
void PersistentStore::RowValues::text(std::size_t column, std::string_view value) {
    check(sqlite3_bind_text(statement_, parameter(column), value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
}

void PersistentStore::RowValues::value(std::size_t column, const Value& value) {
    check(bind(statement_, parameter(column), value));
}

// Writes `count` rows through two prepared statements, with `fill` binding each row's values
// straight to them. The first row states its number and the rest let SQLite choose, which takes
// the largest number in the table plus one. So firstPrimaryKey has to lie above every row already
// there. Rows written before an error stay until the caller rolls back.
Status PersistentStore::insertRows(const EntityDescription& entity, const std::vector<std::string>& keys,
                                   std::int64_t firstPrimaryKey, std::size_t count,
                                   const std::function<void(std::size_t row, RowValues& values)>& fill) {
    if (count == 0) return Status::success();
    std::string names, marks;
    for (const auto& key : keys) {
        names += ", " + column(key);
        marks += ", ?";
    }
    Result<sqlite3_stmt*> numbered = statement("INSERT INTO " + table(entity) + " (Z_PK" + names + ") VALUES (?" + marks + ")");
    if (!numbered) return numbered.error();
    Reset resetNumbered{*numbered};
    // SQL has no insert with an empty column list, so rows without keys use DEFAULT VALUES. The
    // substr(2) cuts the leading ", " off both lists.
    Result<sqlite3_stmt*> following =
        keys.empty() ? statement("INSERT INTO " + table(entity) + " DEFAULT VALUES")
                     : statement("INSERT INTO " + table(entity) + " (" + names.substr(2) + ") VALUES (" + marks.substr(2) + ")");
    if (!following) return following.error();
    Reset resetFollowing{*following};
    for (std::size_t row = 0; row < count; ++row) {
        const bool first = row == 0;
        sqlite3_stmt* prepared = first ? *numbered : *following;
        // In the first statement mark 1 is the row number, so the columns start at 2; in the other
        // they start at 1.
        RowValues values(prepared, first ? 2 : 1);
        if (first) values.check(sqlite3_bind_int64(prepared, 1, firstPrimaryKey));
        fill(row, values);
        if (values.failed_) return sqliteError("bind");
        if (sqlite3_step(prepared) != SQLITE_DONE) return sqliteError("step");
        // A reset keeps the bindings, so `fill` should set each column for each row: from the
        // third row on, one left alone still holds the value of the row before.
        sqlite3_reset(prepared);
        // With firstPrimaryKey 10 in a table that already holds row 20, the second row becomes 21
        // where 11 is due, and the call fails. Inserts made by the count triggers do not disturb
        // this test, as SQLite restores the last row number when a trigger ends.
        if (sqlite3_last_insert_rowid(db_) != firstPrimaryKey + static_cast<std::int64_t>(row))
            return Error(NSCocoaErrorDomain, NSPersistentStoreOpenError, "insert: a row took a number out of order",
                         Dictionary{{"NSFilePath", Value(path_.string())}});
        if (writeHook_) writeHook_();
    }
    return Status::success();
}

// Only the predicate counts; sorting, limit and offset are not read, and without a predicate the
// table is emptied. Unlike deleteRow, this leaves the to-one columns of other rows as they are.
// The hook runs once, however many rows went.
Status PersistentStore::deleteRows(const EntityDescription& entity, const FetchRequest& request) {
    Array binds;
    Result<std::string> where = whereClause(entity, request, binds);
    if (!where) return where.error();
    Status status = run("DELETE FROM " + table(entity) + *where, binds);
    if (status && writeHook_) writeHook_();
    return status;
}

Status PersistentStore::updateRow(const EntityDescription& entity, std::int64_t primaryKey, const Dictionary& values) {
    // An UPDATE with nothing to set is not valid SQL, so an empty change succeeds without touching
    // the store or calling the hook.
    if (values.empty()) return Status::success();
    std::string assignments;
    Array binds;
    for (const auto& [key, value] : values) {
        if (!assignments.empty()) assignments += ", ";
        assignments += column(key) + " = ?";
        binds.push_back(value);
    }
    // The key belongs to the last mark, in the WHERE clause, so it has to be added after the
    // values. A key without a row changes nothing and still succeeds.
    binds.push_back(Value(primaryKey));
    Status status = run("UPDATE " + table(entity) + " SET " + assignments + " WHERE Z_PK = ?", binds);
    if (status && writeHook_) writeHook_();
    return status;
}

// The schema declares no foreign keys, so references are cleared by hand: each to-one column whose
// destination is this entity is set to null where it held the deleted key. That takes several
// statements, so the caller's transaction is what makes them one change.
Status PersistentStore::deleteRow(const EntityDescription& entity, std::int64_t primaryKey) {
    if (Status status = run("DELETE FROM " + table(entity) + " WHERE Z_PK = ?", {Value(primaryKey)}); !status) return status;
    for (const auto& other : model_->entities()) {
        for (const auto& relationship : other->relationships()) {
            if (relationship.toMany || relationship.destinationEntity != entity.name()) continue;
            const std::string ref = column(relationship.name);
            if (Status status =
                    run("UPDATE " + table(*other) + " SET " + ref + " = NULL WHERE " + ref + " = ?", {Value(primaryKey)});
                !status)
                return status;
        }
    }
    if (writeHook_) writeHook_();
    return Status::success();
}

// Fixes the column order that readValues relies on: Z_PK at 0, then the attributes, then the
// to-one relationships, each in model order. Change both together.
std::string PersistentStore::selectList(const EntityDescription& entity) const {
    std::string list = "Z_PK";
    for (const auto& attribute : entity.attributes()) list += ", " + column(attribute.name);
    for (const auto& relationship : entity.relationships())
        if (!relationship.toMany) list += ", " + column(relationship.name);
    return list;
}

// The stored form decides first: null, text and blobs come back as they are, whatever the
// attribute type. The type only settles how a number is read, so a stored 1 is true for a Boolean
// and a moment in time for a Date.
Value PersistentStore::columnValue(sqlite3_stmt* statement, int index, std::optional<AttributeType> type) const {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL: return Value();
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        // The length is asked for after the text, the order SQLite recommends, and keeps zero
        // bytes inside the string.
        return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, index));
        return Value(Data(bytes, bytes + sqlite3_column_bytes(statement, index)));
    }
    default: break;
    }
    // Without a type a number comes back raw: a stored date stays a plain real number.
    // afterAnchorCondition relies on this to bind back exactly what the column holds.
    const AttributeType kind = type.value_or(AttributeType::Integer64);
    switch (kind) {
    case AttributeType::Date: return Value(Date(sqlite3_column_double(statement, index)));
    case AttributeType::Double:
    case AttributeType::Float: return Value(sqlite3_column_double(statement, index));
    case AttributeType::Boolean: return Value(sqlite3_column_int64(statement, index) != 0);
    default:
        if (sqlite3_column_type(statement, index) == SQLITE_FLOAT) return Value(sqlite3_column_double(statement, index));
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(statement, index)));
    }
}

void PersistentStore::readValues(sqlite3_stmt* statement, const EntityDescription& entity, int firstColumn,
                                 Dictionary& values) const {
    // The index moves on for null columns too, or each later value would land under the wrong
    // name. Nulls are left out of the dictionary, so a missing key means no value. A to-one
    // relationship reads as the key of its row.
    int index = firstColumn;
    for (const auto& attribute : entity.attributes()) {
        Value value = columnValue(statement, index++, attribute.type);
        if (!value.isNull()) values.emplace(attribute.name, std::move(value));
    }
    for (const auto& relationship : entity.relationships()) {
        if (relationship.toMany) continue;
        Value value = columnValue(statement, index++, AttributeType::Integer64);
        if (!value.isNull()) values.emplace(relationship.name, std::move(value));
    }
}

// There are three outcomes: the row, an empty optional when no row has this key, and an error when
// reading fails. Callers have to tell the last two apart.
Result<std::optional<PersistentStore::Row>> PersistentStore::loadRow(const EntityDescription& entity, std::int64_t primaryKey) {
    Result<sqlite3_stmt*> found = statement("SELECT " + selectList(entity) + " FROM " + table(entity) + " WHERE Z_PK = ?");
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    bind(prepared, 1, Value(primaryKey));
    const int code = sqlite3_step(prepared);
    if (code == SQLITE_DONE) return std::optional<Row>();
    if (code != SQLITE_ROW) return sqliteError("step");
    Row row{primaryKey, {}};
    readValues(prepared, entity, 1, row.values);
    return std::optional<Row>(std::move(row));
}

Result<std::string> PersistentStore::whereClause(const EntityDescription& entity, const FetchRequest& request,
                                                 Array& binds) const {
    if (!request.predicate) return std::string();
    // The predicate writes the condition and adds its values to `binds` in the order of their
    // marks. The callback gives a column only for an attribute or a to-one relationship, so no
    // other key becomes a column name in the SQL.
    auto expression = request.predicate->sqlExpression(
        [&](const std::string& key) -> std::optional<std::string> {
            if (entity.attributeNamed(key) || isToOne(entity, key)) return column(key);
            return std::nullopt;
        },
        binds);
    if (!expression) return expression.error();
    return " WHERE " + *expression;
}

// Builds the condition for the rows that follow a given row in the sort order, so a page can start
// there without stepping over those before it. Sorted by date upwards, after row 7 with date 5, it
// is ("Z_date", Z_PK) > (?, ?) with 5 and 7. It answers nullopt when keys run in different
// directions, a key is not an attribute, the row is gone or one of its keys is null.
std::optional<std::string> PersistentStore::afterAnchorCondition(const EntityDescription& entity, const FetchRequest& request,
                                                                 Array& binds) {
    if (!request.fetchAfterPrimaryKey || request.sortDescriptors.empty()) return std::nullopt;
    // A row value compares every key one way, the row number last, as the tie break runs.
    const bool ascending = request.sortDescriptors.front().ascending;
    std::vector<std::string> keys;
    for (const auto& sort : request.sortDescriptors) {
        if (sort.ascending != ascending || !entity.attributeNamed(sort.key)) return std::nullopt;
        keys.push_back(column(sort.key));
    }
    std::string list;
    for (const auto& key : keys) list += key + ", ";
    Result<sqlite3_stmt*> found = statement("SELECT " + list + "Z_PK FROM " + table(entity) + " WHERE Z_PK = ?");
    if (!found) return std::nullopt;
    Array anchor;
    {
        Reset reset{*found};
        bind(*found, 1, Value(*request.fetchAfterPrimaryKey));
        if (sqlite3_step(*found) != SQLITE_ROW) return std::nullopt;
        // The values as stored, so the comparison sees what the sort sees.
        for (int i = 0; i <= static_cast<int>(keys.size()); ++i) {
            // Comparing with null gives neither true nor false, so a null key in the anchor would
            // match no rows at all.
            if (sqlite3_column_type(*found, i) == SQLITE_NULL) return std::nullopt;
            anchor.push_back(columnValue(*found, i, std::nullopt));
        }
    }
    // Nulls sort last going down, where a row value comparison would pass them over: the rows
    // with a null key after the anchor's equal ones must not exist.
    if (!ascending) {
        // Sorted down by a and b, this asks first for a row where a is null, then for one where a
        // equals the anchor's and b is null. Any hit, or a failed step, gives up the condition.
        // Sorted upwards, nulls come before the anchor and are rightly left out.
        std::string equal;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Result<sqlite3_stmt*> nulls =
                statement("SELECT 1 FROM " + table(entity) + " WHERE " + equal + keys[i] + " IS NULL LIMIT 1");
            if (!nulls) return std::nullopt;
            Reset reset{*nulls};
            for (std::size_t k = 0; k < i; ++k) bind(*nulls, static_cast<int>(k + 1), anchor[k]);
            if (sqlite3_step(*nulls) != SQLITE_DONE) return std::nullopt;
            equal += keys[i] + " = ? AND ";
        }
    }
    std::string marks;
    for (std::size_t i = 0; i < anchor.size(); ++i) marks += i ? ", ?" : "?";
    // The values are added only here, after the last way out, so on nullopt `binds` is unchanged
    // and selectRows can go on with its plain query.
    binds.insert(binds.end(), anchor.begin(), anchor.end());
    return "(" + list + "Z_PK) " + (ascending ? "> (" : "< (") + marks + ")";
}

// Reads whole rows, or only their keys without `withValues`. With `sortAndLimit` off, the sort,
// limit, offset and anchor are all left out and each row that meets the predicate comes back, for
// a caller that has to order and cut the result itself.
Result<std::vector<PersistentStore::Row>>
PersistentStore::selectRows(const EntityDescription& entity, const FetchRequest& request, bool withValues, bool sortAndLimit) {
    Array binds;
    auto where = whereClause(entity, request, binds);
    if (!where) return where.error();
    std::string sql = "SELECT " + (withValues ? selectList(entity) : std::string("Z_PK")) + " FROM " + table(entity);
    if (sortAndLimit) {
        std::string order;
        // Sort keys become SQL text, so only declared attributes are accepted. Each ends in a
        // comma because tieBreak always adds the row number after them.
        for (const auto& sort : request.sortDescriptors) {
            if (!entity.attributeNamed(sort.key))
                return Error(NSCocoaErrorDomain, NSCoreDataError, "No attribute to sort by named " + sort.key);
            order += column(sort.key) + (sort.ascending ? " ASC, " : " DESC, ");
        }
        if (auto after = afterAnchorCondition(entity, request, binds)) {
            sql += withCondition(*where, *after);
            // Condition and offset are two ways to reach the same starting row, so the offset is
            // dropped once the condition is in place; keeping both would skip rows twice. Without
            // a condition the offset alone places the page.
            FetchRequest limitOnly = request;
            limitOnly.fetchOffset = 0;
            sql += " ORDER BY " + order + tieBreak(request) + limitClause(limitOnly);
        } else {
            sql += *where + " ORDER BY " + order + tieBreak(request) + limitClause(request);
        }
    } else {
        sql += *where;
    }
    Result<sqlite3_stmt*> found = statement(sql);
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    for (std::size_t i = 0; i < binds.size(); ++i) bind(prepared, static_cast<int>(i + 1), binds[i]);
    std::vector<Row> rows;
    int code;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {
        Row row{sqlite3_column_int64(prepared, 0), {}};
        if (withValues) readValues(prepared, entity, 1, row.values);
        rows.push_back(std::move(row));
    }
    if (code != SQLITE_DONE) return sqliteError("step");
    return rows;
}

Result<std::int64_t> PersistentStore::countRows(const EntityDescription& entity, const FetchRequest& request) {
    Array binds;
    auto where = whereClause(entity, request, binds);
    if (!where) return where.error();
    // There is no offset to fall back on here: if the anchor condition cannot be built, counting
    // all the rows would give a wrong number, so the call fails.
    if (request.fetchAfterPrimaryKey) {
        auto after = afterAnchorCondition(entity, request, binds);
        if (!after) return Error(NSCocoaErrorDomain, NSCoreDataError, "The rows after that row cannot be counted");
        *where = withCondition(*where, *after);
    }
    // The stored counts know nothing of predicates or anchors, so they serve only a request with
    // neither; `where` and `binds` are then empty. SUM over no rows is null, hence COALESCE.
    const auto counts = countsTable(entity);
    Result<sqlite3_stmt*> found = statement(counts && !request.predicate && !request.fetchAfterPrimaryKey
                                                ? "SELECT COALESCE(SUM(Z_COUNT), 0) FROM " + *counts
                                                : "SELECT COUNT(*) FROM " + table(entity) + *where);
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    for (std::size_t i = 0; i < binds.size(); ++i) bind(prepared, static_cast<int>(i + 1), binds[i]);
    if (sqlite3_step(prepared) != SQLITE_ROW) return sqliteError("step");
    std::int64_t count = sqlite3_column_int64(prepared, 0);
    // The limit caps the count: 120 matching rows with a limit of 50 count as 50, and a limit of 0
    // means none.
    if (request.fetchLimit) count = std::min<std::int64_t>(count, static_cast<std::int64_t>(request.fetchLimit));
    return count;
}

Result<std::vector<Dictionary>> PersistentStore::selectDictionaries(const EntityDescription& entity,
                                                                    const FetchRequest& request) {
    std::vector<Dictionary> results;
    // Moving the values out is fine because visitDictionaryRows fills each slot again for the next
    // row. Nulls are left out, and if two properties share a name the first one with a value is
    // kept.
    Status status = visitDictionaryRows(entity, request, [&](const std::vector<std::string>& names, Array& values) {
        Dictionary row;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!values[i].isNull()) row.emplace(names[i], std::move(values[i]));
        results.push_back(std::move(row));
    });
    if (!status) return status.error();
    return results;
}

Status PersistentStore::enumerateDictionaryRows(const EntityDescription& entity, const FetchRequest& request,
                                                const std::function<void(Array& values)>& row) {
    return visitDictionaryRows(entity, request, [&](const std::vector<std::string>&, Array& values) { row(values); });
}

// Builds one SELECT for the two dictionary reads and calls `row` for each result, with values in
// the order of `names`. There are three kinds of query: from the stored counts, grouped, and
// plain. `row` runs while the statement is under way, so it must not start a request with the same
// SQL on this store, which would share the cached statement.
Status
PersistentStore::visitDictionaryRows(const EntityDescription& entity, const FetchRequest& request,
                                     const std::function<void(const std::vector<std::string>& names, Array& values)>& row) {
    std::vector<std::string> names;
    std::vector<std::optional<AttributeType>> types;
    std::string list;
    bool aggregate = false;
    // The rows of each value of the counted attribute are read from its counts.
    const bool fromCounts = readsCounts(entity, request);
    // Keeps the select list, the names and the types in step, so that position i means the same
    // column in all three.
    auto add = [&](const std::string& expression, std::string name, std::optional<AttributeType> type) {
        list += (list.empty() ? "" : ", ") + expression;
        names.push_back(std::move(name));
        types.push_back(type);
    };
    if (request.propertiesToFetch.empty()) {
        for (const auto& attribute : entity.attributes()) add(column(attribute.name), attribute.name, attribute.type);
    }
    for (const auto& property : request.propertiesToFetch) {
        // A to-one relationship has no attribute description, so its column is read as the integer
        // key of the row it names.
        if (const auto* name = std::get_if<std::string>(&property)) {
            const AttributeDescription* attribute = entity.attributeNamed(*name);
            if (!attribute && !isToOne(entity, *name))
                return Error(NSCocoaErrorDomain, NSCoreDataError, "No attribute named " + *name);
            add(fromCounts ? std::string("Z_VALUE") : column(*name), *name,
                attribute ? attribute->type : AttributeType::Integer64);
        } else if (const auto& expression = std::get<ExpressionDescription>(property);
                   expression.function == kEvaluatedObjectFunction) {
            add("Z_PK", expression.name, AttributeType::Integer64);
        } else {
            // A count: without a key path counts rows and becomes COUNT(*); the other functions
            // need a declared attribute. An unknown function is refused before any SQL is
            // prepared.
            const char* function = aggregateFunction(expression.function);
            const bool rows = expression.function == "count:" && expression.keyPath.empty();
            if (!function || (!rows && !entity.attributeNamed(expression.keyPath)))
                return Error(NSCocoaErrorDomain, NSCoreDataError, "Unsupported expression " + expression.function);
            add(fromCounts ? std::string("Z_COUNT")
                           : std::string(function) + "(" + (rows ? std::string("*") : column(expression.keyPath)) + ")",
                expression.name, expression.resultType);
            aggregate = true;
        }
    }
    Array binds;
    auto where = whereClause(entity, request, binds);
    if (!where) return where.error();
    // `fromCounts` holds only for a request without a predicate, so leaving `where` out loses
    // nothing and `binds` is empty.
    std::string sql =
        "SELECT " + list + " FROM " + (fromCounts ? *countsTable(entity) + " WHERE Z_COUNT > 0" : table(entity) + *where);
    if (fromCounts) {
        // readsCounts admits no sort key but the counted attribute, so the first descriptor
        // settles the order.
        if (!request.sortDescriptors.empty())
            sql += std::string(" ORDER BY Z_VALUE") + (request.sortDescriptors.front().ascending ? " ASC" : " DESC");
    } else if (!request.propertiesToGroupBy.empty()) {
        std::string groups, order;
        for (const auto& key : request.propertiesToGroupBy) {
            if (!entity.attributeNamed(key))
                return Error(NSCocoaErrorDomain, NSCoreDataError, "No attribute to group by named " + key);
            groups += (groups.empty() ? "" : ", ") + column(key);
        }
        // A sort key has to be one of the grouped attributes, since any other has no single value
        // for a group: groups by kind cannot be sorted by date.
        for (const auto& sort : request.sortDescriptors) {
            if (std::find(request.propertiesToGroupBy.begin(), request.propertiesToGroupBy.end(), sort.key) ==
                request.propertiesToGroupBy.end())
                return Error(NSCocoaErrorDomain, NSCoreDataError, "Groups cannot be sorted by " + sort.key);
            order += (order.empty() ? "" : ", ") + column(sort.key) + (sort.ascending ? " ASC" : " DESC");
        }
        sql += " GROUP BY " + groups;
        if (!order.empty()) sql += " ORDER BY " + order;
    } else if (!aggregate) {
        // Skipped for an aggregate without groups, which yields a single row with nothing to order
        // or cut.
        std::string order;
        for (const auto& sort : request.sortDescriptors) {
            if (!entity.attributeNamed(sort.key))
                return Error(NSCocoaErrorDomain, NSCoreDataError, "No attribute to sort by named " + sort.key);
            order += column(sort.key) + (sort.ascending ? " ASC, " : " DESC, ");
        }
        sql += " ORDER BY " + order + tieBreak(request);
        sql += limitClause(request);
    }
    Result<sqlite3_stmt*> found = statement(sql);
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    for (std::size_t i = 0; i < binds.size(); ++i) bind(prepared, static_cast<int>(i + 1), binds[i]);
    // One array serves all the rows. Each slot is written again before each call, so `row` may
    // move values out but must copy or move what it wants to keep.
    Array values(names.size());
    int code;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {
        for (std::size_t i = 0; i < names.size(); ++i) values[i] = columnValue(prepared, static_cast<int>(i), types[i]);
        row(names, values);
    }
    if (code != SQLITE_DONE) return sqliteError("step");
    return Status::success();
}

// Finds the rows of `entity` that point at a given row: with relationship owner and key 7, those
// whose "Z_owner" is 7, by ascending row number. The name goes into the SQL unchecked against the
// model, so it has to be a to-one relationship of `entity`; a to-many one has no column and the
// prepare fails.
Result<std::vector<std::int64_t>> PersistentStore::rowsReferencing(const EntityDescription& entity,
                                                                   const std::string& relationship, std::int64_t primaryKey) {
    Result<sqlite3_stmt*> found =
        statement("SELECT Z_PK FROM " + table(entity) + " WHERE " + column(relationship) + " = ? ORDER BY Z_PK");
    if (!found) return found.error();
    sqlite3_stmt* prepared = *found;
    Reset reset{prepared};
    bind(prepared, 1, Value(primaryKey));
    std::vector<std::int64_t> keys;
    int code;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(prepared, 0));
    if (code != SQLITE_DONE) return sqliteError("step");
    return keys;
}

} // namespace platform
