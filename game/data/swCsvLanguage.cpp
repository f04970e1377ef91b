/*
 * Stores each text row by id and, on lookup, picks one of its three translations. The choice comes
 * from the two callbacks given to setLocaleSource, asked again by getByID each time, so a changed
 * answer shows without reloading the table.
 */
#include "game/data/swCsvLanguage.h"

#include "game/data/CsvColumns.h"
#include "game/data/StringUtils.h"

swCsvLanguage::swCsvLanguage() = default;

bool swCsvLanguage::SetData(const std::vector<std::string>& fields, std::string* why) {
    CsvColumns col(fields);
    auto record = std::make_unique<csvLanguage_s>();
    record->id = StringToInt(col.next());
    record->name = col.next();
    record->textChineseCN = col.next();
    record->textDefault = col.next();
    record->textChineseOther = col.next();
    int id = record->id;
    const auto& r = *record;
    std::string bad;
    if (r.id < 0) bad = "text id \"" + cellAt(fields, 0) + "\" is below 0";
    return keepRecord(records_, id, std::move(record), bad, why);
}

const csvLanguage_s* swCsvLanguage::GetByID(int id) const { return findRecord(records_, id); }

std::string swCsvLanguage::getByID(int id) const {
    const csvLanguage_s* record = GetByID(id);
    if (!record) return {};
    // With no language callback, or a language other than Chinese, the default text is returned
    // and the country is not asked. An unset country callback yields an empty country, which
    // selects textChineseOther.
    if (!isChinese_ || !isChinese_()) return record->textDefault;
    std::string country = country_ ? country_() : std::string();
    return country == "CN" ? record->textChineseCN : record->textChineseOther;
}

std::map<int, const csvLanguage_s*> swCsvLanguage::GetAll() const { return allRecords(records_); }

void swCsvLanguage::setLocaleSource(LanguageIsChinese isChinese, CurrentCountry country) {
    isChinese_ = std::move(isChinese);
    country_ = std::move(country);
}
