#include "game/screens/UILoadingScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/AnimationDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "game/chain/Ball.h"
#include "game/host/LoginScene.h"
#include "game/screens/MainScene.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr const char* kLevelLayout = "Ui/GameScene_1.csb";
constexpr const char* kSheetFrame = "shadow.png";  // a frame of the play sheet, to find its texture by
}  // namespace

const std::vector<std::string>& UILoadingScene::musicFiles() {
    static const std::vector<std::string> files{"Sound/mainscene.mp3", "Sound/gamescene.mp3"};
    return files;
}

const std::vector<std::string>& UILoadingScene::effectFiles() {
    // The list is built once, on the first call, and shared after that; "win" becomes
    // "Sound/win.mp3". Callers hold a reference to the static vector.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const char* name : {"gangzhuqiu", "anjianshengyin", "combox2", "combox3", "combox4", "combox5", "combox6",
                                 "lose", "sheji", "shijianqiu", "win", "zhadanqiu", "xiaochu", "swap", "shandianqiu",
                                 "rolling", "over", "attact", "buylove", "gold", "levelup", "progress", "slotcollect",
                                 "slotrotation", "slotstop1", "slotstop2", "slotstop3", "collar_gold", "giftopen",
                                 "slotgold"})
            out.push_back(std::string("Sound/") + name + ".mp3");
        return out;
    }();
    return files;
}

const std::vector<std::string>& UILoadingScene::animationFiles() {
    static const std::vector<std::string> files{
        "FrameAnimation/baozha/baozha.ExportJson",    "FrameAnimation/roll/roll.csb",
        "FrameAnimation/shandian2/shandian2.ExportJson", "FrameAnimation/specialeffect/specialeffect.ExportJson",
        "FrameAnimation/jinbidiaoluo/jinbidiaoluo.csb",  "FrameAnimation/change_win_effect.csb",
        "FrameAnimation/Newflash/Newflash.csb",          "FrameAnimation/huoyan/huoyan.csb",
        "FrameAnimation/baozangh/baozangh.csb"};
    return files;
}

const std::vector<std::string>& UILoadingScene::layoutFiles() {
    static const std::vector<std::string> files{"Ui/UIMainScene_1.csb", "Ui/GameScene_1.csb",   "Ui/help_1.csb",
                                                "Ui/LoginScene_1.csb",  "Ui/setting.csb",       "Ui/UIEmitter_1.csb",
                                                "Ui/UIGameover_1.csb",  "Ui/UIGamewin_1.csb",   "Ui/UIPause_1.csb"};
    return files;
}

UILoadingScene* UILoadingScene::create() { return eng::createAutoreleased<UILoadingScene>(); }

bool UILoadingScene::init() {
    if (!Scene::init()) return false;
    InitUI();
    return true;
}

void UILoadingScene::InitUI() {
    InitNode();
    // On a page most files are still downloading: the bar shows them coming, and the preloads wait.
    if (eng::Director::getInstance()->getFileUtils()->haveAllArrived()) {
        LoadRes();
        loaded_ = true;
    }
    scheduleUpdate();
}

void UILoadingScene::InitNode() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background_ = eng::ui::ImageView::create("temp/loading.jpg");
    background_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background_->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(background_);
    const eng::Size size = background_->getContentSize();
    fitWideCopy();

    progressFrame_ = eng::ui::ImageView::create("temp/loadingPro.png");
    progressFrame_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Below the picture's chain of balls, clear of its lowest dip.
    progressFrame_->setPosition(eng::Vec2(size.width / 2, kBarHeight));
    background_->addChild(progressFrame_);
    const eng::Size frame = progressFrame_->getContentSize();

    bar_ = eng::ui::LoadingBar::create("temp/loadingProBg.png", 0);
    bar_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    bar_->setPosition(eng::Vec2(frame.width / 2, frame.height / 2));
    progressFrame_->addChild(bar_);

    auto* shine = eng::ui::ImageView::create("temp/loading_jindutiao3.png");
    shine->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    shine->setPosition(eng::Vec2(frame.width / 2, frame.height / 2));
    progressFrame_->addChild(shine);
}

