#pragma once
// The saved-progress store: every value the game keeps between runs is a 32-bit signed integer under an
// exact, case-sensitive key. Reads come from memory. A write goes to disk before setInt returns unless
// the disk will not take it within a frame's share of time; then it waits in memory, pending, and goes
// with the next write that succeeds or, at the latest, when the store closes.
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
    // Never fails. Whatever sits at that path and is not a progress database this store can keep to (a
    // damaged file, a folder, a file holding tables other than the game's) is moved aside to
    // "progress.sqlite.corrupt-<N>" and a fresh store starts. A folder or file that cannot be written
    // gives a store that keeps its values in memory for this run (persistent() false), holding whatever
    // could still be read. Each such problem is logged once.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& folder);

    // A store that never touches the disk: for tests and for runs with no usable folder. path() is empty.
    static std::unique_ptr<KeyValueStore> inMemory();

    // Where the progress folder lives when the user names none: $XDG_DATA_HOME/precinct, else
    // $HOME/.local/share/precinct, else "precinct-data" in the current folder.
    static std::filesystem::path defaultFolder();

    // Writes that belong to one event (a purchase: the coins taken and the item owned) and must land
    // together or not at all. While any Transaction is alive, setInt changes memory only; when the last
    // one ends, every value set meanwhile is written in one database transaction, and a process killed
    // before that leaves the file as it was. Reads see the new values at once.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

    private:
        KeyValueStore& store_;
    };

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    // Makes a last, more patient attempt to save pending values; logs one line if some are still unsaved.
    ~KeyValueStore();

    // The value last written under exactly `key`, or 0 if it was never written. Does not allocate.
    int getInt(std::string_view key) const;

    // Replaces the value under `key`. Outside a Transaction the value, and every value still pending,
    // is on disk when this returns, unless the write failed or the file stayed locked by another process
    // for longer than kWriteWaitMs: then the values stay readable from memory, pending, and the failure is
    // logged once. Overwriting an existing key does not allocate; the first write of a key stores a copy.
    void setInt(std::string_view key, int value);

    // Calls `visit` for every key ever written, in byte order of the keys. `visit` must not write.
    void forEach(const std::function<void(std::string_view, int)>& visit) const;

    // The database file this store writes, even when it could not be opened; empty for inMemory().
    const std::filesystem::path& path() const { return path_; }

    // Told of every setInt call, before the write; the engine records them as events.
    std::function<void(std::string_view key, int value)> onWrite;

    // True while every value held is also on disk. False for inMemory(), for a file that could not be
    // opened for writing, inside a Transaction that changed something, and while values are pending.
    bool persistent() const;

    // The longest a write waits for another process to let go of the file: a frame's share, so that a
    // locked file never freezes the game.
    static constexpr int kWriteWaitMs = 5;
    // The wait when opening and closing, where no frame is held up.
    static constexpr int kOpenCloseWaitMs = 1000;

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
    // Writes every unsaved entry in one database transaction; logs the first failure of a run of them.
    void savePending();
    // Writes every unsaved entry in one database transaction; on failure says why.
    bool writePending(std::string& why);
    // Opens a new connection at path_ after the old file went away and marks every entry unsaved.
    bool reconnect(std::string& why);
    // Logs the first failure of a run of failing writes, saying lastFailure_.
    void reportWriteFailure();

    std::filesystem::path path_;
    Entries entries_;
    int unsavedCount_ = 0;
    int openTransactions_ = 0;
    bool writeFailing_ = false;  // a write failed and has been logged; cleared by the next success
    std::string lastFailure_;    // why the last write, or the opening, failed
    std::unique_ptr<Database> database_;
};

}  // namespace precinct
