/*
 * Tests KeyValueStore against real SQLite files in a scratch folder: plain reads and writes,
 * damaged files, places that cannot be written, a full disk, a locked file, removal and sudden
 * death. A typical case prepares the disk, opens a store, writes through it, then closes and
 * reopens it to see what reached the file. The fixture collects logged warnings, because trouble
 * has to be reported without repeating it. Cases that must give up root or be killed run in a
 * forked child, and the parent judges by its exit status or by the file it left.
 */
#include "platform/store/key_value_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace precinct {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same here.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a test can compare before and after a move: a file's bytes, or a folder's entries with theirs.
std::string contentsOf(const fs::path& place) {
    if (!fs::is_directory(place)) return readBytes(place);
    std::vector<std::string> entries;
    // Subfolders are listed by the same function. A folder holding note.txt with the text "hi"
    // gives "folder: note.txt=hi".
    for (const auto& entry : fs::directory_iterator(place))
        entries.push_back(entry.path().filename().string() + "=" + contentsOf(entry.path()));
    // Directory iteration has no fixed order, so without sorting two listings of the same folder
    // could differ.
    std::sort(entries.begin(), entries.end());
    std::string listed = "folder:";
    for (const std::string& entry : entries) listed += " " + entry;
    return listed;
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    // An existing file is emptied first, so the bytes written are all it holds afterwards.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL against a file the way a hand edit or another program would, bypassing the store.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // SQLite creates a missing file but not a missing folder, so callers create the folder first.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before it is freed, and the connection closed before the last
    // assertion, which leaves the function when it fails.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives `place` and everything below it to `user`, without following links.
bool giveTree(const fs::path& place, uid_t user, gid_t group) {
    if (lchown(place.c_str(), user, group) != 0) return false;
    std::error_code ec;
    // An error ends the loop just as reaching the last entry does, so ec is looked at again
    // afterwards to tell the two apart.
    for (auto it = fs::recursive_directory_iterator(place, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (lchown(it->path().c_str(), user, group) != 0) return false;
    }
    return !ec;
}

// Runs `body` as a user that permission bits bind. Root writes through them, and CI runs as root: then
// `body` runs in a forked child that takes over `scratch`, becomes "nobody" for good and reports its
// failures (printed as they happen) through its exit status.
void runWithoutRoot(const fs::path& scratch, const std::function<void()>& body) {
    // Without root the permission bits already apply, so no child is needed.
    if (geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    // Text still in the buffer would be copied into the child by fork() and printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The order matters. Changing owners and groups needs root, so the user id goes last. The
        // final setuid(0) must fail, which proves that the child cannot become root again.
        if (!giveTree(scratch, kNobody, kNogroup) || setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 ||
            setuid(kNobody) != 0 || setuid(0) == 0) {
            ADD_FAILURE() << "cannot become nobody: " << std::strerror(errno);
        } else {
            // The child works on a copy of the fixture, so what body changes there, such as the
            // collected warnings, never reaches the parent. Expectations about it belong inside
            // body.
            body();
        }
        std::fflush(stdout);
        // _exit() leaves without unwinding, so the child neither runs TearDown() on the shared
        // folder nor goes on with the remaining tests. It also skips the usual flush, hence the
        // one above.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to trust, so that counts as a failure as well.
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(passed) << "the case failed as nobody (see above)";
}

// Each test gets its own scratch folder (removed afterwards) and sees the warnings logged meanwhile. The
// store's folder is one level below the scratch folder so that open() has to create it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "precinct-store-XXXXXX").string();
        // mkdtemp() writes the generated name over the X's, so it needs the string's own writable
        // buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        folder_ = scratch_ / "data";
        // The sink captures this, so it must not stay installed after the fixture is gone. The old
        // one is kept to be put back.
        previousSink_ = setLogSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) warnings_.emplace_back(line);
        });
    }

    void TearDown() override {
        setLogSink(std::move(previousSink_));
        std::error_code ec;
        // Tests take permissions away; give them back so that the folder can be removed.
        fs::permissions(scratch_, fs::perms::owner_all, fs::perm_options::add, ec);
        // A folder gets its permissions back in the loop body, before the next increment descends
        // into it. The iterator does not visit scratch_ itself, so that one is done first.
        for (auto it = fs::recursive_directory_iterator(scratch_, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(scratch_, ec);
    }

    fs::path file() const { return folder_ / "progress.sqlite"; }
    std::unique_ptr<KeyValueStore> open() const { return KeyValueStore::open(folder_); }

    // Stores `values` through a store that is then closed.
    void save(const std::vector<std::pair<std::string, int>>& values) const {
        // The store is destroyed at the end of the function, so the values are on disk when save()
        // returns.
        const auto store = open();
        for (const auto& [key, value] : values) store->setInt(key, value);
    }

    bool warningNames(std::size_t index, const fs::path& path) const {
        // The index is checked first, so a warning that was never logged gives false instead of a
        // read past the end.
        return index < warnings_.size() && warnings_[index].find(path.string()) != std::string::npos;
    }

    fs::path scratch_;
    fs::path folder_;
    // Lines logged at any level but Info since SetUp(), oldest first.
    std::vector<std::string> warnings_;
    LogSink previousSink_;
};

TEST_F(KeyValueStoreTest, KeyNeverWrittenReadsZero) {
    const auto store = open();
    // Another key is written first, so the zero comes from a store that is not empty.
    store->setInt("Coin", 5);
    EXPECT_EQ(store->getInt("Levels"), 0);
}

TEST_F(KeyValueStoreTest, ReadReturnsTheLatestWrite) {
    const auto store = open();
    store->setInt("Coin", 250);
    EXPECT_EQ(store->getInt("Coin"), 250);
    store->setInt("Coin", 40);
    EXPECT_EQ(store->getInt("Coin"), 40);
}

TEST_F(KeyValueStoreTest, OpenCreatesTheFolderAndWritesToDisk) {
    const auto store = open();
    store->setInt("Coin", 1);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->path(), file());
    EXPECT_TRUE(fs::is_regular_file(file()));
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    const std::vector<std::pair<std::string, int>> values = {
        {"Coin", INT32_MAX},
        {"Health", INT32_MIN},
        {"Levels", -1},
        {"Game Type", 2},
        {"UnlockStatus", 0},
        // Keys are bound as parameters, so SQL in a key is just text.
        {"it's\"; DROP TABLE progress; --", 7},
    };
    save(values);
    const auto store = open();
    for (const auto& [key, value] : values) EXPECT_EQ(store->getInt(key), value) << key;
}

