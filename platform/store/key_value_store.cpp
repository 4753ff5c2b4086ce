#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/log.h"

namespace precinct {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "progress.sqlite";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO progress(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM progress";
// Names tried for moving a damaged file aside before giving up.
constexpr int kMaxAsideNames = 1000;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

enum class OpenStatus { Ok, Damaged, Unwritable };

// Content errors mean the file is not a usable progress database and may be moved aside; anything else
// (permissions, missing folder, I/O) is about access, and the file is left where it is.
OpenStatus classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return OpenStatus::Damaged;
        default:
            return OpenStatus::Unwritable;
    }
}

OpenStatus failure(sqlite3* db, int rc, std::string& why) {
    why = sqlite3_errmsg(db);
    return classify(rc);
}

int prepare(sqlite3* db, const char* sql, StatementPtr& out, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    out.reset(raw);
    return rc;
}

void keepJournalOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int stepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

bool sameWord(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

OpenStatus quickCheck(sqlite3* db, std::string& why) {
    StatementPtr check;
    int rc = prepare(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failure(db, rc, why);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db, rc, why);
    const std::string_view verdict = columnText(check.get(), 0);
    if (verdict != "ok") {
        why = "integrity check says: ";
        why += verdict;
        return OpenStatus::Damaged;
    }
    return OpenStatus::Ok;
}

// The progress table, when present, is exactly the one kCreateTable makes.
OpenStatus checkShape(sqlite3* db, std::string& why) {
    StatementPtr info;
    int rc = prepare(db, "PRAGMA table_info(progress)", info);
    if (rc != SQLITE_OK) return failure(db, rc, why);
    int columns = 0;
    bool expected = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const std::string_view name = columnText(info.get(), 1);
        const std::string_view type = columnText(info.get(), 2);
        const int notNull = sqlite3_column_int(info.get(), 3);
        const int primaryKey = sqlite3_column_int(info.get(), 5);
        if (columns == 0) {
            expected = expected && sameWord(name, "key") && sameWord(type, "TEXT") && primaryKey == 1;
        } else if (columns == 1) {
            expected = expected && sameWord(name, "value") && sameWord(type, "INTEGER") && notNull == 1 &&
                       primaryKey == 0;
        }
        ++columns;
    }
    if (rc != SQLITE_DONE) return failure(db, rc, why);
    if (columns != 2 || !expected) {
        why = "its progress table has an unexpected shape";
        return OpenStatus::Damaged;
    }
    return OpenStatus::Ok;
}

// The store keeps to a file it made: one with nothing in it yet, or one holding the progress table and
// nothing else (SQLite's own "sqlite_" objects aside). Any other table, index, view or trigger belongs to
// another program, and writing the game's table beside it would spoil that program's file.
OpenStatus checkSchema(sqlite3* db, std::string& why) {
    StatementPtr list;
    int rc = prepare(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                     list);
    if (rc != SQLITE_OK) return failure(db, rc, why);
    bool hasTable = false;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        const std::string_view type = columnText(list.get(), 0);
        const std::string_view name = columnText(list.get(), 1);
        if (type == "table" && sameWord(name, "progress")) {
            hasTable = true;
            continue;
        }
        why = "it holds the ";
        why += type;
        why += " \"";
        why += name;
        why += "\", which the game does not make";
        return OpenStatus::Damaged;
    }
    if (rc != SQLITE_DONE) return failure(db, rc, why);
    return hasTable ? checkShape(db, why) : OpenStatus::Ok;
}

// Passes every row to `row(key, value)`, with values clamped to the int range: a hand-edited file may hold
// any 64-bit number. Rows with no key cannot be addressed by the game and are skipped.
template <class Row>
OpenStatus loadRows(sqlite3* db, Row&& row, std::string& why) {
    StatementPtr select;
    int rc = prepare(db, kSelectAll, select);
    if (rc != SQLITE_OK) return failure(db, rc, why);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
        const sqlite3_int64 stored = sqlite3_column_int64(select.get(), 1);
        row(columnText(select.get(), 0),
            static_cast<int>(std::clamp<sqlite3_int64>(stored, INT_MIN, INT_MAX)));
    }
    if (rc != SQLITE_DONE) return failure(db, rc, why);
    return OpenStatus::Ok;
}

