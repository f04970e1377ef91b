/*
 * Works out the user's language and country from the environment. The first locale variable with a
 * value goes to parseLocale, which cuts off codeset and modifier, takes the leading part as the
 * language and scans the rest for a country. Names without a usable language come out as English
 * with no country.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace eng {

namespace {

std::string lower(std::string text) {
    // The cast matters: tolower is undefined for negative char values, which bytes above 127 can
    // be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool allLetters(const std::string& text) {
    // Empty text has to fail, so that "_US" falls back to English instead of giving an empty
    // language code.
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

LanguageType languageOf(const std::string& code) {
    static const std::pair<const char*, LanguageType> table[] = {
        {"zh", LanguageType::CHINESE},    {"fr", LanguageType::FRENCH},   {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},  {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},   {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN},  {"nn", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},
        {"pl", LanguageType::POLISH},     {"tr", LanguageType::TURKISH},  {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN},   {"bg", LanguageType::BULGARIAN},
    };
    for (const auto& [name, type] : table) {
        if (code == name) return type;
    }
    // A language outside the table counts as English here, but parseLocale keeps its code: "sv"
    // still reports "sv".
    return LanguageType::ENGLISH;
}

}  // namespace

Locale Device::parseLocale(const std::string& name) {
    Locale locale;
    // "zh_CN.UTF-8" becomes "zh_CN"; without a "." or "@" the whole name is kept.
    std::string text = name.substr(0, name.find_first_of(".@"));
    if (text.empty() || text == "C" || text == "POSIX") {
        locale.languageCode = "en";
        return locale;
    }
    size_t cut = text.find_first_of("_-");
    std::string language = lower(text.substr(0, cut));
    if (!allLetters(language)) {
        locale.languageCode = "en";
        return locale;
    }
    locale.languageCode = language;
    locale.language = languageOf(language);
    // The country is the last two-letter part: "zh_CN", and "zh-Hant-TW" too.
    while (cut != std::string::npos) {
        size_t next = text.find_first_of("_-", cut + 1);
        std::string part = text.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
        // In "zh-Hant-TW" the four-letter "Hant" is passed over and "TW" is taken. A later match
        // overwrites an earlier one.
        if (part.size() == 2 && allLetters(part)) locale.country = upper(part);
        cut = next;
    }
    return locale;
}

Locale Device::currentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return parseLocale(value);
    }
    return parseLocale("C");
}

}  // namespace eng