TEST_F(KeyValueStoreTest, LastOfSeveralWritesSurvivesReopening) {
    save({{"Coin", 5}, {"Coin", 7}, {"Coin", 5}});
    // The second store finds 5 on disk, writes the same 5 again and then 9. Repeating an unchanged
    // value must not get in the way of the next one.
    save({{"Coin", 5}, {"Coin", 9}});
    EXPECT_EQ(open()->getInt("Coin"), 9);
}

TEST_F(KeyValueStoreTest, KeysAreExactAndCaseSensitive) {
    const std::vector<std::pair<std::string, int>> written = {{"Gun1", 1}, {"gun1", 2}, {"Gun10", 3}};
    // Near misses in case, length, spaces and digits. A lookup that folded case or trimmed the key
    // would return one of the stored values.
    const std::vector<std::string> neverWritten = {"GUN1", "Gun", "Gun1 ", " Gun1", "Gun01"};
    save(written);
    const auto store = open();
    store->setInt("GuN1", 4);  // must not land on any of the others
    for (const auto& [key, value] : written) EXPECT_EQ(store->getInt(key), value) << key;
    for (const auto& key : neverWritten) EXPECT_EQ(store->getInt(key), 0) << key;
}

TEST_F(KeyValueStoreTest, ForEachListsEveryKeyInByteOrder) {
    std::vector<std::pair<std::string, int>> values = {{"b", 2}, {"Gun0", 1}, {"a", 3}, {"Game Type", 0}};
    save(values);
    std::vector<std::pair<std::string, int>> listed;
    open()->forEach([&listed](std::string_view key, int value) { listed.emplace_back(key, value); });
    // Pairs sort by key, and strings by byte, so capitals come first: "Game Type", "Gun0", "a",
    // "b".
    std::sort(values.begin(), values.end());
    EXPECT_EQ(listed, values);
}

