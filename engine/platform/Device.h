#pragma once
// The device's language and country, from the user's locale (LC_ALL, LC_MESSAGES, LANG).
#include <string>

namespace eng {

enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
};

struct Locale {
    LanguageType language = LanguageType::ENGLISH;
    std::string languageCode;  // "zh", "en"; "en" for the C and POSIX locales
    std::string country;       // "CN", "TW"; "" when the locale names none
};

class Device {
public:
    // The locale the environment names, first of LC_ALL, LC_MESSAGES, LANG that is set and not empty.
    static Locale currentLocale();
    static LanguageType getCurrentLanguage() { return currentLocale().language; }
    static std::string getCurrentLanguageCode() { return currentLocale().languageCode; }
    static std::string getCurrentCountry() { return currentLocale().country; }

    // Reads one locale name: language[_COUNTRY][.codeset][@modifier], "-" accepted for "_".
    static Locale parseLocale(const std::string& name);
};

}  // namespace eng