// An SQLite URI for `file`, so that query parameters can be given; every byte outside the plain path
// characters is percent-encoded.
std::string fileUri(const fs::path& file, const char* query) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    std::string uri = "file:";
    for (const unsigned char c : absolute.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += query;
    return uri;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool occupied(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm"};

// SQLite can only use plain files at the progress path and its journal paths: a folder or a device there
// would keep every later run from saving, so it is moved aside like a damaged file.
OpenStatus checkPlace(const fs::path& file, std::string& why) {
    for (const char* side : {"", "-wal", "-shm"}) {
        const fs::path place = withSuffix(file, side);
        std::error_code ec;
        const fs::file_type type = fs::status(place, ec).type();
        if (type == fs::file_type::not_found || type == fs::file_type::regular) continue;
        if (ec && type == fs::file_type::none) continue;  // cannot even look: left to the open to report
        why = place.filename().string() +
              (type == fs::file_type::directory ? " is a folder" : " is not a plain file");
        return OpenStatus::Damaged;
    }
    return OpenStatus::Ok;
}

// Renames `file` and its journal files, whichever are there, to the first free "<file>.corrupt-<N>". A
// journal file that cannot be moved is removed, because SQLite would otherwise replay it into the fresh file.
// Returns the new name, or nothing when the file stays where it was.
std::optional<fs::path> moveAside(const fs::path& file) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const fs::path aside = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (occupied(aside) || occupied(withSuffix(aside, "-wal")) || occupied(withSuffix(aside, "-shm"))) {
            continue;
        }
        std::error_code ec;
        if (occupied(file)) {
            fs::rename(file, aside, ec);
            if (ec) return std::nullopt;
        }
        for (const char* side : kSideFiles) {
            const fs::path from = withSuffix(file, side);
            if (!occupied(from)) continue;
            fs::rename(from, withSuffix(aside, side), ec);
            if (ec) fs::remove(from, ec);
        }
        return aside;
    }
    return std::nullopt;
}

}  // namespace

