#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/DiskSync.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Runs a statement that returns no rows (or whose rows are not wanted) and makes it reusable.
int stepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

// The single text a pragma answers with, or "" when it fails.
std::string pragmaText(sqlite3* db, const char* sql, int* rcOut) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            if (value) text = reinterpret_cast<const char*>(value);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (rcOut) *rcOut = rc;
    return text;
}

// Every row of the kv table, a later row winning over an earlier one of the same key.
void readAllRows(sqlite3* db, std::map<std::string, KeyValueStore::Value>& rows) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY rowid", -1, &all, nullptr) != SQLITE_OK)
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &all, nullptr);
    while (all && sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        KeyValueStore::Value value;
        switch (sqlite3_column_type(all, 1)) {
            case SQLITE_NULL: continue;
            case SQLITE_INTEGER: value = static_cast<int64_t>(sqlite3_column_int64(all, 1)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(all, 1); break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
                value = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(all, 1))) : std::string();
            }
        }
        rows[key] = std::move(value);
    }
    sqlite3_finalize(all);
}

// The header's write and read versions above those of this engine (2: the log): a file made by a
// newer version, which this one may at most read.
bool hasNewerHeader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[24] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    // The rest of a real header (a page size that is a power of two, the fixed payload fractions):
    // a header with those wrong is damage, not a newer version.
    const unsigned pageSize = (header[16] << 8) | header[17];
    const bool pageSizeOk = pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0);
    if (!pageSizeOk || header[21] != 64 || header[22] != 32 || header[23] != 32) return false;
    return header[18] > 2 || header[19] > 2;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string KeyValueStore::defaultPath() { return FileUtils::defaultWritablePath() + "profile.db"; }

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
#ifdef SIGXFSZ
    // A write past the process's file-size limit fails like a full disk instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    if (!takeLock()) {
        log("KeyValueStore: \"%s\" is in use by another copy of the game; this one plays without saving",
            path_.c_str());
        heldElsewhere_ = true;
        if (openForReading(why)) keepValuesInMemory();
        return;
    }
    if (hasNewerHeader(path_)) {
        log("KeyValueStore: \"%s\" was written by a newer version of the game; it is kept as it is and "
            "this one plays without saving", path_.c_str());
        newerFormat_ = true;
        if (openForReading(why)) keepValuesInMemory();
        return;
    }
    Opened opened = open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (opened == Opened::damaged && fs::exists(fs::symlink_status(path_, ec))) {
        moveAside(why);
        if (!movedAside_.empty()) opened = open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    }
    if (opened == Opened::ok) {
        persistent_ = writable_ = onFile_ = true;
        return;
    }
    // The file stays as it is. Its values are still read where the file can be read at all.
    std::string readWhy;
    if (opened == Opened::failed && openForReading(readWhy)) {
        persistent_ = onFile_ = true;
        failed("cannot write \"" + path_ + "\" (" + why + "); its values are read, changes are kept in memory");
        return;
    }
    failed("cannot use \"" + path_ + "\" (" + why + "); settings are kept in memory for this run");
}

KeyValueStore::~KeyValueStore() {
    if (!pending_.empty() && !readOnlyRun()) flush();  // a last try: the disk may have room by now
    sync_.reset();  // the last commits' sync done
    if (db_ && writable_) sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    close();
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with it
    reportCommitsTo("");
}

// The profile's lock, held for as long as the store is open. False only when another copy holds
// it; a place that cannot keep a lock file (or a file system without locks) plays as before.
bool KeyValueStore::takeLock() {
#ifdef __EMSCRIPTEN__
    return true;  // the browser's tabs are kept apart by the page (setHeldElsewhere)
#else
    // A profile in memory is this copy's alone: no file to share, no lock file beside nothing.
    if (path_.empty() || path_ == ":memory:" || path_.rfind("file::memory:", 0) == 0) return true;
    lockFd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return true;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    const bool held = errno == EWOULDBLOCK || errno == EAGAIN;
    ::close(lockFd_);
    lockFd_ = -1;
    return !held;
#endif
}