TEST_F(KeyValueStoreTest, InMemoryStoreKeepsValuesWithoutAFile) {
    const auto store = KeyValueStore::inMemory();
    store->setInt("Coin", 12);
    EXPECT_EQ(store->getInt("Coin"), 12);
    // Values held only in memory do not count as persistent, even though no write has failed.
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->path().empty());
}

TEST_F(KeyValueStoreTest, StoredValuesBeyondIntRangeAreClamped) {
    struct Case {
        std::int64_t stored;
        int expected;
    };
    // One past each end of int, the extremes of the 64-bit column, and the two limits themselves,
    // which must come through unchanged.
    const Case cases[] = {
        {std::int64_t{INT_MAX} + 1, INT_MAX},
        {INT64_MAX, INT_MAX},
        {std::int64_t{INT_MIN} - 1, INT_MIN},
        {INT64_MIN, INT_MIN},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN},
    };
    fs::create_directories(folder_);
    std::string sql = "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The rows are inserted with SQL because setInt() takes an int and could not write such
        // values.
        sql += "INSERT INTO progress VALUES('k" + std::to_string(i) + "', " +
               std::to_string(cases[i].stored) + ");";
    }
    runSql(file(), sql);
    const auto store = open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(store->getInt("k" + std::to_string(i)), cases[i].expected) << cases[i].stored;
    }
    // A value out of range is clamped quietly: it neither logs a line nor makes the file count as
    // damaged.
    EXPECT_TRUE(warnings_.empty());
}

// Files at the progress path that are not a progress database this store can use.
struct DamagedFile {
    const char* name;
    // Called with a path whose folder exists already, while the file does not.
    std::function<void(const fs::path& file)> make;
};

void writeGarbage(const fs::path& file) {
    writeBytes(file, "this is not a database, just some garbage bytes\n");
}

