/*
 * Turns rows of level number, needed experience and money into records, and answers lookups by
 * level. SetData checks the numbers before a record is stored, and the getters rely on that.
 */
#include "game/data/swCsvLevel.h"

#include "game/data/CsvColumns.h"
#include "game/data/StringUtils.h"

bool swCsvLevel::SetData(const std::vector<std::string>& fields, std::string* why) {
    CsvColumns col(fields);
    auto record = std::make_unique<csvLevel_s>();
    record->id = StringToInt(col.next());
    record->needExp = StringToInt(col.next());
    record->rewardMoney = StringToInt(col.next());
    int id = record->id;
    const auto& r = *record;
    std::string bad;
    // The first broken rule is the one reported: the row "0,0,5" is refused for its level, not for
    // its needExp.
    if (r.id < 1) bad = "player level \"" + cellAt(fields, 0) + "\" is not 1 or more";
    else if (r.needExp < 1) bad = "player level " + std::to_string(id) + " needExp \"" + cellAt(fields, 1) + "\" is not 1 or more";
    else if (r.rewardMoney < 0) bad = "player level " + std::to_string(id) + " rewardMoney \"" + cellAt(fields, 2) + "\" is below 0";
    return keepRecord(records_, id, std::move(record), bad, why);
}

const csvLevel_s* swCsvLevel::GetByID(int level) const { return findRecord(records_, level); }

int swCsvLevel::GetNeedExp(int level) const {
    const csvLevel_s* record = GetByID(level);
    // No stored row has needExp below 1, so 0 here can mean nothing but an unknown level.
    return record ? record->needExp : 0;
}

int swCsvLevel::GetRewardMoney(int level) const {
    const csvLevel_s* record = GetByID(level);
    return record ? record->rewardMoney : 0;
}

std::map<int, const csvLevel_s*> swCsvLevel::GetAll() const { return allRecords(records_); }
