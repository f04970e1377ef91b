#pragma once
// The localized texts, csv/language.csv: every text in three translations, picked for the device.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct csvLanguage_s {
    int id = 0;
    std::string name;
    std::string textChineseCN;     // Chinese-language device in country "CN"
    std::string textDefault;       // any other language
    std::string textChineseOther;  // Chinese-language device elsewhere
};

class swCsvLanguage {
public:
    static constexpr std::size_t kColumns = 5;
    // Where the device's language and country come from; the country is asked on every lookup
    // of a Chinese-language device, as the host may change its answer.
    using LanguageIsChinese = std::function<bool()>;
    using CurrentCountry = std::function<std::string()>;

    swCsvLanguage();

    // Adds the row\'s record; false (with why) when its id is taken already or a number is
    // outside its meaning.
    bool SetData(const std::vector<std::string>& fields, std::string* why = nullptr);
    const csvLanguage_s* GetByID(int id) const;
    // The text for this device; empty when no record has the id.
    std::string getByID(int id) const;
    std::map<int, const csvLanguage_s*> GetAll() const;

    void setLocaleSource(LanguageIsChinese isChinese, CurrentCountry country);

private:
    std::map<int, std::unique_ptr<csvLanguage_s>> records_;
    LanguageIsChinese isChinese_;
    CurrentCountry country_;
};
