#pragma once
// The player's settings and progress: one small SQLite database. Every set is committed before it
// returns, so a crash or a kill never loses an acknowledged value. Inside a Batch the sets of one
// moment (a level's end pays several) commit together when the batch ends: all or none survive,
// and the disk is synced once instead of once per value.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
public:
    // Opens (or creates) the database at path. A damaged or unreadable file is renamed aside and the
    // store starts empty; if even that fails the store lives in memory for this run.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // "<user data folder>/profile.db", the file the game uses.
    static std::string defaultPath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    // Each returns true once the value is committed to the database.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    bool deleteValueForKey(const std::string& key);

    // Sets and deletes between its start and its end commit as one transaction. Batches nest; the
    // outermost commits. A value is acknowledged when the batch ends.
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
    // False when the file could not be used and values live only in memory.
    bool isPersistent() const { return persistent_; }
    // Where a damaged database was moved on open, or "" when none was.
    const std::string& getMovedAsidePath() const { return movedAside_; }

private:
    bool open(const std::string& file, std::string& why);
    void close();
    void moveAside(const std::string& why);
    sqlite3_stmt* findValue(const std::string& key);
    template <class Bind>
    bool write(const std::string& key, Bind bind);
    // Starts a transaction unless the batch holds one open; finish() commits unless it does.
    bool start();
    int finish();
    void beginBatch();
    void endBatch();
    int batchDepth_ = 0;

    std::string path_;
    std::string movedAside_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace eng