void KeyValueStore::setHeldElsewhere() {
    if (heldElsewhere_) return;
    log("KeyValueStore: \"%s\" is in use by another copy of the game; this one plays without saving",
        path_.c_str());
    heldElsewhere_ = true;
    if (db_) keepValuesInMemory();
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

// A run that never writes: every value of the file is read now, and the file is let go, so the
// copy that writes it changes nothing under this one's feet.
void KeyValueStore::keepValuesInMemory() {
    std::map<std::string, Value> rows;
    if (db_) readAllRows(db_, rows);
    close();
    for (auto& [key, value] : rows) pending_.emplace(key, std::move(value));  // changes made so far stay
    writable_ = onFile_ = persistent_ = false;
}

KeyValueStore::Notice KeyValueStore::takeNotice() {
    auto once = [this](Notice n) {
        const unsigned bit = 1u << static_cast<unsigned>(n);
        if (noticesTaken_ & bit) return false;
        noticesTaken_ |= bit;
        return true;
    };
    if (heldElsewhere_ && once(Notice::heldElsewhere)) return Notice::heldElsewhere;
    if (newerFormat_ && once(Notice::newerFormat)) return Notice::newerFormat;
    if (!movedAside_.empty() && once(Notice::movedAside)) return Notice::movedAside;
    if (takeSaveFailureNotice()) return Notice::saveFailed;
    return Notice::none;
}

namespace {

// What the place around the file causes (disk, permissions, memory, another process): the file
// itself may be perfectly fine and is kept. Anything else the engine says about a file while opening
// or checking it (corrupt, not a database, a format it cannot read) is damage.
bool isFailureAround(int rc) {
    switch (rc & 0xff) {
        case SQLITE_IOERR: case SQLITE_FULL: case SQLITE_READONLY: case SQLITE_CANTOPEN: case SQLITE_PERM:
        case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_NOMEM: case SQLITE_AUTH: case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL: case SQLITE_NOLFS:
            return true;
        default:
            return false;
    }
}

bool isDamage(int rc) { return rc != SQLITE_OK && !isFailureAround(rc); }

bool placeIsWritable(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    if (parent.empty()) parent = ".";
    return ::access(file.c_str(), W_OK) == 0 && ::access(parent.c_str(), W_OK) == 0;
}

}  // namespace

KeyValueStore::Opened KeyValueStore::open(const std::string& file, int flags, std::string& why) {
    close();
    int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    auto fail = [&](const char* what) {
        int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        if (code == SQLITE_OK) code = rc;
        why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        // Read-only although the file and its folder may be written: the file's own header says so
        // (a format this engine may only read), which no disk with room will change.
        if ((code & 0xff) == SQLITE_READONLY && (flags & SQLITE_OPEN_READONLY) == 0 && placeIsWritable(file))
            return Opened::damaged;
        return isDamage(code) ? Opened::damaged : Opened::failed;
    };
    if (rc != SQLITE_OK) return fail("open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    if (!readOnly) {
        if (sqlite3_db_readonly(db_, "main") == 1) {
            why = "the file is read-only";
            close();
            return Opened::failed;
        }
        std::string mode = pragmaText(db_, "PRAGMA journal_mode=WAL", &rc);
        if (rc != SQLITE_OK) return fail("journal mode");
        if (mode != "wal") {
            why = "journal mode stays " + mode;
            close();
            return Opened::failed;
        }
        // A commit is whole in the log before it returns (a kill loses nothing); the sync to the
        // disk follows on the sync thread.
        pragmaText(db_, "PRAGMA synchronous=NORMAL", &rc);
        if (rc != SQLITE_OK) return fail("synchronous");
        // The profile is a few pages: the log is folded into it every 16 pages and cut back to
        // 64 KB, so a nearly full disk holds both (the engine's default lets it grow to 4 MB).
        pragmaText(db_, "PRAGMA journal_size_limit=65536", &rc);
        if (rc != SQLITE_OK) return fail("journal size");
        sqlite3_wal_autocheckpoint(db_, 16);
    }
    // The whole check, not the quick one: a quick check passes tables whose index disagrees with
    // them, and the first write then finds the damage. The file is a few pages.
    std::string check = pragmaText(db_, "PRAGMA integrity_check(1)", &rc);
    if (rc != SQLITE_OK) return fail("check");
    if (check != "ok") {
        why = "check: " + check;
        close();
        return Opened::damaged;
    }
    // The header is read now: a file whose own format says read-only, in a place we may write, is
    // one this engine cannot keep progress in.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        close();
        return placeIsWritable(file) ? Opened::damaged : Opened::failed;
    }
    if (!readOnly) {
        rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) return fail("create table");
        if (!checkShape(why)) {
            if (why.rfind("rebuild", 0) == 0) return fail("rebuild");
            close();
            return Opened::damaged;
        }
    }

    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
        bool writes;
    } statements[] = {
        {&select_, "SELECT value FROM kv WHERE key = ?1", false},
        {&upsert_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", true},
        {&erase_, "DELETE FROM kv WHERE key = ?1", true},
        {&begin_, "BEGIN IMMEDIATE", true},
        {&commit_, "COMMIT", true},
        {&rollback_, "ROLLBACK", true},
    };
    for (auto& s : statements) {
        if (readOnly && s.writes) continue;
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
        // A read-only file without the table has nothing to read: that is no error.
        if (rc != SQLITE_OK && readOnly) continue;
        if (rc != SQLITE_OK) return fail("prepare");
    }
    return Opened::ok;
}

