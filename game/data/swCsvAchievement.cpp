/*
 * Turns CSV rows into achievement records, checks them and answers lookups by id. SetData has to
 * accept a row before the getters can find it.
 */
#include "game/data/swCsvAchievement.h"

#include "game/data/CsvColumns.h"
#include "game/data/StringUtils.h"

bool swCsvAchievement::SetData(const std::vector<std::string>& fields, std::string* why) {
    CsvColumns col(fields);
    auto record = std::make_unique<csvAchievement_s>();
    // Each next() moves on one column, so these assignments must stay in the table's column order.
    record->id = StringToInt(col.next());
    record->targetType = StringToInt(col.next());
    record->targetNum = StringToInt(col.next());
    record->rewardMoney = StringToInt(col.next());
    record->icon = col.next();
    record->titleTextId = StringToInt(col.next());
    record->descTextId = StringToInt(col.next());
    int id = record->id;
    const auto& r = *record;
    std::string bad;
    // The first failing check supplies the message. It quotes the raw cell because the number
    // hides the cause: "abc" has already become 0.
    if (r.id < 1) bad = "achievement id \"" + cellAt(fields, 0) + "\" is not 1 or more";
    else if (r.targetType < 1 || r.targetType > 4)
        bad = "achievement " + std::to_string(id) + " targetType \"" + cellAt(fields, 1) + "\" is not 1 to 4";
    else if (r.targetNum < 1) bad = "achievement " + std::to_string(id) + " targetNum \"" + cellAt(fields, 2) + "\" is not 1 or more";
    else if (r.rewardMoney < 0) bad = "achievement " + std::to_string(id) + " rewardMoney \"" + cellAt(fields, 3) + "\" is below 0";
    return keepRecord(records_, id, std::move(record), bad, why);
}

const csvAchievement_s* swCsvAchievement::GetByID(int id) const { return findRecord(records_, id); }

// SetData refuses types below 1, so 0 here means that the id is unknown.
int swCsvAchievement::GetTargetType(int id) const {
    const csvAchievement_s* record = GetByID(id);
    return record ? record->targetType : 0;
}

int swCsvAchievement::GetTargetNum(int id) const {
    const csvAchievement_s* record = GetByID(id);
    return record ? record->targetNum : 0;
}

// Here 0 is ambiguous: SetData also accepts a reward of 0, so use GetByID to tell a missing row
// apart.
int swCsvAchievement::GetRewardMoney(int id) const {
    const csvAchievement_s* record = GetByID(id);
    return record ? record->rewardMoney : 0;
}

std::map<int, const csvAchievement_s*> swCsvAchievement::GetAll() const { return allRecords(records_); }
