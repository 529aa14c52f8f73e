#pragma once

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObjectModel.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

inline constexpr long NSFileReadCorruptFileError = 259;
inline constexpr long NSManagedObjectReferentialIntegrityError = 133000;
inline constexpr long NSPersistentStoreOpenError = 134080;
inline constexpr long NSFileWriteOutOfSpaceError = 640;
inline constexpr long NSPersistentStoreSaveError = 134030;
inline constexpr long NSPersistentStoreIncompatibleVersionHashError = 134100;
inline constexpr long NSPersistentStoreInvalidTypeError = 134000;
inline constexpr long NSCoreDataError = 134060;

// One store file of a coordinator, on SQLite. Rows of an entity live in one table; a to-one
// relationship is a column holding the target's row number. Every value reaches SQL as a
// bound parameter; table and column names come only from the model.
//
// The SQLite type opens the file in place (write-ahead log unless the pragmas option names
// another journal mode); a new one is written whole and then given its name. The binary type keeps the whole store in memory and replaces its
// file atomically at each commit. Either way a save is one transaction: a reader, or a process
// that starts after a crash, sees all of it or none of it.
//
// Not thread-safe: the coordinator serialises every call.
class PersistentStore {
public:
    static constexpr const char* kSQLiteStoreType = "SQLite";
    static constexpr const char* kBinaryStoreType = "Binary";
    // Options key: a dictionary of pragma name to value text.
    static constexpr const char* kSQLitePragmasOption = "NSSQLitePragmasOption";
    // Options key: true to read every page of an existing SQLite store when it opens, so a cut
    // or damaged file fails the open (NSFileReadCorruptFileError) instead of a later save.
    static constexpr const char* kSQLiteCheckOption = "VQSQLiteCheckOption";

    struct Row {
        std::int64_t primaryKey = 0;
        Dictionary values; // attributes; to-one relationships as row numbers
    };

    static Result<std::shared_ptr<PersistentStore>> open(const std::string& type, const std::filesystem::path& path,
                                                         const Dictionary& options,
                                                         std::shared_ptr<const ManagedObjectModel> model);
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    const std::string& type() const { return type_; }
    const std::filesystem::path& URL() const { return path_; }
    const std::string& identifier() const { return identifier_; }

    Status beginTransaction();
    Status commitTransaction();
    void rollbackTransaction();

    Result<std::int64_t> maxPrimaryKey(const EntityDescription& entity);
    Status insertRow(const EntityDescription& entity, std::int64_t primaryKey, const Dictionary& values);
    Status updateRow(const EntityDescription& entity, std::int64_t primaryKey, const Dictionary& values);
    // One row of `insertRows`, bound column by column, one per key.
    // A text is bound in place, not copied: it must stay unchanged until `insertRows` returns.
    class RowValues {
    public:
        void integer(std::size_t column, std::int64_t value);
        void date(std::size_t column, Date value);
        void text(std::size_t column, std::string_view value);
        void value(std::size_t column, const Value& value); // copied, of any type

    private:
        friend class PersistentStore;
        RowValues(sqlite3_stmt* statement, int firstParameter) : statement_(statement), firstParameter_(firstParameter) {}
        int parameter(std::size_t column) const { return static_cast<int>(column) + firstParameter_; }
        void check(int code) { failed_ = failed_ || code != 0; } // 0: SQLITE_OK
        sqlite3_stmt* statement_;
        int firstParameter_;
        bool failed_ = false;
    };
    // Rows in bulk numbered `firstPrimaryKey` on, in order: `fill(i, row)` sets row i's values.
    // The first number must be above every stored row's: after the first row SQLite numbers each
    // row itself, as it would with none given, which spares a search of the table per row (a
    // number other than the expected one fails the write).
    Status insertRows(const EntityDescription& entity, const std::vector<std::string>& keys, std::int64_t firstPrimaryKey,
                      std::size_t count, const std::function<void(std::size_t row, RowValues& values)>& fill);
    // Deletes the rows the request's predicate matches in one statement; references to them stay.
    Status deleteRows(const EntityDescription& entity, const FetchRequest& request);
    // Also clears every to-one reference to the row.
    Status deleteRow(const EntityDescription& entity, std::int64_t primaryKey);