// The kv table as this store makes it: a text key that is its primary key, and a value. One
// without the key (made by hand or by another program) is rebuilt with the newest value of each
// key, since every write would otherwise add a row that no read finds. One without either column
// is not ours: damage. False with why set; why starts with "rebuild" when writing failed.
bool KeyValueStore::checkShape(std::string& why) {
    sqlite3_stmt* info = nullptr;
    bool hasKey = false, hasValue = false, keyIsPrimary = false, otherPrimary = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &info, nullptr) != SQLITE_OK) {
        why = std::string("table shape: ") + sqlite3_errmsg(db_);
        return false;
    }
    while (sqlite3_step(info) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
        const std::string column = name ? name : "";
        const bool primary = sqlite3_column_int(info, 5) != 0;
        if (column == "key") {
            hasKey = true;
            // An integer primary key is the row's number: a text key cannot be kept in it.
            keyIsPrimary = primary && !(type && sqlite3_stricmp(type, "INTEGER") == 0);
        } else if (column == "value") {
            hasValue = true;
        }
        if (primary && column != "key") otherPrimary = true;
    }
    sqlite3_finalize(info);
    if (!hasKey || !hasValue) {
        why = "the kv table has no key or value column";
        return false;
    }
    if (keyIsPrimary && !otherPrimary) return true;
    auto rebuild = [this](bool byRow) {
        std::string sql =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE kv_rebuilt(key TEXT PRIMARY KEY NOT NULL, value);"
            "INSERT OR REPLACE INTO kv_rebuilt(key, value) SELECT CAST(key AS TEXT), value FROM kv "
            "WHERE key IS NOT NULL AND value IS NOT NULL";
        sql += byRow ? " ORDER BY rowid;" : ";";
        sql += "DROP TABLE kv; ALTER TABLE kv_rebuilt RENAME TO kv; COMMIT;";
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // A table without row numbers takes its rows as they come.
    if (!rebuild(true) && !rebuild(false)) {
        why = std::string("rebuild of the kv table: ") + sqlite3_errmsg(db_);
        return false;
    }
    log("KeyValueStore: the kv table of \"%s\" had no primary key; rebuilt with the newest value of each key",
        path_.c_str());
    return true;
}

void KeyValueStore::close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &erase_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::failed(const std::string& why) {
    if (!failing_) log("KeyValueStore: %s", why.c_str());
    failing_ = true;
    everFailed_ = true;
}

void KeyValueStore::moveAside(const std::string& why) {
    std::string base = path_ + ".damaged-" + timeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        log("KeyValueStore: \"%s\" is unusable (%s) and cannot be moved aside: %s", path_.c_str(), why.c_str(),
            ec.message().c_str());
        return;
    }
    // The journal files belong to the damaged database; a fresh one must not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
    movedAside_ = target;
    log("KeyValueStore: \"%s\" is damaged (%s); moved aside to \"%s\", starting fresh", path_.c_str(), why.c_str(),
        target.c_str());
}

sqlite3_stmt* KeyValueStore::findValue(const std::string& key) {
    if (!select_) return nullptr;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) != SQLITE_NULL) return select_;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        log("KeyValueStore: read of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return nullptr;
}

bool KeyValueStore::pendingValue(const std::string& key, Value& value) const {
    auto it = pending_.find(key);
    if (it == pending_.end()) return false;
    value = it->second;
    return true;
}

