/*
 * Turns one row of the level table into a checked record and answers lookups by id. SetData reads
 * the cells strictly in column order, then runs the rules over the finished record. RecordCheck
 * remembers the first broken rule, and keepRecord either stores the record or passes that reason
 * back. A refused row leaves the table unchanged.
 */
#include "game/data/swCsvSection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "game/data/CsvColumns.h"
#include "game/data/StringUtils.h"

namespace {
// A decimal cell read as an int, truncated toward zero (3.9 -> 3, -1.5 -> -1), saturating.
int truncatedInt(const std::string& cell) {
    // The limits are tested before the cast because converting an out-of-range float to int is
    // undefined. INT_MAX rounds up to 2147483648 as a float, so the comparison has to be >= to
    // catch that value too.
    float value = StringToFloat(cell);
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

int csvSection_s::getPro(int type) const {
    // Types count from 1, so type 1 reads weights[0]. Only the first seven weights can be reached
    // here; any other type gives 0.
    if (type < 1 || type > 7) return 0;
    return weights[type - 1];
}

namespace {

// Names the first column of a record that breaks its rule.
class RecordCheck {
public:
    // Holds a reference to the row, which must outlive the check.
    RecordCheck(const std::vector<std::string>& fields, int id) : fields_(fields), id_(id) {}
    // Column number (from 0) and whether it keeps its rule.
    void require(std::size_t column, bool ok, const char* rule) {
        // The first failure wins, so the order of the require calls decides which fault is
        // reported.
        if (ok || !why_.empty()) return;
        const std::string& cell = cellAt(fields_, column);
        // Columns count from 0 in the code and from 1 in the text: a ballCount of 0 in level 3
        // reads as level 3 column 9 (ballCount) "0", followed by the rule.
        why_ = "level " + std::to_string(id_) + " column " + std::to_string(column + 1) + " (" +
               columnName(column) + ") \"" + cell + "\": " + rule;
    }
    const std::string& why() const { return why_; }

private:
    static const char* columnName(std::size_t column) {
        // Must stay in the order in which SetData reads the cells, or messages would name the
        // wrong column.
        static const char* const names[] = {
            "id", "page", "buttonImage", "buttonPos", "lineFiles", "emitterPos", "background", "reservedText",
            "ballCount", "rollInCount", "speed", "specialCount", "weight1", "weight2", "weight3", "weight4",
            "weight5", "weight6", "weight7", "weight8", "weight9", "weight10", "colorCount", "overlayLayouts",
            "emitterSplit", "slot", "eventName"};
        return column < std::size(names) ? names[column] : "?";
    }
    const std::vector<std::string>& fields_;
    int id_;
    std::string why_;
};

bool allFinite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

bool swCsvSection::SetData(const std::vector<std::string>& fields, std::string* why) {
    // Each next() moves one column on, so the order of these statements is the file's column
    // order. Adding or moving a field shifts everything after it, including the column numbers
    // given to require below.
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
    // Ten cells, columns 12 to 21 counted from 0.
    for (int& weight : record->weights) weight = StringToInt(col.next());
    record->colorCount = StringToInt(col.next());
    StringToStringVec(col.next(), '|', record->overlayLayouts);
    record->emitterSplit = StringToInt(col.next());
    record->slot = StringToInt(col.next());
    record->eventName = col.next();
    int id = record->id;

    const csvSection_s& r = *record;
    RecordCheck check(fields, id);
    check.require(0, id > 0, "a level id is a positive whole number");
    check.require(1, r.page >= 0, "a page is 0 or more");
    check.require(3, r.buttonPos.size() == 2 && allFinite(r.buttonPos), "a point is two finite numbers x|y");
    bool filesNamed = !r.lineFiles.empty() && r.lineFiles.size() <= static_cast<std::size_t>(kMaxChains);
    // An empty cell splits into one empty piece rather than none, so every name has to be tested
    // as well as the count; "a|" is refused too.
    for (const auto& file : r.lineFiles) filesNamed = filesNamed && !file.empty();
    check.require(4, filesNamed, "one to four path files");
    // Exactly one or two x|y pairs pass, which also guarantees the loop an even count. "640|360"
    // is accepted, "640|721" is not, and the borders themselves are allowed.
    bool onField = (r.emitterPos.size() == 2 || r.emitterPos.size() == 2 * kMaxShooters) && allFinite(r.emitterPos);
    for (std::size_t i = 0; onField && i + 1 < r.emitterPos.size(); i += 2)
        onField = r.emitterPos[i] >= 0 && r.emitterPos[i] <= kScreenWidth && r.emitterPos[i + 1] >= 0 &&
                  r.emitterPos[i + 1] <= kScreenHeight;
    check.require(5, onField, "one or two shooters x|y on the 1280 x 720 field");
    check.require(8, r.ballCount >= 1 && r.ballCount <= kMaxBalls, "a ball count from 1 to 2000");
    check.require(9, r.rollInCount >= 0 && r.rollInCount <= r.ballCount, "from 0 to the ball count");
    check.require(10, std::isfinite(r.speed) && r.speed > 0 && r.speed <= kMaxSpeed,
                  "a speed above 0 and at most 400");
    // Goes back to the cell's text because truncatedInt has already turned a NaN into 0, which
    // would pass the range test.
    check.require(11, std::isfinite(StringToFloat(cellAt(fields, 11))) &&
                          r.specialCount >= 0 && r.specialCount <= kMaxBalls,
                  "from 0 to 2000");
    for (std::size_t k = 0; k < r.weights.size(); ++k)
        check.require(12 + k, r.weights[k] >= 0 && r.weights[k] <= kMaxWeight, "a weight from 0 to 1000");
    // A chain deals runs whose lengths the ten weights draw, each run another colour than the last:
    // with no positive weight it never finds a length, with one colour never a new colour. The
    // shooters draw from the same colours, so two colours also always give them one.
    const bool anyWeight = std::any_of(r.weights.begin(), r.weights.end(), [](int w) { return w > 0; });
    // Reached with a message only when each weight passed its own range, so it means all ten are
    // 0; it is reported under the first weight's column.
    check.require(12, anyWeight, "no weight is positive: a chain could never draw a run");
    check.require(22, r.colorCount >= 2 && r.colorCount <= kMaxColors, "from 2 to 7 colours");
    check.require(25, r.slot >= 0, "0 or more");
    // The id travels separately because the record is moved. keepRecord tests for a duplicate only
    // when no rule was broken.
    return keepRecord(records_, id, std::move(record), check.why(), why, "level");
}

// Destroys the record, so pointers obtained earlier from GetByID or GetAll for this id must no
// longer be used.
bool swCsvSection::Remove(int id) { return records_.erase(id) > 0; }

const csvSection_s* swCsvSection::GetByID(int id) const { return findRecord(records_, id); }

// An unknown id gives 0, which is also a valid slot; use GetByID to tell the two apart.
int swCsvSection::GetSlot(int id) const {
    const csvSection_s* record = GetByID(id);
    return record ? record->slot : 0;
}

// Builds a new map on each call; its pointers still refer to the table's own records.
std::map<int, const csvSection_s*> swCsvSection::GetAll() const { return allRecords(records_); }
