#pragma once
// The saved-progress store: every value the game keeps between runs is a 32-bit signed integer under an
// exact, case-sensitive key. Reads come from memory; each write goes to disk before setInt returns.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace precinct {

class KeyValueStore {
public:
    // Opens (or creates) the store kept in `folder / "progress.sqlite"`, creating the folder if needed.
    // Never fails: a damaged file is moved aside to "progress.sqlite.corrupt-<N>" and a fresh store starts;
    // a folder or file that cannot be written gives a store that keeps its values in memory for this run
    // (persistent() false), holding whatever could still be read. Each such problem is logged once.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& folder);

    // A store that never touches the disk: for tests and for runs with no usable folder. path() is empty.
    static std::unique_ptr<KeyValueStore> inMemory();

    // Where the progress folder lives when the user names none: $XDG_DATA_HOME/precinct, else
    // $HOME/.local/share/precinct, else "precinct-data" in the current folder.
    static std::filesystem::path defaultFolder();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    // The value last written under exactly `key`, or 0 if it was never written. Does not allocate.
    int getInt(std::string_view key) const;

    // Replaces the value under `key`. When this returns the value is on disk, unless the write failed:
    // then it stays readable from memory, the failure is logged once, and later writes retry it.
    // Overwriting an existing key does not allocate; the first write of a key stores a copy of it.
    void setInt(std::string_view key, int value);

    // Calls `visit` for every key ever written, in byte order of the keys. `visit` must not write.
    void forEach(const std::function<void(std::string_view, int)>& visit) const;

    // The database file this store writes, even when it could not be opened; empty for inMemory().
    const std::filesystem::path& path() const { return path_; }

    // Told of every setInt call, before the write; the engine records them as events.
    std::function<void(std::string_view key, int value)> onWrite;

    // True while every value held is also on disk. False for inMemory(), for a file that could not be
    // opened for writing, and while a failed write waits for its retry.
    bool persistent() const;

private:
    class Database;
    struct Entry {
        int value = 0;
        bool unsaved = false;  // set in memory, not yet written to the database
    };
    // std::less<> lets string_view lookups find std::string keys without building a string.
    using Entries = std::map<std::string, Entry, std::less<>>;

    explicit KeyValueStore(std::filesystem::path path);
    void connect();
    void saveUnsaved(Entries::iterator latest);
    // Opens a new connection at path_ after the old file went away and marks every entry unsaved.
    bool reconnect(std::string& why);
    // Logs the first failure of a run of failing writes.
    void reportWriteFailure(std::string_view why);

    std::filesystem::path path_;
    Entries entries_;
    int unsavedCount_ = 0;
    bool writeFailing_ = false;  // a write failed and has been logged; cleared by the next success
    std::unique_ptr<Database> database_;
};

}  // namespace precinct