const DamagedFile kDamagedFiles[] = {
    {"Garbage", writeGarbage},
    {"KeyOfTheWrongType",
     [](const fs::path& file) {
         // A valid SQLite file with the right table and column names, which only a look at the
         // column types can reject.
         runSql(file,
                "CREATE TABLE progress(key INTEGER PRIMARY KEY, value TEXT); INSERT INTO progress VALUES(1, "
                "'x');");
     }},
    {"ExtraColumn",
     [](const fs::path& file) {
         // The first two columns are exactly right, so checking just for their presence would
         // accept this table.
         runSql(file,
                "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT);"
                "INSERT INTO progress VALUES('Coin', 5, 'x');");
     }},
    {"ProgressIsAView",
     [](const fs::path& file) { runSql(file, "CREATE VIEW progress(key, value) AS SELECT 'Coin', 5;"); }},
    {"ProgressIsAnIndex",
     [](const fs::path& file) {
         // An index shares its namespace with tables, so a table called progress could not be
         // created beside this one.
         runSql(file,
                "CREATE TABLE scores(name TEXT, points INTEGER); CREATE INDEX progress ON scores(points);");
     }},
    {"OnlyAnotherProgramsTables",
     [](const fs::path& file) {
         // There is no progress table, so merely creating a missing one would turn another
         // program's file into this store's.
         runSql(
             file,
             "CREATE TABLE settings(name TEXT, setting TEXT); INSERT INTO settings VALUES('theme', 'dark');");
     }},
    {"AnotherProgramsTableBesideProgress",
     [](const fs::path& file) {
         // The progress table is in order here. The extra table alone shows that the file is
         // shared with something else.
         runSql(file,
                "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                "INSERT INTO progress VALUES('Coin', 5); CREATE TABLE settings(name TEXT, setting TEXT);");
     }},
    {"IsAFolder",
     [](const fs::path& file) {
         fs::create_directories(file);
         // The folder has content, so the comparison afterwards shows that it was moved whole
         // rather than emptied.
         writeBytes(file / "note.txt", "someone's notes");
     }},
    {"JournalIsAFolder",
     [](const fs::path& file) {
         // The database itself is sound, but SQLite cannot use its write-ahead log when a folder
         // has that name.
         runSql(file, "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
         fs::path journal = file;
         journal += "-wal";
         fs::create_directories(journal);
     }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         // Enough rows to span several pages, then cut the file in the middle of one.
         std::string sql = "BEGIN; CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
         for (int i = 0; i < 500; ++i)
             sql += "INSERT INTO progress VALUES('key" + std::to_string(i) + "', 1);";
         runSql(file, sql + "COMMIT;");
         // Half the size may fall exactly between two pages, and the 100 bytes more keep the cut
         // off such a boundary.
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
};

// GoogleTest calls this when it prints a parameter. Without it, the raw bytes of the struct would
// be printed.
void PrintTo(const DamagedFile& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(folder_);
    GetParam().make(file());
    // Taken before open(), which moves the file away.
    const std::string damagedBytes = contentsOf(file());
    const fs::path aside = folder_ / "progress.sqlite.corrupt-1";

    auto store = open();
    EXPECT_EQ(contentsOf(aside), damagedBytes);
    // One line has to carry both the old and the new path, as the next two checks ask.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(warningNames(0, file()));
    EXPECT_TRUE(warningNames(0, aside));
    EXPECT_EQ(store->path(), file());
    // Some of the damaged files hold a "Coin" of 5, so zero shows that nothing was taken over from
    // them.
    EXPECT_EQ(store->getInt("Coin"), 0);

    store->setInt("Coin", 3);
    EXPECT_TRUE(store->persistent());
    // Closed first, so that the value below comes from the file and not from this store's memory.
    store.reset();
    EXPECT_EQ(open()->getInt("Coin"), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DamagedFileTakesTheFirstFreeAsideName) {
    fs::create_directories(folder_);
    // An earlier damaged file is already kept under the first name and must not be overwritten.
    writeBytes(folder_ / "progress.sqlite.corrupt-1", "older");
    writeGarbage(file());
    const std::string damagedBytes = readBytes(file());
    // The returned store is dropped at once; opening alone is what moves the file.
    open();
    EXPECT_EQ(readBytes(folder_ / "progress.sqlite.corrupt-1"), "older");
    EXPECT_EQ(readBytes(folder_ / "progress.sqlite.corrupt-2"), damagedBytes);
}

TEST_F(KeyValueStoreTest, JournalOfADamagedFileMovesWithIt) {
    fs::create_directories(folder_);
    writeGarbage(file());
    writeBytes(folder_ / "progress.sqlite-wal", "journal");
    open();
    // The suffix follows the new name, so the moved database and its journal still belong together
    // for SQLite. Left behind, the journal would sit beside the fresh database.
    EXPECT_EQ(readBytes(folder_ / "progress.sqlite.corrupt-1-wal"), "journal");
}

// Places where the store cannot write: it keeps what it could read, works from memory, and says so once.
struct UnusablePlace {
    const char* name;
    bool previousValueReadable;  // whether a value saved before the place became unusable is still read
    // Makes the place unusable and returns the folder to open.
    std::function<fs::path(const fs::path& scratch, const fs::path& folder)> spoil;
};

const UnusablePlace kUnusablePlaces[] = {
    {"FolderBelowAFile", false,
     [](const fs::path& scratch, const fs::path&) {
         // A plain file cannot have folders below it, so creating the store's folder fails for
         // every user, root included.
         writeBytes(scratch / "plain-file", "");
         return scratch / "plain-file" / "data";
     }},
    {"ReadOnlyFolder", true,
     [](const fs::path&, const fs::path& folder) {
         // Files in the folder can still be opened and read, but none can be created, and SQLite
         // needs new ones beside the database to write.
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return folder;
     }},
    {"ReadOnlyFile", true,
     [](const fs::path&, const fs::path& folder) {
         // Here the folder is writable and the database file alone refuses writes.
         fs::permissions(folder / "progress.sqlite", fs::perms::owner_read);
         return folder;
     }},
};

void PrintTo(const UnusablePlace& c, std::ostream* out) {
    *out << c.name;
}

class UnusablePlaceTest : public KeyValueStoreTest, public ::testing::WithParamInterface<UnusablePlace> {};

TEST_P(UnusablePlaceTest, KeepsValuesInMemoryAndLogsOnce) {
    // Saved while the folder still works. The first place is a different folder altogether, so
    // this value is not found there.
    save({{"Coin", 30}});
    const fs::path place = GetParam().spoil(scratch_, folder_);
    // The place is spoiled before this point, in the parent. The child then takes ownership of the
    // files, so the owner bits are the ones that bind it.
    runWithoutRoot(scratch_, [&] {
        const auto store = KeyValueStore::open(place);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("Coin"), GetParam().previousValueReadable ? 30 : 0);
        EXPECT_NO_THROW(store->setInt("Coin", 40));
        EXPECT_NO_THROW(store->setInt("Health", 1));
        EXPECT_EQ(store->getInt("Coin"), 40);
        EXPECT_EQ(store->getInt("Health"), 1);
        // Opening and two writes that cannot be saved add up to one line. The count is checked in
        // here because the child's warnings are lost when it exits.
        EXPECT_EQ(warnings_.size(), 1u);
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusablePlaceTest, ::testing::ValuesIn(kUnusablePlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes writes that would grow any file past its current size fail, as on a full disk; root is bound by
// it too. SIGXFSZ is ignored so that the write returns an error instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Just the soft limit is lowered, since a process without privileges could not raise the
        // hard one again.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    // A copy would restore the limit a second time, possibly while another one is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so no write can meet the limit with the
        // default action, which kills the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(KeyValueStoreTest, FailingWritesKeepValuesInMemoryAndLogOnce) {
    const auto store = open();
    store->setInt("Coin", 1);
    {
        // New writes are appended to the write-ahead log, so a limit at its present size makes the
        // next append fail while everything already written stays intact.
        const FileSizeLimit full(fs::file_size(folder_ / "progress.sqlite-wal"));
        EXPECT_NO_THROW(store->setInt("Coin", 2));
        EXPECT_NO_THROW(store->setInt("Health", 3));
        EXPECT_NO_THROW(store->setInt("Coin", 4));
    }
    // "Coin" failed twice, and the later value is the one that counts.
    EXPECT_EQ(store->getInt("Coin"), 4);
    EXPECT_EQ(store->getInt("Health"), 3);
    // The limit is gone by now, but lifting it saves nothing; the values stay pending until
    // something tries again.
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(warningNames(0, file()));
}

TEST_F(KeyValueStoreTest, WriteAfterFailuresSavesEveryValueThatFailed) {
    auto store = open();
    store->setInt("Coin", 1);
    {
        const FileSizeLimit full(fs::file_size(folder_ / "progress.sqlite-wal"));
        store->setInt("Coin", 2);
        store->setInt("Health", 3);
    }
    // This write fits again and takes the pending "Coin" and "Health" with it, so the store is
    // persistent once more.
    store->setInt("Levels", 4);
    EXPECT_TRUE(store->persistent());
    store.reset();
    const auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coin"), 2);
    EXPECT_EQ(reopened->getInt("Health"), 3);
    EXPECT_EQ(reopened->getInt("Levels"), 4);
}

// Someone removes the saved progress while the game runs.
struct Removal {
    const char* name;
    std::function<void(const fs::path& folder)> remove;
};

const Removal kRemovals[] = {
    {"File",
     [](const fs::path& folder) {
         for (const char* name : {"progress.sqlite", "progress.sqlite-wal", "progress.sqlite-shm"}) {
             // Removing a name that does not exist is no error here, so it does not matter which
             // of the companion files are present.
             fs::remove(folder / name);
         }
     }},
    {"Folder", [](const fs::path& folder) { fs::remove_all(folder); }},
};

void PrintTo(const Removal& c, std::ostream* out) {
    *out << c.name;
}

class RemovalTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovalTest, NextWriteSavesEverythingToANewFile) {
    auto store = open();
    store->setInt("Coin", 1);
    store->setInt("Health", 2);
    // On a POSIX system the open store keeps hold of the removed file. Writes to it could succeed
    // and still vanish when it is closed, so the store has to notice that the name is gone.
    GetParam().remove(folder_);
    EXPECT_NO_THROW(store->setInt("Coin", 3));
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(warnings_.size(), 1u);
    store.reset();
    const auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coin"), 3);
    // "Health" was not written after the removal, so it survives only if the store writes out all
    // it knows and not just the new value.
    EXPECT_EQ(reopened->getInt("Health"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovalTest, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
    save({{"Coin", 1}});
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Never closed: the store is still open when the process dies.
        KeyValueStore* store = KeyValueStore::open(folder_).release();
        // Each value has to be handed to the operating system before setInt() returns, because
        // nothing runs in this process after the kill.
        store->setInt("Coin", 777);
        store->setInt("Unlock", 5);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save
        // anything.
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // This rules out the _exit(1) above, which would mean that the child ended some other way.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto store = open();
    EXPECT_EQ(store->getInt("Coin"), 777);
    EXPECT_EQ(store->getInt("Unlock"), 5);
}

// Runs `body` in a forked child that is then killed, and waits for it to die.
void runThenKill(const std::function<void()>& body) {
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // body may kill the process itself. The kill below serves those that return.
        body();
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A purchase, taking coins and owning an item, cut short by a kill at some point.
struct KilledPurchase {
    const char* name;
    bool landed;  // whether the purchase is on disk after the kill
    std::function<void(KeyValueStore& store)> buy;
};

// The two halves of the purchase: one without the other would lose coins or give the item away.
void spend(KeyValueStore& store) {
    store.setInt("Coin", 50);
    store.setInt("Gun1", 1);
}

const KilledPurchase kKilledPurchases[] = {
    {"AfterTheFirstWrite", false,
     [](KeyValueStore& store) {
         // The transaction ends in its destructor, which a kill inside the scope never lets run.
         const KeyValueStore::Transaction purchase(store);
         store.setInt("Coin", 50);
         kill(getpid(), SIGKILL);
     }},
    {"BeforeTheEnd", false,
     [](KeyValueStore& store) {
         const KeyValueStore::Transaction purchase(store);
         spend(store);
         kill(getpid(), SIGKILL);
     }},
    {"AfterAnInnerTransactionEnded", false,
     [](KeyValueStore& store) {
         const KeyValueStore::Transaction outer(store);
         {
             const KeyValueStore::Transaction inner(store);
             // Leaving this scope ends the inner transaction only. Nothing may reach the disk
             // while the outer one is open, so the kill that follows still undoes the purchase.
             spend(store);
         }
         kill(getpid(), SIGKILL);
     }},
    {"AfterTheEnd", true,
     [](KeyValueStore& store) {
         // Its destructor runs when the lambda returns, before runThenKill() kills the child, so
         // this purchase is complete.
         const KeyValueStore::Transaction purchase(store);
         spend(store);
     }},
};

void PrintTo(const KilledPurchase& c, std::ostream* out) {
    *out << c.name;
}

class KilledPurchaseTest : public KeyValueStoreTest, public ::testing::WithParamInterface<KilledPurchase> {};

TEST_P(KilledPurchaseTest, TransactionLandsWhollyOrNotAtAll) {
    save({{"Coin", 80}});
    // release() gives up ownership, so the store is never closed in the child, and closing cannot
    // save what the transaction left open.
    runThenKill([this] { GetParam().buy(*open().release()); });
    const auto store = open();
    // Both values are checked: 50 coins with the item, or the earlier 80 without it. A mixture of
    // the two fails.
    EXPECT_EQ(store->getInt("Coin"), GetParam().landed ? 50 : 80);
    EXPECT_EQ(store->getInt("Gun1"), GetParam().landed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KilledPurchaseTest, ::testing::ValuesIn(kKilledPurchases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, InsideATransactionReadsAndEventsSeeEachWriteAtOnce) {
    auto store = open();
    std::vector<std::pair<std::string, int>> told;
    // Called for each setInt() as it happens. The list below shows that ending the transaction
    // does not report the writes again.
    store->onWrite = [&told](std::string_view key, int value) { told.emplace_back(key, value); };
    {
        const KeyValueStore::Transaction purchase(*store);
        spend(*store);
        EXPECT_EQ(store->getInt("Coin"), 50);
        EXPECT_EQ(store->getInt("Gun1"), 1);
        // The values can be read back already, but they are not on disk until the transaction
        // ends.
        EXPECT_FALSE(store->persistent());
    }
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{"Coin", 50}, {"Gun1", 1}}));
    store.reset();
    EXPECT_EQ(open()->getInt("Gun1"), 1);
}

// Another connection holding the write lock, as a second copy of the game or a console tool would.
class WriteLock {
public:
    explicit WriteLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // A plain BEGIN would take no lock until its first write, while IMMEDIATE takes the write
        // lock right away. Readers can still open the file.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() { release(); }
    // May be called early. Clearing db_ afterwards makes the destructor's own call do nothing.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(KeyValueStoreTest, WritesToALockedFileStayPendingUntilOneSucceeds) {
    auto store = open();
    store->setInt("Coin", 1);
    // Locked after the first write, so the file and its table exist and later failures come from
    // the lock alone.
    WriteLock lock(file());
    // "Coin" appears twice, so the pending values must keep the newer 4 and not bring the 2 back
    // when they are saved.
    const std::vector<std::pair<std::string, int>> blocked = {
        {"Coin", 2}, {"Health", 3}, {"Coin", 4}, {"Levels", 5}};
    // How long a blocked write holds up the frame is measured in the store benchmark.
    for (const auto& [key, value] : blocked) store->setInt(key, value);
    EXPECT_EQ(store->getInt("Coin"), 4);
    EXPECT_EQ(store->getInt("Health"), 3);
    EXPECT_FALSE(store->persistent());
    // Four writes failed and one line was logged: a run of failures is reported at its start.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(warningNames(0, file()));

    lock.release();
    // An unrelated key is enough: the write that succeeds brings the pending values along.
    store->setInt("Sound", 1);
    EXPECT_TRUE(store->persistent());
    store.reset();
    const auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coin"), 4);
    EXPECT_EQ(reopened->getInt("Health"), 3);
    EXPECT_EQ(reopened->getInt("Levels"), 5);
    EXPECT_EQ(reopened->getInt("Sound"), 1);
}

TEST_F(KeyValueStoreTest, PendingWritesAreSavedWhenTheStoreCloses) {
    auto store = open();
    {
        // The lock ends with this block, before the store closes, so the last attempt finds the
        // file free.
        const WriteLock lock(file());
        store->setInt("Coin", 9);
        store->setInt("Unlock", 3);
    }
    // The lock is gone, yet nothing has been retried, as the store tries again at a write or when
    // it closes.
    EXPECT_FALSE(store->persistent());
    store.reset();
    EXPECT_EQ(warnings_.size(), 1u) << "only the failed write, nothing at closing";
    const auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coin"), 9);
    EXPECT_EQ(reopened->getInt("Unlock"), 3);
}

TEST_F(KeyValueStoreTest, ClosingWithWritesStillPendingSaysSoInOneLineNamingThem) {
    save({{"Coin", 1}});
    auto store = open();
    WriteLock lock(file());
    store->setInt("Coin", 9);
    store->setInt("Unlock", 3);
    ASSERT_EQ(warnings_.size(), 1u);
    // The lock is still held, so the attempt at closing fails too. These values are about to be
    // lost, which is why a second line is due and has to give each key with its value.
    store.reset();
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_TRUE(warningNames(1, file()));
    EXPECT_NE(warnings_[1].find("\"Coin\" = 9"), std::string::npos) << warnings_[1];
    EXPECT_NE(warnings_[1].find("\"Unlock\" = 3"), std::string::npos) << warnings_[1];
    lock.release();
    // The file keeps the value from before the lock; the pending 9 died with the store.
    EXPECT_EQ(open()->getInt("Coin"), 1);
}

// The game killed at random moments while it saves and buys, run after run, each run going on from
// what the last one left. Each run alternates a single write ("Step" = n) with a purchase ("Coin" and
// "Bought" together), so the file after a kill tells how many writes landed, and reports each write
// that returned through a pipe.
TEST_F(KeyValueStoreTest, KilledAtRandomMomentsKeepsAPrefixOfTheWritesAndNoHalfPurchase) {
    constexpr int kKills = 20;
    constexpr int kStartingCoins = 1000000;
    // A fixed seed gives the same waiting times in every run of the test, though the write that a
    // kill interrupts still depends on the machine.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> lifeMicroseconds(0, 40000);
    // Number of the last write known to be on disk, counted across all runs.
    int acknowledged = 0;
    // This variable hides the kill() function inside the loop, so the call below needs its leading
    // colons.
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        std::fflush(stdout);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeEnds[0]);
            KeyValueStore& store = *open().release();
            // Numbering goes on from the file. With "Step" at 3 and "Bought" at 2, five writes
            // have landed, and the next is number 6, a purchase.
            for (int written = store.getInt("Step") + store.getInt("Bought");;) {
                ++written;
                if (written % 2 == 1) {
                    // Odd numbers are steps: write 7 stores "Step" = 4.
                    store.setInt("Step", (written + 1) / 2);
                } else {
                    const KeyValueStore::Transaction purchase(store);
                    // Computed from the number and not from the stored value: write 6 leaves
                    // 999997 coins and "Bought" = 3. The parent can thus check one against the
                    // other.
                    store.setInt("Coin", kStartingCoins - written / 2);
                    store.setInt("Bought", written / 2);
                }
                // Sent after the write has returned and, for a purchase, after the transaction has
                // ended in the scope above. A number in the pipe is therefore a promise that the
                // data is saved.
                if (write(pipeEnds[1], &written, sizeof written) != sizeof written) _exit(1);
            }
        }
        // While the parent kept its own copy of the write end open, the read loop below would
        // never reach the end of the data and would hang.
        close(pipeEnds[1]);
        usleep(static_cast<useconds_t>(lifeMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // What the child sent stays readable after its death. Only the last number matters,
        // because they go up by one.
        for (int told = 0; read(pipeEnds[0], &told, sizeof told) == sizeof told;) acknowledged = told;
        close(pipeEnds[0]);

        const auto store = open();
        EXPECT_TRUE(warnings_.empty());
        const int steps = store->getInt("Step");
        const int bought = store->getInt("Bought");
        const int landed = steps + bought;
        // Steps and purchases take turns, beginning with a step, so 3 and 3 or 3 and 2 are
        // possible. Any other pair means that a write in the middle is missing.
        EXPECT_TRUE(bought == steps || bought == steps - 1) << steps << " steps, " << bought << " bought";
        // Before the first purchase "Coin" has never been written and reads 0.
        EXPECT_EQ(store->getInt("Coin"), bought == 0 ? 0 : kStartingCoins - bought) << bought << " bought";
        EXPECT_GE(landed, acknowledged) << "a write that returned was lost";
        // One write may have landed without being reported, when the kill came between the two.
        EXPECT_LE(landed, acknowledged + 1) << "more landed than was in flight";

        sqlite3* db = nullptr;
        // A second, read-only connection lets SQLite examine the file without going through the
        // store, which is still open.
        ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
        // Includes a write that landed unreported, so the next run is measured from what is really
        // in the file. A run killed before its first write leaves this number as it is.
        acknowledged = landed;
    }
    // If each child had died before writing, all the checks above would have passed without
    // testing anything.
    EXPECT_GT(acknowledged, 0) << "no run lived long enough to write";
}

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before the variable is changed, since the pointer from getenv()
        // may not survive that.
        if (const char* old = std::getenv(name)) previous_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // A variable that was not set is removed again rather than left empty, as the two can mean
    // different things to whoever reads them.
    ~ScopedEnv() { previous_ ? setenv(name_, previous_->c_str(), 1) : unsetenv(name_); }

private:
    // The pointer is kept and not the text, so the name must outlive the object; string literals
    // do.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(KeyValueStoreDefaultFolder, FollowsXdgThenHomeThenCurrentFolder) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins over HOME. An empty or relative one is passed over as if
    // unset, and so is an empty HOME, which leaves the current folder. Without HOME's .local/share
    // in the path, that last folder has a name of its own.
    const Case cases[] = {
        {"/data/home", "/home/p", "/data/home/precinct"},
        {std::nullopt, "/home/p", "/home/p/.local/share/precinct"},
        {"", "/home/p", "/home/p/.local/share/precinct"},
        {"relative/data", "/home/p", "/home/p/.local/share/precinct"},
        {std::nullopt, std::nullopt, fs::current_path() / "precinct-data"},
        {std::nullopt, "", fs::current_path() / "precinct-data"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each round, so no case sees what the one
        // before it set.
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(KeyValueStore::defaultFolder(), c.expected)
            << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace precinct
