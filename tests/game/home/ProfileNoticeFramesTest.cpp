// What the player is told on the home screen when another copy of the game holds the profile, and
// when a damaged profile was moved aside (with where it went), in the device's language. With
// ORBELA_SAVE_FRAMES set to a folder the frames are kept there as notice_<kind>_<language>.png.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "game/home/RewardFixture.h"
#include "game/popup/SaveNotice.h"

namespace rewardtest {
namespace {

struct Language {
    const char* name;
    bool chinese;
    const char* country;
};
const Language kLanguages[] = {{"en", false, "US"}, {"zh_CN", true, "CN"}};

enum class Before { anotherCopy, damage };

class ProfileNotice : public RewardTest {
protected:
    void start(Before before, const Language& language) {
        const std::string path = dir / "profile.db";
        if (before == Before::anotherCopy) {
            other = std::make_unique<eng::KeyValueStore>(path);  // the copy that started first
            other->setIntegerForKey("save_gold", 2468);
        } else {
            std::ofstream(path, std::ios::binary) << "this is no profile at all, only words of damage";
        }
        RewardTest::SetUp();
        const bool chinese = language.chinese;
        const std::string country = language.country;
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                    [country] { return country; });
    }
    void SetUp() override {}  // start() sets up once the profile's place is prepared
    void TearDown() override {
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        RewardTest::TearDown();
        other.reset();
    }

    // The notice on the running scene, a second after the home screen came up.
    eng::ui::Text* noticeOnHome() {
        PlayerInfo::getInstance()->init();
        PlayerInfo::getInstance()->setSignReward(true);  // the sign-in taken: the bare home screen
        eng::Scene* scene = LoginScene::createScene();
        if (!scene) return nullptr;
        director->runWithScene(scene);
        savenotice::watch(store.get());
        stepper.step(60);
        return dynamic_cast<eng::ui::Text*>(director->getRunningScene()->getChildByName(savenotice::kName));
    }

    std::unique_ptr<eng::KeyValueStore> other;
};

TEST_F(ProfileNotice, AnotherCopyRunningIsToldAndThisOnePlaysWithoutSaving) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        start(Before::anotherCopy, language);
        if (IsSkipped()) return;
        ASSERT_TRUE(store->isHeldElsewhere());
        EXPECT_EQ(PlayerInfo::getInstance()->getMoney(), 2468) << "it plays on the other copy's progress";
        eng::ui::Text* notice = noticeOnHome();
        ASSERT_NE(notice, nullptr);
        const std::string words = notice->getString();
        EXPECT_EQ(words, swCsvMgr::getInstance()->GetCsvLanguage()->getByID(savenotice::kAlreadyRunning) + "\n" +
                             swCsvMgr::getInstance()->GetCsvLanguage()->getByID(savenotice::kNotSavedHere));
        if (!language.chinese) EXPECT_EQ(words.rfind("ORBELA is already running\n", 0), 0u) << words;
        if (language.chinese) EXPECT_EQ(words.rfind("ORBELA 已在运行\n", 0), 0u) << words;
        frame(std::string("notice_already_running_") + language.name);
        PlayerInfo::getInstance()->addMoney(100);
        EXPECT_EQ(other->getIntegerForKey("save_gold"), 2468) << "the first copy's progress stays its own";
        stepper.step(60 * 9);
        EXPECT_EQ(director->getRunningScene()->getChildByName(savenotice::kName), nullptr) << "shown for a while, once";
        TearDown();
    }
}

TEST_F(ProfileNotice, ADamagedProfileMovedAsideSaysWhereItWent) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        start(Before::damage, language);
        if (IsSkipped()) return;
        const std::string movedTo = store->getMovedAsidePath();
        ASSERT_NE(movedTo, "");
        eng::ui::Text* notice = noticeOnHome();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getString(),
                  swCsvMgr::getInstance()->GetCsvLanguage()->getByID(savenotice::kMovedAside) + "\n" + movedTo);
        EXPECT_LE(notice->getContentSize().width * notice->getScaleX(), 1280.0f - 40) << "it fits the screen";
        frame(std::string("notice_moved_aside_") + language.name);
        EXPECT_TRUE(store->canSave()) << "the fresh profile saves";
        TearDown();
    }
}

}  // namespace
}  // namespace rewardtest
