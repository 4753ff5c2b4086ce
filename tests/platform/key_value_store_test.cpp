#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace precinct {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL against a file the way a hand edit or another program would, bypassing the store.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

bool runningAsRoot() {
    return geteuid() == 0;
}

// Each test gets its own scratch folder (removed afterwards) and sees the warnings logged meanwhile. The
// store's folder is one level below the scratch folder so that open() has to create it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "precinct-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        folder_ = scratch_ / "data";
        previousSink_ = setLogSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) warnings_.emplace_back(line);
        });
    }

    void TearDown() override {
        setLogSink(std::move(previousSink_));
        std::error_code ec;
        // Tests take permissions away; give them back so that the folder can be removed.
        fs::permissions(scratch_, fs::perms::owner_all, fs::perm_options::add, ec);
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
        const auto store = open();
        for (const auto& [key, value] : values) store->setInt(key, value);
    }

    bool warningNames(std::size_t index, const fs::path& path) const {
        return index < warnings_.size() && warnings_[index].find(path.string()) != std::string::npos;
    }

    fs::path scratch_;
    fs::path folder_;
    std::vector<std::string> warnings_;
    LogSink previousSink_;
};

TEST_F(KeyValueStoreTest, KeyNeverWrittenReadsZero) {
    const auto store = open();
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
    save({{"Coin", 5}, {"Coin", 9}});
    EXPECT_EQ(open()->getInt("Coin"), 9);
}

TEST_F(KeyValueStoreTest, KeysAreExactAndCaseSensitive) {
    const std::vector<std::pair<std::string, int>> written = {{"Gun1", 1}, {"gun1", 2}, {"Gun10", 3}};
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
    std::sort(values.begin(), values.end());
    EXPECT_EQ(listed, values);
}

TEST_F(KeyValueStoreTest, InMemoryStoreKeepsValuesWithoutAFile) {
    const auto store = KeyValueStore::inMemory();
    store->setInt("Coin", 12);
    EXPECT_EQ(store->getInt("Coin"), 12);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->path().empty());
}

TEST_F(KeyValueStoreTest, StoredValuesBeyondIntRangeAreClamped) {
    struct Case {
        std::int64_t stored;
        int expected;
    };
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
        sql += "INSERT INTO progress VALUES('k" + std::to_string(i) + "', " +
               std::to_string(cases[i].stored) + ");";
    }
    runSql(file(), sql);
    const auto store = open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(store->getInt("k" + std::to_string(i)), cases[i].expected) << cases[i].stored;
    }
    EXPECT_TRUE(warnings_.empty());
}