// The value a key holds now: a change waiting in memory first, else the file's. False when none.
bool KeyValueStore::readValue(const std::string& key, Value& value) {
    if (pendingValue(key, value)) return !std::holds_alternative<std::monostate>(value);
    sqlite3_stmt* row = findValue(key);
    if (!row) return false;
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER: value = static_cast<int64_t>(sqlite3_column_int64(row, 0)); break;
        case SQLITE_FLOAT: value = sqlite3_column_double(row, 0); break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            value = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0))) : std::string();
        }
    }
    sqlite3_reset(row);
    sqlite3_clear_bindings(row);
    return true;
}

namespace {

int64_t asInteger(const KeyValueStore::Value& value) {
    if (auto* i = std::get_if<int64_t>(&value)) return *i;
    if (auto* d = std::get_if<double>(&value)) {
        // What SQLite does with a real read as an integer, without the undefined cases.
        if (!(*d == *d)) return 0;
        if (*d >= 9.2233720368547758e18) return INT64_MAX;
        if (*d <= -9.2233720368547758e18) return INT64_MIN;
        return static_cast<int64_t>(*d);
    }
    if (auto* s = std::get_if<std::string>(&value)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double asDouble(const KeyValueStore::Value& value) {
    if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* s = std::get_if<std::string>(&value)) return std::strtod(s->c_str(), nullptr);
    return 0.0;
}

std::string asText(const KeyValueStore::Value& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    char text[40];
    if (auto* i = std::get_if<int64_t>(&value)) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(*i));
    else if (auto* d = std::get_if<double>(&value)) {
        // The text SQLite gives a real: 15 digits, and a real always shows a point.
        std::snprintf(text, sizeof text, "%.15g", *d);
        if (!std::strpbrk(text, ".eEn")) std::strcat(text, ".0");
    } else {
        return std::string();
    }
    return text;
}

}  // namespace

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Value value;
    return readValue(key, value) ? asInteger(value) != 0 : defaultValue;
}

int64_t KeyValueStore::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    Value value;
    return readValue(key, value) ? asInteger(value) : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Value value;
    if (!readValue(key, value)) return defaultValue;
    // An integer column wider than int keeps its low 32 bits, as SQLite's int reader does.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(asInteger(value))));
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    Value value;
    return readValue(key, value) ? asDouble(value) : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Value value;
    return readValue(key, value) ? asText(value) : defaultValue;
}

bool KeyValueStore::hasKey(const std::string& key) {
    Value value;
    return readValue(key, value);
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return set(key, static_cast<int64_t>(value ? 1 : 0));
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) { return set(key, static_cast<int64_t>(value)); }

bool KeyValueStore::setInteger64ForKey(const std::string& key, int64_t value) { return set(key, value); }

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    return setDoubleForKey(key, static_cast<double>(value));
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value) { return set(key, value); }

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { return set(key, value); }

bool KeyValueStore::deleteValueForKey(const std::string& key) { return set(key, Value{}); }

KeyValueStore::Batch::Batch(KeyValueStore* store) : store_(store) {
    if (store_) ++store_->batchDepth_;
}

KeyValueStore::Batch::~Batch() {
    if (store_ && --store_->batchDepth_ == 0) store_->flush();
}

bool KeyValueStore::set(const std::string& key, Value value) {
    if (readOnlyRun()) {
        pending_[key] = std::move(value);
        return false;
    }
    if (!pending_.count(key)) {
        // What the file holds already is not written again (an idle screen sets the same values
        // every tick).
        Value stored;
        const bool has = readValue(key, stored);
        if (has ? stored == value : std::holds_alternative<std::monostate>(value)) return true;
    }
    pending_[key] = std::move(value);
    if (batchDepth_ > 0) return true;  // written when the batch ends
    return flush();
}

// Tries to open the file for writing again after a failure. A file whose values could not be read
// in this run is never written: what waits in memory was made without them.
bool KeyValueStore::reopenForWriting() {
    if (!onFile_ && persistent_) return false;
    if (!onFile_) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path_, ec))) return false;
    }
    std::string why;
    if (open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why) == Opened::ok) {
        persistent_ = writable_ = onFile_ = true;
        return true;
    }
    // Back to reading what can be read.
    if (onFile_) openForReading(why);
    return false;
}

// Read-only, as the engine normally reads; where even that needs a write (its journal index in a
// read-only folder or on a full disk), the file alone as it was last closed.
bool KeyValueStore::openForReading(std::string& why) {
    if (open(path_, SQLITE_OPEN_READONLY, why) == Opened::ok) return true;
    std::string uri = "file:";
    for (char c : path_) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    return open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why) == Opened::ok;
}

void KeyValueStore::waitForDiskSync() {
    if (sync_) sync_->waitIdle();
}

