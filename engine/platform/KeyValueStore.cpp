#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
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
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    if (open(path_, why)) {
        persistent_ = true;
        return;
    }
    fs::file_status status = fs::symlink_status(path_, ec);
    if (fs::exists(status)) {
        moveAside(why);
        std::string again;
        if (!movedAside_.empty() && open(path_, again)) {
            persistent_ = true;
            return;
        }
        if (!again.empty()) why = again;
    }
    log("KeyValueStore: cannot use \"%s\" (%s); settings are kept in memory for this run", path_.c_str(),
        why.c_str());
    std::string memoryWhy;
    if (!open(":memory:", memoryWhy)) log("KeyValueStore: no store at all (%s)", memoryWhy.c_str());
}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& file, std::string& why) {
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* what) {
        why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        return false;
    };
    if (rc != SQLITE_OK) return fail("open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    std::string mode = pragmaText(db_, "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail("journal mode");
    if (file != ":memory:" && mode != "wal") {
        why = "journal mode stays " + mode;
        close();
        return false;
    }
    pragmaText(db_, "PRAGMA synchronous=FULL", &rc);
    if (rc != SQLITE_OK) return fail("synchronous");
    std::string check = pragmaText(db_, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return fail("check");
    if (check != "ok") {
        why = "check: " + check;
        close();
        return false;
    }
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("create table");

    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT value FROM kv WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
        if (rc != SQLITE_OK) return fail("prepare");
    }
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

namespace {
// Ends a read started by findValue.
void done(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}
}  // namespace

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    bool value = sqlite3_column_int64(row, 0) != 0;
    done(row);
    return value;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    int value = sqlite3_column_int(row, 0);
    done(row);
    return value;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    double value = sqlite3_column_double(row, 0);
    done(row);
    return value;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string value = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0))) : std::string();
    done(row);
    return value;
}

bool KeyValueStore::start() {
    if (batchDepth_ > 0 && !sqlite3_get_autocommit(db_)) return true;
    return stepOnce(begin_) == SQLITE_DONE;
}

int KeyValueStore::finish() {
    if (batchDepth_ > 0) return SQLITE_DONE;
    return stepOnce(commit_);
}

void KeyValueStore::beginBatch() {
    if (batchDepth_++ == 0 && db_ && begin_ && stepOnce(begin_) != SQLITE_DONE)
        log("KeyValueStore: cannot start a batch: %s", sqlite3_errmsg(db_));
}

void KeyValueStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !db_) return;
    if (sqlite3_get_autocommit(db_)) return;  // nothing open (a write failed and rolled back)
    if (stepOnce(commit_) != SQLITE_DONE) {
        log("KeyValueStore: a batch did not commit: %s", sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
    }
}

KeyValueStore::Batch::Batch(KeyValueStore* store) : store_(store) {
    if (store_) store_->beginBatch();
}

KeyValueStore::Batch::~Batch() {
    if (store_) store_->endBatch();
}

template <class Bind>
bool KeyValueStore::write(const std::string& key, Bind bind) {
    if (!db_ || !upsert_) return false;
    int rc = start() ? SQLITE_DONE : SQLITE_ERROR;
    if (rc != SQLITE_DONE) {
        log("KeyValueStore: cannot start writing \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bind(upsert_);
    rc = stepOnce(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) rc = finish();
    if (rc != SQLITE_DONE) {
        log("KeyValueStore: write of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
        return false;
    }
    return true;
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    return write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    return setDoubleForKey(key, static_cast<double>(value));
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    return write(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool KeyValueStore::hasKey(const std::string& key) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return false;
    done(row);
    return true;
}

bool KeyValueStore::deleteValueForKey(const std::string& key) {
    if (!db_ || !erase_) return false;
    if (!start()) return false;
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = stepOnce(erase_);
    sqlite3_clear_bindings(erase_);
    if (rc == SQLITE_DONE) rc = finish();
    if (rc != SQLITE_DONE) {
        log("KeyValueStore: delete of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
        return false;
    }
    return true;
}

}  // namespace eng
