#include "game/data/swCsvAchievement.h"

#include "game/data/CsvColumns.h"
#include "game/data/StringUtils.h"

bool swCsvAchievement::SetData(const std::vector<std::string>& fields) {
    CsvColumns col(fields);
    auto record = std::make_unique<csvAchievement_s>();
    record->id = StringToInt(col.next());
    record->targetType = StringToInt(col.next());
    record->targetNum = StringToInt(col.next());
    record->rewardMoney = StringToInt(col.next());
    record->icon = col.next();
    record->titleTextId = StringToInt(col.next());
    record->descTextId = StringToInt(col.next());
    int id = record->id;
    return records_.try_emplace(id, std::move(record)).second;
}

const csvAchievement_s* swCsvAchievement::GetByID(int id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

int swCsvAchievement::GetTargetType(int id) const {
    const csvAchievement_s* record = GetByID(id);
    return record ? record->targetType : 0;
}

int swCsvAchievement::GetTargetNum(int id) const {
    const csvAchievement_s* record = GetByID(id);
    return record ? record->targetNum : 0;
}

int swCsvAchievement::GetRewardMoney(int id) const {
    const csvAchievement_s* record = GetByID(id);
    return record ? record->rewardMoney : 0;
}

std::map<int, const csvAchievement_s*> swCsvAchievement::GetAll() const {
    std::map<int, const csvAchievement_s*> all;
    for (const auto& [id, record] : records_) all.emplace(id, record.get());
    return all;
}