// A window wider than the picture: a copy stretched to its width stands in for it, as on the home
// screen, while the bar stays the picture's child at its own size.
void UILoadingScene::fitWideCopy() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size size = background_->getContentSize();
    eng::Node* wide = background_->getChildByName("wideback");
    if (size.width > 0 && win.width > size.width) {
        if (!wide) {
            wide = eng::ui::ImageView::create("temp/loading.jpg");
            wide->setName("wideback");
            wide->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            background_->addChild(wide, -1);
        }
        wide->setScale(win.width / size.width, 1.0f);
        background_->setCascadeOpacityEnabled(false);
        background_->setOpacity(0);
    } else if (wide) {
        wide->removeFromParent();
        background_->setOpacity(255);
    }
}

void UILoadingScene::onViewResized() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (!background_ || handingOver_) return;
    background_->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    fitWideCopy();
}

void UILoadingScene::LoadRes() {
    eng::Director* director = eng::Director::getInstance();
    for (const std::string& file : animationFiles()) director->getAnimationDataManager()->addAnimationFile(file);
    director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist");  // and its texture Ui/game.pvr.ccz
    // The balls' texels copied out for the recolour rule: the sheet's pixels go with its first upload,
    // asked for on the next frame, before anything else is loaded: the sheet (16 MB) and its uploaded
    // copy stand side by side once, while little else is held.
    Ball::keepRecolourSources();
    if (eng::SpriteFrame* frame = director->getSpriteFrameCache()->getSpriteFrameByName(kSheetFrame))
        director->getTextureCache()->uploadSoon(frame->getTexture());
    sheetFrame_ = director->getTotalFrames();
    restDue_ = true;
}

void UILoadingScene::LoadRest() {
    restDue_ = false;
    eng::Director* director = eng::Director::getInstance();
    eng::AudioEngine* audio = SoundManager::getInstance()->getAudioEngine();
    for (const std::string& music : musicFiles()) audio->preloadBackgroundMusic(music);
    for (const std::string& effect : effectFiles()) audio->preloadEffect(effect);
    director->getTextureCache()->addImage("temp/jietu.png");
    // The map pages the level select opens on; the rest load as its view nears them. A level's
    // realm background loads with the level (playmedia::startLevelPictures).
    for (const std::string& page : MainScene::openingPageFiles())
        if (director->getFileUtils()->isFileExist(page)) director->getTextureCache()->addImageAsync(page);
    // Loaded and dropped: their pictures stay in the texture cache, but for the level's field, which
    // shows its own realm's background.
    for (const std::string& layout : layoutFiles()) {
        eng::ui::LayoutReader::PictureSwaps swaps;
        if (layout == kLevelLayout) {
            const std::string field = director->getLayoutCache()->pictureOf(layout, "back");
            if (!field.empty()) swaps[field] = "";
        }
        eng::ui::LayoutReader::createNode(layout, swaps);
    }
    SoundManager::getInstance()->playBackgroundSound("Sound/mainscene.mp3", true);
}

void UILoadingScene::update(float dt) {
    // The frame after LoadRes uploads the sheet after its update; the rest comes on the one after.
    if (restDue_ && eng::Director::getInstance()->getTotalFrames() > sheetFrame_ + 1) LoadRest();
    if (!loaded_) {
        const eng::FileUtils* files = eng::Director::getInstance()->getFileUtils();
        // The download fills the bar's first half; the time-based fill goes on from there.
        bar_->setPercent(files->getArrivedShare() * 50);
        if (!files->haveAllArrived()) return;
        LoadRes();
        loaded_ = true;
        return;
    }
    elapsed_ += dt;
    // Frames of 1/60 s sum a hair short of whole seconds in floats.
    if (bar_->getPercent() >= 100.0f - 1e-3f) {
        unscheduleUpdate();
        handingOver_ = true;
        // The full bar stays on screen until the home screen takes its place: no black frame between.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.01f),
                                        eng::CallFunc::create([] { LoginScene::showEnterfullAdv(); })));
        return;
    }
    bar_->setPercent(std::max(bar_->getPercent(), elapsed_ * 100 * 0.25f));
}