// Files at the progress path that are not a progress database this store can use.
struct DamagedFile {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

void writeGarbage(const fs::path& file) {
    writeBytes(file, "this is not a database, just some garbage bytes\n");
}

const DamagedFile kDamagedFiles[] = {
    {"Garbage", writeGarbage},
    {"KeyOfTheWrongType",
     [](const fs::path& file) {
         runSql(file,
                "CREATE TABLE progress(key INTEGER PRIMARY KEY, value TEXT); INSERT INTO progress VALUES(1, "
                "'x');");
     }},
    {"ExtraColumn",
     [](const fs::path& file) {
         runSql(file,
                "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT);"
                "INSERT INTO progress VALUES('Coin', 5, 'x');");
     }},
    {"ProgressIsAView",
     [](const fs::path& file) { runSql(file, "CREATE VIEW progress(key, value) AS SELECT 'Coin', 5;"); }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         // Enough rows to span several pages, then cut the file in the middle of one.
         std::string sql = "BEGIN; CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
         for (int i = 0; i < 500; ++i)
             sql += "INSERT INTO progress VALUES('key" + std::to_string(i) + "', 1);";
         runSql(file, sql + "COMMIT;");
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
};

void PrintTo(const DamagedFile& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(folder_);
    GetParam().make(file());
    const std::string damagedBytes = readBytes(file());
    const fs::path aside = folder_ / "progress.sqlite.corrupt-1";

    auto store = open();
    EXPECT_EQ(readBytes(aside), damagedBytes);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(warningNames(0, file()));
    EXPECT_TRUE(warningNames(0, aside));
    EXPECT_EQ(store->path(), file());
    EXPECT_EQ(store->getInt("Coin"), 0);

    store->setInt("Coin", 3);
    EXPECT_TRUE(store->persistent());
    store.reset();
    EXPECT_EQ(open()->getInt("Coin"), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DamagedFileTakesTheFirstFreeAsideName) {
    fs::create_directories(folder_);
    writeBytes(folder_ / "progress.sqlite.corrupt-1", "older");
    writeGarbage(file());
    const std::string damagedBytes = readBytes(file());
    open();
    EXPECT_EQ(readBytes(folder_ / "progress.sqlite.corrupt-1"), "older");
    EXPECT_EQ(readBytes(folder_ / "progress.sqlite.corrupt-2"), damagedBytes);
}

TEST_F(KeyValueStoreTest, JournalOfADamagedFileMovesWithIt) {
    fs::create_directories(folder_);
    writeGarbage(file());
    writeBytes(folder_ / "progress.sqlite-wal", "journal");
    open();
    EXPECT_EQ(readBytes(folder_ / "progress.sqlite.corrupt-1-wal"), "journal");
}

// Places where the store cannot write: it keeps what it could read, works from memory, and says so once.
struct UnusablePlace {
    const char* name;
    bool previousValueReadable;  // whether a value saved before the place became unusable is still read
    bool rootIgnoresIt;          // permission bits do not stop root
    // Makes the place unusable and returns the folder to open.
    std::function<fs::path(const fs::path& scratch, const fs::path& folder)> spoil;
};

const UnusablePlace kUnusablePlaces[] = {
    {"FolderBelowAFile", false, false,
     [](const fs::path& scratch, const fs::path&) {
         writeBytes(scratch / "plain-file", "");
         return scratch / "plain-file" / "data";
     }},
    {"DatabaseIsAFolder", false, false,
     [](const fs::path& scratch, const fs::path&) {
         fs::create_directories(scratch / "other" / "progress.sqlite");
         return scratch / "other";
     }},
    {"ReadOnlyFolder", true, true,
     [](const fs::path&, const fs::path& folder) {
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return folder;
     }},
    {"ReadOnlyFile", true, true,
     [](const fs::path&, const fs::path& folder) {
         fs::permissions(folder / "progress.sqlite", fs::perms::owner_read);
         return folder;
     }},
};

void PrintTo(const UnusablePlace& c, std::ostream* out) {
    *out << c.name;
}

class UnusablePlaceTest : public KeyValueStoreTest, public ::testing::WithParamInterface<UnusablePlace> {};

TEST_P(UnusablePlaceTest, KeepsValuesInMemoryAndLogsOnce) {
    if (GetParam().rootIgnoresIt && runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    save({{"Coin", 30}});
    const auto store = KeyValueStore::open(GetParam().spoil(scratch_, folder_));
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("Coin"), GetParam().previousValueReadable ? 30 : 0);
    EXPECT_NO_THROW(store->setInt("Coin", 40));
    EXPECT_NO_THROW(store->setInt("Health", 1));
    EXPECT_EQ(store->getInt("Coin"), 40);
    EXPECT_EQ(store->getInt("Health"), 1);
    EXPECT_EQ(warnings_.size(), 1u);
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
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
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
        const FileSizeLimit full(fs::file_size(folder_ / "progress.sqlite-wal"));
        EXPECT_NO_THROW(store->setInt("Coin", 2));
        EXPECT_NO_THROW(store->setInt("Health", 3));
        EXPECT_NO_THROW(store->setInt("Coin", 4));
    }
    EXPECT_EQ(store->getInt("Coin"), 4);
    EXPECT_EQ(store->getInt("Health"), 3);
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
    GetParam().remove(folder_);
    EXPECT_NO_THROW(store->setInt("Coin", 3));
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(warnings_.size(), 1u);
    store.reset();
    const auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coin"), 3);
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
        store->setInt("Coin", 777);
        store->setInt("Unlock", 5);
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto store = open();
    EXPECT_EQ(store->getInt("Coin"), 777);
    EXPECT_EQ(store->getInt("Unlock"), 5);
}

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { previous_ ? setenv(name_, previous_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(KeyValueStoreDefaultFolder, FollowsXdgThenHomeThenCurrentFolder) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/home", "/home/p", "/data/home/precinct"},
        {std::nullopt, "/home/p", "/home/p/.local/share/precinct"},
        {"", "/home/p", "/home/p/.local/share/precinct"},
        {"relative/data", "/home/p", "/home/p/.local/share/precinct"},
        {std::nullopt, std::nullopt, fs::current_path() / "precinct-data"},
        {std::nullopt, "", fs::current_path() / "precinct-data"},
    };
    for (const Case& c : cases) {
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(KeyValueStore::defaultFolder(), c.expected)
            << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace precinct
