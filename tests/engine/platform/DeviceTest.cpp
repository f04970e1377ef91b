/*
 * Checks how a locale name is split into language, language code and country, and which
 * environment variable supplies that name. The first test hands fixed strings straight to the
 * parser, so it does not depend on the machine. The second drives the getters through the process
 * environment, which the whole test program shares, and puts the old values back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Device.h"

namespace {

using eng::LanguageType;

// A script part between language and country is skipped (zh-Hant-TW gives zh and TW), the country
// comes back in capitals (pt_br gives BR) and anything after @ is dropped. Names without a usable
// language, such as C, POSIX, "" and 12_34, give en and no country.
TEST(Device, ParsesLocaleNames) {
    struct Case {
        const char* name;
        LanguageType language;
        const char* code;
        const char* country;
    } cases[] = {
        {"zh_CN.UTF-8", LanguageType::CHINESE, "zh", "CN"},
        {"zh_TW.UTF-8", LanguageType::CHINESE, "zh", "TW"},
        {"zh_HK", LanguageType::CHINESE, "zh", "HK"},
        {"zh-Hant-TW", LanguageType::CHINESE, "zh", "TW"},
        {"zh", LanguageType::CHINESE, "zh", ""},
        {"en_US.UTF-8", LanguageType::ENGLISH, "en", "US"},
        {"de_DE@euro", LanguageType::GERMAN, "de", "DE"},
        {"sr_RS@latin", LanguageType::ENGLISH, "sr", "RS"},  // unknown languages fall back to English texts
        {"pt_br", LanguageType::PORTUGUESE, "pt", "BR"},
        {"C", LanguageType::ENGLISH, "en", ""},
        {"C.UTF-8", LanguageType::ENGLISH, "en", ""},
        {"POSIX", LanguageType::ENGLISH, "en", ""},
        {"", LanguageType::ENGLISH, "en", ""},
        {"12_34", LanguageType::ENGLISH, "en", ""},
    };
    for (const auto& c : cases) {
        eng::Locale locale = eng::Device::parseLocale(c.name);
        EXPECT_EQ(locale.language, c.language) << c.name;
        EXPECT_EQ(locale.languageCode, c.code) << c.name;
        EXPECT_EQ(locale.country, c.country) << c.name;
    }
}

TEST(Device, TakesTheFirstSetVariableOfLcAllLcMessagesLang) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied because a later setenv may invalidate the pointer that getenv
    // returned.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }

    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    setenv("LC_ALL", "", 1);  // set but empty counts as unset
    EXPECT_EQ(eng::Device::getCurrentLanguage(), LanguageType::CHINESE);
    EXPECT_EQ(eng::Device::getCurrentCountry(), "TW");

    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(eng::Device::getCurrentCountry(), "CN");

    // With both stronger variables gone, LANG decides. The getters have to read the environment
    // anew on each call for this to hold.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(eng::Device::getCurrentLanguage(), LanguageType::FRENCH);
    EXPECT_EQ(eng::Device::getCurrentLanguageCode(), "fr");

    unsetenv("LANG");
    EXPECT_EQ(eng::Device::getCurrentLanguage(), LanguageType::ENGLISH);
    EXPECT_EQ(eng::Device::getCurrentCountry(), "");

    // EXPECT checks do not leave the test when they fail, so this restore is still reached.
    for (int i = 0; i < 3; ++i) {
        if (had[i]) setenv(names[i], saved[i].c_str(), 1); else unsetenv(names[i]);
    }
}

}  // namespace