    Result<std::optional<Row>> loadRow(const EntityDescription& entity, std::int64_t primaryKey);
    // Rows matching the request; sort and limit are applied in SQL only when asked.
    Result<std::vector<Row>> selectRows(const EntityDescription& entity, const FetchRequest& request, bool withValues,
                                        bool sortAndLimit);
    Result<std::int64_t> countRows(const EntityDescription& entity, const FetchRequest& request);
    Result<std::vector<Dictionary>> selectDictionaries(const EntityDescription& entity, const FetchRequest& request);
    // The same rows one at a time as their values in column order (null where none), without a
    // dictionary each; the values may be moved from.
    Status enumerateDictionaryRows(const EntityDescription& entity, const FetchRequest& request,
                                   const std::function<void(Array& values)>& row);
    // Row numbers of `entity` whose to-one `relationship` names the given row.
    Result<std::vector<std::int64_t>> rowsReferencing(const EntityDescription& entity, const std::string& relationship,
                                                      std::int64_t primaryKey);

    // Runs after every row a save writes, inside its transaction (crash tests stop the process there).
    void setWriteHookForTesting(std::function<void()> hook) { writeHook_ = std::move(hook); }
    // The next `count` commits roll back and fail as on a full disk.
    void failNextCommitsForTesting(std::size_t count) { commitsToFail_.store(count); }

private:
    PersistentStore(std::string type, std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model);
    Status openFile(const Dictionary& options);
    Status openConnection(const std::string& name);
    void closeConnection();
    // Makes a new store's whole file, its schema and metadata, at `file`.
    Status writeNewFile(const std::filesystem::path& file, const Value& pragmas, const std::string& journal);
    Status prepareSchema();
    // A store made before the model indexed an attribute gets the index when it can be written;
    // indexes are no part of the model's version hash.
    void addMissingIndexes();
    // One the model no longer declares goes: every insert pays for each index.
    void dropUndeclaredIndexes();
    // Makes, once, the table of row counts per value of each entity's counted attribute and the
    // triggers that keep it; an entity is counted only when they exist.
    void addMissingCounts();
    // The counts table of the entity when it has one.
    std::optional<std::string> countsTable(const EntityDescription& entity) const;
    // The request reads only the counted attribute's values and row counts of every row.
    bool readsCounts(const EntityDescription& entity, const FetchRequest& request) const;
    Status persistBinary();

    Result<sqlite3_stmt*> statement(const std::string& sql);
    Error sqliteError(const std::string& during) const;
    // SQLite's quick check of every page; a corrupt-file error unless it answers "ok".
    Status checkPages();
    Status run(const std::string& sql, const Array& binds = {});
    // The store file's journal mode in capitals ("WAL", "TRUNCATE", ...).
    std::string currentJournalMode();
    Result<std::string> whereClause(const EntityDescription& entity, const FetchRequest& request, Array& binds) const;
    // The condition that keeps only the rows sorting after the request's anchor row, its values
    // added to `binds`; none when it would not keep the same rows as the offset.
    std::optional<std::string> afterAnchorCondition(const EntityDescription& entity, const FetchRequest& request, Array& binds);
    Value columnValue(sqlite3_stmt* statement, int index, std::optional<AttributeType> type) const;
    void readValues(sqlite3_stmt* statement, const EntityDescription& entity, int firstColumn, Dictionary& values) const;
    std::string selectList(const EntityDescription& entity) const;
    Status visitDictionaryRows(const EntityDescription& entity, const FetchRequest& request,
                               const std::function<void(const std::vector<std::string>& names, Array& values)>& row);

    std::string type_;
    std::filesystem::path path_;
    std::shared_ptr<const ManagedObjectModel> model_;
    std::string identifier_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::set<std::string> countedEntities_;
    std::function<void()> writeHook_;
    std::atomic<std::size_t> commitsToFail_{0};
};

} // namespace platform
