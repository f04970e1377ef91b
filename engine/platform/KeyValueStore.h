#pragma once
// The player's settings and progress: one small SQLite database. Every set is committed before it
// returns, so a crash or a kill never loses an acknowledged value; the disk sync that makes it
// survive a power loss too follows on a thread of its own (DiskSync), so no frame waits for the disk.
//
// A damaged database (the engine calls it corrupt or not a database, or it fails its check) is moved
// aside and the store starts fresh. A file that only cannot be written now (a full disk, a read-only
// file, an I/O error) is never touched: its values stay readable where possible, new values are kept
// in memory, and every later write tries the file again, so they reach it once the disk has room.
//
// One copy of the game writes a profile at a time: the store holds an exclusive lock on
// "<path>.lock" while it is open. A second copy finds it held, reads the values as they were when
// it opened and plays on without saving (it never waits, and never overwrites the first copy's
// progress). A profile of a newer format (its header's version bytes) is kept as it is and read
// where it can be, without saving. The log is checkpointed and cut short often, so a profile of a
// few KB needs little more than that on the disk.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class DiskSync;

class KeyValueStore {
public:
    // Opens (or creates) the database at path; see above for what a damaged or unwritable file does.
    explicit KeyValueStore(const std::string& path);
    // Checkpoints and closes the file, so that it alone holds everything.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // "<user data folder>/profile.db", the file the game uses.
    static std::string defaultPath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // The whole 64 bits of an integer (times); a real is cut towards zero, a text read as digits.
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    // Each returns true once the value is committed to the database; false when it is kept in
    // memory only (it is written with the next write that reaches the file, or never while another
    // copy holds the profile or its format is newer). A value the file already holds is no commit.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setInteger64ForKey(const std::string& key, int64_t value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    bool deleteValueForKey(const std::string& key);

    // Sets and deletes between its start and its end commit as one transaction (a level's end pays
    // several values at one moment: all or none survive, and the disk is synced once). Batches nest;
    // the outermost commits. Inside one a set answers true; the values are acknowledged when it ends.
    class Batch {
    public:
        explicit Batch(KeyValueStore* store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* store_;
    };
    bool isInBatch() const { return batchDepth_ > 0; }

    const std::string& getPath() const { return path_; }
    // False when the file could not be used at all and values live only in memory.
    bool isPersistent() const { return persistent_; }
    // False while changes cannot reach the file (they wait in memory). Once false, the store has
    // said so in one log line; it says so again only after saving has worked in between.
    bool canSave() const { return pending_.empty() && writable_ && !readOnlyRun(); }
    // True from the first time saving failed in this run, for a notice to the player.
    bool hasFailedToSave() const { return everFailed_; }
    // True once, the first time it is asked after saving failed: the player is told once a run.
    bool takeSaveFailureNotice() {
        if (!everFailed_ || noticeTaken_) return false;
        noticeTaken_ = true;
        return true;
    }
    // Returns once the commits so far are synced to the disk (a test's or a shutdown's wait).
    void waitForDiskSync();
    // Disk syncs done after commits so far.
    std::size_t getDiskSyncCount() const;

    // Where a damaged database was moved on open, or "" when none was.
    const std::string& getMovedAsidePath() const { return movedAside_; }

    // Another copy of the game (a process here, a tab of a browser) holds this profile: from now on
    // nothing is written. The values are those of the file as it is now; changes live in memory for
    // this run. The desktop finds this itself when it opens; the web build calls it when the
    // browser's lock is held by another tab, before the profile is read.
    void setHeldElsewhere();
    bool isHeldElsewhere() const { return heldElsewhere_; }
    // The file was written by a newer version of the game: it is kept as it is and never written.
    bool isNewerFormat() const { return newerFormat_; }

    // What the player is told once, on screen, about this profile: the most important first, each
    // kind once a run. A damaged profile moved aside (getMovedAsidePath()), saving that failed.
    enum class Notice { none, heldElsewhere, newerFormat, movedAside, saveFailed };
    Notice takeNotice();

    // Appends a line to file for each key a commit wrote: "pending" before the commit starts and
    // "acked" once it returned, with the key and its value (for the crash check). "" stops.
    void reportCommitsTo(const std::string& file);

    // Values as the crash check writes them: "i:<int>", "d:<%.17g>", "s:<text with %XX escapes>", "-".
    using Value = std::variant<std::monostate, int64_t, double, std::string>;  // monostate: deleted
    static std::string describe(const Value& value);

private:
    enum class Opened { ok, damaged, failed };
    Opened open(const std::string& file, int flags, std::string& why);
    void close();
    void moveAside(const std::string& why);
    sqlite3_stmt* findValue(const std::string& key);
    bool pendingValue(const std::string& key, Value& value) const;
    bool readValue(const std::string& key, Value& value);
    bool set(const std::string& key, Value value);
    bool flush();
    bool reopenForWriting();
    bool openForReading(std::string& why);
    bool startFreshKeeping(const std::string& why);
    void failed(const std::string& why);
    void report(const char* what);
    bool readOnlyRun() const { return heldElsewhere_ || newerFormat_; }
    bool takeLock();
    void keepValuesInMemory();
    bool checkShape(std::string& why);
    bool commitPending(int& rc);

    std::string path_;
    std::string movedAside_;
    bool persistent_ = false;
    int batchDepth_ = 0;
    bool writable_ = false;   // the file is open for writing
    bool onFile_ = false;     // db_ is the file (else the memory fallback)
    bool failing_ = false;    // the last write did not reach the file
    bool everFailed_ = false;
    bool recovering_ = false;
    bool noticeTaken_ = false;
    bool heldElsewhere_ = false;
    bool newerFormat_ = false;
    unsigned noticesTaken_ = 0;  // a bit per Notice
    int lockFd_ = -1;
    std::map<std::string, Value> pending_;  // changes that have not reached the file yet
    int reportFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unique_ptr<DiskSync> sync_;
};

}  // namespace eng
