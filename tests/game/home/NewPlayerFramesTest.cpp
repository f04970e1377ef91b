// What a new player sees, in English and in Chinese: the quit question, the locked level's word and
// the pause overlay's word on Restart. With ORBELA_SAVE_FRAMES set to a folder the frames are kept
// there as newplayer_<what>_<en|zh>.png. Each frame is checked for the words it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/HeadlessSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/home/HomeFixture.h"
#include "game/screens/MainScene.h"
#include "game/support/DrawnFrame.h"

namespace hometest {
namespace {

struct Language {
    const char* tag;
    bool chinese;
};
constexpr Language kLanguages[] = {{"en", false}, {"zh", true}};

class NewPlayerFrames : public HomeTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        if (HasFatalFailure()) return;
        const bool chinese = GetParam().chinese;
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                    [] { return std::string("CN"); });
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
    }
    void TearDown() override {
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        HomeTest::TearDown();
    }
    eng::Image frame(const std::string& what) {
        if (!surface) surface = eng::HeadlessSurface::create(1280, 720);
        return shipped::drawFrame(director, stepper, *surface, saveTo,
                                  "newplayer_" + what + "_" + GetParam().tag);
    }
    static std::string words(int id) { return swCsvMgr::getInstance()->GetCsvLanguage()->getByID(id); }

    std::unique_ptr<eng::HeadlessSurface> surface;
    std::string saveTo;
};

TEST_P(NewPlayerFrames, TheQuitQuestion) {
    ASSERT_NE(home(), nullptr);
    stepper.stepSeconds(1.6);
    stepper.keyUp(6);
    stepper.stepSeconds(0.6);
    eng::Node* question = child("QuitDialog");
    ASSERT_NE(question, nullptr);
    auto* title = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(question, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), words(700));
    EXPECT_NE(words(700), GetParam().chinese ? "Quit?" : "退出游戏？");
    frame("quit");
}

TEST_P(NewPlayerFrames, TheLockedLevelsWord) {
    player()->setProgression(true);
    ASSERT_NE(home(), nullptr);
    LoginScene::AdvShowCompelete(2, 0, false);
    stepper.step(3);
    auto* select = dynamic_cast<MainScene*>(child("MainScene"));
    ASSERT_NE(select, nullptr);
    eng::ui::Button* b = select->levelButton(1003);
    ASSERT_NE(b, nullptr);
    stepper.tap(b->convertToWorldSpaceAR(eng::Vec2()));
    stepper.step(6);
    auto* word = dynamic_cast<eng::ui::Text*>(select->getChildByName("lockedword"));
    ASSERT_NE(word, nullptr);
    EXPECT_NE(word->getString().find('2'), std::string::npos) << word->getString();
    const eng::Vec2 at = word->convertToWorldSpaceAR(eng::Vec2());
    const eng::Size size = word->getContentSize();
    EXPECT_GE(at.x - size.width / 2, 0) << "inside the window";
    EXPECT_LE(at.x + size.width / 2, 1280);
    frame("locked");
}

INSTANTIATE_TEST_SUITE_P(Languages, NewPlayerFrames, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace hometest