// One open connection to the progress file with the statements a write needs, prepared once.
class KeyValueStore::Database {
public:
    // Opens `file` for writing, turning a new or empty file into a progress database, and on success
    // replaces `rows` with what the file holds. Another process holding the file is waited for up to
    // `waitMs`. On failure nothing stays open, `rows` is untouched and `why` says what went wrong.
    static OpenStatus open(const fs::path& file, int waitMs, std::unique_ptr<Database>& out, Entries& rows,
                           std::string& why) {
        if (auto status = checkPlace(file, why); status != OpenStatus::Ok) return status;
        auto database = std::unique_ptr<Database>(new Database);
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        database->db_.reset(raw);
        sqlite3* db = raw;
        if (rc != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            return classify(rc);
        }
        if (sqlite3_db_readonly(db, "main") == 1) {
            why = "the file is read-only";
            return OpenStatus::Unwritable;
        }
        sqlite3_busy_timeout(db, waitMs);
        // Until the file passes its checks, closing must not delete its journal: if the file is damaged,
        // the journal is moved aside with it.
        keepJournalOnClose(db, true);
        if (auto status = quickCheck(db, why); status != OpenStatus::Ok) return status;
        if (auto status = checkSchema(db, why); status != OpenStatus::Ok) return status;
        // WAL with a full sync of the journal on every commit: a write that has returned survives a crash,
        // a kill or a power cut.
        if (rc = exec(db, "PRAGMA journal_mode=WAL"); rc != SQLITE_OK) return failure(db, rc, why);
        if (rc = exec(db, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) return failure(db, rc, why);
        if (rc = exec(db, kCreateTable); rc != SQLITE_OK) return failure(db, rc, why);

        Entries loaded;
        const auto keep = [&loaded](std::string_view key, int value) {
            loaded.insert_or_assign(std::string(key), Entry{value, false});
        };
        if (auto status = loadRows(db, keep, why); status != OpenStatus::Ok) return status;

        const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
        if ((rc = prepare(db, kUpsert, database->upsert_, persistent)) != SQLITE_OK ||
            (rc = prepare(db, "BEGIN IMMEDIATE", database->begin_, persistent)) != SQLITE_OK ||
            (rc = prepare(db, "COMMIT", database->commit_, persistent)) != SQLITE_OK ||
            (rc = prepare(db, "ROLLBACK", database->rollback_, persistent)) != SQLITE_OK) {
            return failure(db, rc, why);
        }
        keepJournalOnClose(db, false);
        sqlite3_busy_timeout(db, kWriteWaitMs);
        rows = std::move(loaded);
        out = std::move(database);
        return OpenStatus::Ok;
    }

    // Reads what a file that cannot be written still holds: first as SQLite normally would (which sees
    // writes still in the journal), then as an unchanging file (which needs no journal files at all).
    static void readWhatCan(const fs::path& file, Entries& rows) {
        const std::string plain = fileUri(file, "");
        const std::string immutable = fileUri(file, "?immutable=1");
        for (const std::string* uri : {&plain, &immutable}) {
            sqlite3* raw = nullptr;
            const int rc =
                sqlite3_open_v2(uri->c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            const DatabasePtr db(raw);
            if (rc != SQLITE_OK) continue;
            std::string why;
            if (checkSchema(db.get(), why) != OpenStatus::Ok) continue;
            Entries loaded;
            const auto keep = [&loaded](std::string_view key, int value) {
                loaded.insert_or_assign(std::string(key), Entry{value, false});
            };
            const bool complete = loadRows(db.get(), keep, why) == OpenStatus::Ok;
            if (loaded.size() > rows.size()) rows = std::move(loaded);
            if (complete) return;
        }
    }

    // Writes every unsaved entry in one transaction: all of them land, or none. Returns an SQLite result
    // code, SQLITE_OK once committed.
    int writeUnsaved(const Entries& entries) {
        int rc = stepOnce(begin_.get());
        if (rc != SQLITE_OK) return rc;
        for (const auto& [key, entry] : entries) {
            if (!entry.unsaved) continue;
            if ((rc = write(key, entry.value)) != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) rc = stepOnce(commit_.get());
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_.get())) stepOnce(rollback_.get());
        return rc;
    }

    // True once the file this connection writes is no longer the one at its path (deleted, renamed or
    // replaced): SQLite would go on writing into the orphaned file and every write would be lost.
    bool moved() {
        int moved = 0;
        sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        return moved != 0;
    }

    void waitForOthers(int ms) { sqlite3_busy_timeout(db_.get(), ms); }

    const char* error() const { return sqlite3_errmsg(db_.get()); }

private:
    Database() = default;

    // One row, inside the open transaction. `key` must stay alive until this returns: it is bound
    // without a copy.
    int write(const std::string& key, int value) {
        sqlite3_stmt* upsert = upsert_.get();
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        const int rc = stepOnce(upsert);
        sqlite3_clear_bindings(upsert);
        return rc;
    }

    // Declared first so that the statements are finalized before the connection closes.
    DatabasePtr db_;
    StatementPtr upsert_;
    StatementPtr begin_;
    StatementPtr commit_;
    StatementPtr rollback_;
};

KeyValueStore::KeyValueStore(fs::path path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    if (path_.empty() || unsavedCount_ == 0) return;
    // Quitting holds up no frame, so another process holding the file gets longer to let go.
    if (database_) {
        database_->waitForOthers(kOpenCloseWaitMs);
        if (writePending(lastFailure_)) return;
    }
    std::string line = "quitting with " + std::to_string(unsavedCount_) + " progress value" +
                       (unsavedCount_ == 1 ? "" : "s") + " not saved to " + path_.string() + " (" +
                       lastFailure_ + "), lost:";
    for (const auto& [key, entry] : entries_) {
        if (!entry.unsaved) continue;
        line += " \"" + key + "\" = " + std::to_string(entry.value);
    }
    logWarning(line);
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) {
    ++store_.openTransactions_;
}

KeyValueStore::Transaction::~Transaction() {
    if (--store_.openTransactions_ == 0) store_.savePending();
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& folder) {
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(folder / kFileName));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        store->lastFailure_ = "cannot create the folder: " + ec.message();
        logWarning("cannot create the progress folder " + folder.string() + " (" + ec.message() +
                   "); progress is kept in memory for this run");
        return store;
    }
    store->connect();
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(fs::path()));
}

