#include "game/data/swCsvSection.h"

#include <cmath>
#include <climits>

#include "game/data/CsvColumns.h"
#include "game/data/StringUtils.h"

namespace {
// A decimal cell read as an int, truncated toward zero (3.9 -> 3, -1.5 -> -1), saturating.
int truncatedInt(const std::string& cell) {
    float value = StringToFloat(cell);
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

int csvSection_s::getPro(int type) const {
    if (type < 1 || type > 7) return 0;
    return weights[type - 1];
}

bool swCsvSection::SetData(const std::vector<std::string>& fields) {
    CsvColumns col(fields);
    auto record = std::make_unique<csvSection_s>();
    record->id = StringToInt(col.next());
    record->page = StringToInt(col.next());
    record->buttonImage = col.next();
    StringToFloatVec(col.next(), '|', record->buttonPos);
    StringToStringVec(col.next(), '|', record->lineFiles);
    StringToFloatVec(col.next(), '|', record->emitterPos);
    record->background = col.next();
    record->reservedText = col.next();
    record->ballCount = StringToInt(col.next());
    record->rollInCount = StringToInt(col.next());
    record->speed = StringToFloat(col.next());
    record->specialCount = truncatedInt(col.next());
    for (int& weight : record->weights) weight = StringToInt(col.next());
    record->colorCount = StringToInt(col.next());
    StringToStringVec(col.next(), '|', record->overlayLayouts);
    record->emitterSplit = StringToInt(col.next());
    record->slot = StringToInt(col.next());
    record->eventName = col.next();
    int id = record->id;
    return records_.try_emplace(id, std::move(record)).second;
}

const csvSection_s* swCsvSection::GetByID(int id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

int swCsvSection::GetSlot(int id) const {
    const csvSection_s* record = GetByID(id);
    return record ? record->slot : 0;
}

std::map<int, const csvSection_s*> swCsvSection::GetAll() const {
    std::map<int, const csvSection_s*> all;
    for (const auto& [id, record] : records_) all.emplace(id, record.get());
    return all;
}