std::size_t KeyValueStore::getDiskSyncCount() const { return sync_ ? sync_->getSyncCount() : 0; }

// Writes every change waiting in memory in one transaction.
bool KeyValueStore::flush() {
    if (pending_.empty()) return true;
    if (readOnlyRun()) return false;
    if (!writable_ && !reopenForWriting()) {
        failed("cannot write \"" + path_ + "\"; changes are kept in memory");
        return false;
    }
    report("pending");
    int rc = SQLITE_DONE;
    if (!commitPending(rc)) {
        const int primary = sqlite3_extended_errcode(db_) & 0xff;
        if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
            // A full disk: the log folded into the file and cut to nothing makes room; once more.
            sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            commitPending(rc);
        }
    }
    if (rc != SQLITE_DONE) {
        std::string why = sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_);
        const int primary = code & 0xff;
        const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
                             (primary == SQLITE_READONLY && placeIsWritable(path_));
        if (damaged && !recovering_) {
            recovering_ = true;
            bool fresh = startFreshKeeping(why);
            bool written = fresh && flush();
            recovering_ = false;
            if (written) return true;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) writable_ = false;
        failed("cannot write \"" + path_ + "\" (" + why + "); changes are kept in memory until it can");
        return false;
    }
    report("acked");
    pending_.clear();
    if (onFile_) {
        if (!sync_) sync_ = std::make_unique<DiskSync>();
        sync_->request(path_ + "-wal");
    }
    if (failing_) log("KeyValueStore: \"%s\" is written again", path_.c_str());
    failing_ = false;
    return true;
}

// One transaction of every change waiting in memory; rolled back whole when a step fails (rc
// tells which).
bool KeyValueStore::commitPending(int& rc) {
    rc = stepOnce(begin_);
    for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        const Value& value = it->second;
        sqlite3_stmt* stmt = std::holds_alternative<std::monostate>(value) ? erase_ : upsert_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int64_t>(&value)) sqlite3_bind_int64(stmt, 2, *i);
        if (auto* d = std::get_if<double>(&value)) sqlite3_bind_double(stmt, 2, *d);
        if (auto* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        rc = stepOnce(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_DONE) rc = stepOnce(commit_);
    if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db_)) stepOnce(rollback_);
    return rc == SQLITE_DONE;
}

// Damage the check did not see, found by a write: what can still be read is carried over into a
// fresh file and the damaged one is moved aside.
bool KeyValueStore::startFreshKeeping(const std::string& why) {
    std::map<std::string, Value> readable;
    readAllRows(db_, readable);
    close();
    writable_ = false;
    moveAside(why);
    if (movedAside_.empty()) return false;
    std::string again;
    if (open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, again) != Opened::ok) return false;
    writable_ = onFile_ = persistent_ = true;
    for (auto& [key, value] : readable) pending_.emplace(key, std::move(value));  // newer changes stay
    return true;
}

// --- the crash check's report ---------------------------------------------------------

std::string KeyValueStore::describe(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return "-";
    char text[48];
    if (auto* i = std::get_if<int64_t>(&value)) {
        std::snprintf(text, sizeof text, "i:%lld", static_cast<long long>(*i));
        return text;
    }
    if (auto* d = std::get_if<double>(&value)) {
        std::snprintf(text, sizeof text, "d:%.17g", *d);
        return text;
    }
    std::string out = "s:";
    for (unsigned char c : std::get<std::string>(value)) {
        if (c <= ' ' || c == '%' || c >= 0x7f) {
            std::snprintf(text, sizeof text, "%%%02X", c);
            out += text;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void KeyValueStore::reportCommitsTo(const std::string& file) {
    if (reportFd_ >= 0) ::close(reportFd_);
    reportFd_ = -1;
    if (file.empty()) return;
    reportFd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (reportFd_ < 0) log("KeyValueStore: cannot report commits to \"%s\"", file.c_str());
}

void KeyValueStore::report(const char* what) {
    if (reportFd_ < 0) return;
    std::string lines;
    for (const auto& [key, value] : pending_) {
        Value k = key;
        lines += std::string(what) + "\t" + describe(k).substr(2) + "\t" + describe(value) + "\n";
    }
    // One write: a kill leaves whole lines or none of this commit's (the checker drops a cut line).
    ssize_t n = ::write(reportFd_, lines.data(), lines.size());
    (void)n;
}

}  // namespace eng