fs::path KeyValueStore::defaultFolder() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "precinct";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "precinct";
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return (ec ? fs::path() : current) / "precinct-data";
}

void KeyValueStore::connect() {
    std::string why;
    OpenStatus status = Database::open(path_, kOpenCloseWaitMs, database_, entries_, why);
    if (status == OpenStatus::Damaged) {
        const std::optional<fs::path> aside = moveAside(path_);
        if (!aside) {
            lastFailure_ = why;
            logWarning("progress file " + path_.string() + " is damaged (" + why +
                       ") and cannot be moved aside; progress is kept in memory for this run");
            return;
        }
        logWarning("progress file " + path_.string() + " is damaged (" + why + "); moved it to " +
                   aside->string() + " and started with no saved progress");
        status = Database::open(path_, kOpenCloseWaitMs, database_, entries_, why);
    }
    if (status == OpenStatus::Ok) return;
    lastFailure_ = why;
    Database::readWhatCan(path_, entries_);
    logWarning("cannot write progress file " + path_.string() + " (" + why +
               "); progress is kept in memory for this run");
}

int KeyValueStore::getInt(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? 0 : found->second.value;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    if (onWrite) onWrite(key, value);
    auto entry = entries_.find(key);
    if (entry == entries_.end()) {
        entry = entries_.emplace(std::string(key), Entry{}).first;
    } else if (entry->second.value == value && !entry->second.unsaved) {
        return;
    }
    entry->second.value = value;
    if (path_.empty()) return;
    if (!entry->second.unsaved) {
        entry->second.unsaved = true;
        ++unsavedCount_;
    }
    if (openTransactions_ == 0) savePending();
}

void KeyValueStore::savePending() {
    if (!database_ || unsavedCount_ == 0) return;
    // Into the kept string, so that a write failing frame after frame allocates nothing new.
    if (!writePending(lastFailure_)) reportWriteFailure();
}

bool KeyValueStore::writePending(std::string& why) {
    if (database_->moved()) {
        if (!reconnect(why)) return false;
        logWarning("progress file " + path_.string() +
                   " was removed or replaced while the game ran; saved all progress to a new one");
    }
    // Normally the values of one event are the only unsaved ones; after a failure the others ride along.
    if (database_->writeUnsaved(entries_) != SQLITE_OK) {
        why = database_->error();
        return false;
    }
    for (auto& [key, entry] : entries_) entry.unsaved = false;
    unsavedCount_ = 0;
    if (writeFailing_) {
        logInfo("progress is saved to " + path_.string() + " again");
        writeFailing_ = false;
    }
    return true;
}

bool KeyValueStore::reconnect(std::string& why) {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    std::unique_ptr<Database> fresh;
    Entries found;
    if (Database::open(path_, kWriteWaitMs, fresh, found, why) != OpenStatus::Ok) return false;
    database_ = std::move(fresh);
    // What this run holds wins; keys only the new file has are kept too.
    for (auto& [key, entry] : found) entries_.try_emplace(key, entry);
    for (auto& [key, entry] : entries_) {
        if (entry.unsaved) continue;
        entry.unsaved = true;
        ++unsavedCount_;
    }
    return true;
}

void KeyValueStore::reportWriteFailure() {
    if (writeFailing_) return;
    writeFailing_ = true;
    std::string line = "cannot save progress to " + path_.string() + " (";
    line += lastFailure_;
    line += "); progress is kept in memory and saved by the next write that succeeds";
    logWarning(line);
}

void KeyValueStore::forEach(const std::function<void(std::string_view, int)>& visit) const {
    for (const auto& [key, entry] : entries_) visit(key, entry.value);
}

bool KeyValueStore::persistent() const {
    return database_ && unsavedCount_ == 0;
}

}  // namespace precinct
