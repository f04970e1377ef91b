/*
 * Shows the level map: a header with the player's level, gold and lives above a strip of road
 * pages that scrolls sideways, each page carrying its level buttons. init builds the header, the
 * strip and the buttons in that order, fits them to the window and scrolls to the level to play. A
 * tap on an open level starts it at once if it is free, or takes a life and starts it when the
 * heart's flight ends; busy_ blocks other input in between. Page pictures load and unload with the
 * scroll position. Page numbers and level ids travel as node tags, which the lookups and touch
 * handlers read back.
 */
#include "game/screens/MainScene.h"

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"
#include "game/popup/BackKey.h"
#include "game/popup/PopupFrame.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr const char* kLayout = "Ui/UIMainScene_1.csb";
// The level numbers' digits join the sheet of the buttons, the locks and the marker, so the whole
// road draws in one run instead of a switch of pictures at every button.
constexpr const char* kDigits = "temp/mapnum.png";
// Looked up only to reach the sheet its texture belongs to.
constexpr const char* kButtonFrame = "sectionbutton1.png";
constexpr const char* kClick = "Sound/anjianshengyin.mp3";
// This level counts as open whatever the profile says, both when the buttons are drawn and when
// one is tapped.
constexpr int kFirstLevel = 1001;
constexpr int kTextFull = 4;  // language text shown instead of the countdown when lives are full

std::string number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
eng::Scene* runningScene() { return eng::Director::getInstance()->getRunningScene(); }
void click() { SoundManager::getInstance()->playEffectSound(kClick); }

std::string fullText() { return swCsvMgr::getInstance()->GetCsvLanguage()->getByID(kTextFull); }

// Two opposite corners are enough for a node that is scaled or mirrored: the smaller coordinate
// becomes the origin and the size stays positive. A tilted node would need all four corners.
eng::Rect worldBox(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2());
    const eng::Vec2 high = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                     std::abs(high.y - low.y));
}

// Both sides must be positive before they are multiplied, or two boxes apart in both directions
// would give a positive area from two negatives. Boxes spanning 0..100 by 0..50 and 80..200 by
// 30..90 share 20 by 20, so 400; boxes that only touch share 0.
float overlapArea(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

eng::Scene* MainScene::createScene() {
    MainScene* layer = create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() { return eng::createAutoreleased<MainScene>(); }

bool MainScene::init() {
    if (!Layer::init()) return false;
    setName("MainScene");
    timeval now{};
    gettimeofday(&now, nullptr);
    std::srand(static_cast<unsigned>(now.tv_sec * 1000 + now.tv_usec / 1000));
    SoundManager::getInstance()->playBackgroundSound("Sound/mainscene.mp3", true);

    eng::SpriteFrameCache* frames = eng::Director::getInstance()->getSpriteFrameCache();
    if (eng::SpriteFrame* button = frames->getSpriteFrameByName(kButtonFrame))
        frames->addPictureToBand(kDigits, button->getTexture());
    root_ = eng::ui::LayoutReader::createNode(kLayout);
    // The scene still opens without its layout. The strip, the header's parts and the return
    // button are then never set, which is one reason the later methods test their pointers before
    // use.
    if (!root_) {
        eng::log("MainScene: the layout %s did not load; the map stays empty", kLayout);
        return true;
    }
    addChild(root_);
    placeHeader();

    return_ = eng::ui::Button::create("return_button.png", "", "", TextureResType::PLIST);
    return_->setScale(0.85f);
    return_->setVisible(true);
    return_->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { returnTouchDowm(s, t); });
    addChild(return_, 20);

    // The order counts: the buttons need the pages as parents, and the fit rescales pages and
    // buttons together. The jump below needs the final widths and the level placeLevels marked.
    buildStrip();
    placeLevels();
    fitToWindow();

    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](int code) { onKeyReleased(code); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);

    if (list_) list_->jumpToPercentHorizontal(caculataItemPrecentInList(list_, marked_));
    // Comes after the jump, so the pages loaded are those around the opening level and not those
    // at the strip's left end.
    holdPagesNearView();
    schedule([this](float dt) { tickLives(dt); }, 1.0f, "livesClock");
    return true;
}

// --- header ----------------------------------------------------------------------------------------

void MainScene::placeHeader() {
    eng::ui::Widget* head = seek(root_, "head");
    if (!head) {
        eng::log("MainScene: the layout has no header");
        return;
    }
    eng::Node* level = seek(head, "level");
    eng::Node* gold = seek(head, "gold");
    eng::Node* love = seek(head, "love");
    // Names repeat in the layout: "num_back" stands in all three parts, and "level" names both a
    // part and the figure in its icon. Each search therefore starts from the part or the icon that
    // holds the piece, not from the root.
    if (level) {
        if (eng::Node* icon = seek(level, "icon")) level_ = dynamic_cast<eng::ui::TextAtlas*>(seek(icon, "level"));
        if (eng::Node* back = seek(level, "num_back")) exp_ = dynamic_cast<eng::ui::LoadingBar*>(seek(back, "pro"));
    }
    if (gold) {
        if (eng::Node* back = seek(gold, "num_back")) money_ = dynamic_cast<eng::ui::Text*>(seek(back, "money"));
        goldIcon_ = seek(gold, "icon");
    }
    if (love) {
        loveIcon_ = seek(love, "icon");
        if (loveIcon_) love_ = dynamic_cast<eng::ui::Text*>(seek(loveIcon_, "love"));
        if (eng::Node* back = seek(love, "num_back")) time_ = dynamic_cast<eng::ui::Text*>(seek(back, "time"));
    }

    PlayerInfo* player = PlayerInfo::getInstance();
    updataExpLevel();
    updataGold();
    if (love_) {
        love_->setString(number(player->getLove()));
        love_->enableOutline(eng::Color4B(182, 49, 62, 255), 3);
    }
    // With a refill running, the layout's own text stays until updataLoveTimes brings a countdown.
    if (time_ && !player->needAutoCollectLove()) time_->setString(fullText());
    if (loveIcon_) {
        loveIcon_->setTouchEnabled(true);
        loveIcon_->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { addloveButtonDown(s, t); });
    }
}

void MainScene::updataExpLevel() {
    PlayerInfo* player = PlayerInfo::getInstance();
    const int lv = player->getLevel();
    if (level_) level_->setString(number(lv));
    if (exp_) {
        const int need = swCsvMgr::getInstance()->GetCsvLevel()->GetNeedExp(lv);
        // The cast to float comes before the division, which would otherwise drop the fraction: 30
        // of 120 points give 25 percent. A level that needs no points shows a full bar instead of
        // dividing by zero.
        exp_->setPercent(need > 0 ? float(player->getExp()) / float(need) * 100.0f : 100.0f);
    }
}

void MainScene::updataGold() {
    if (money_) money_->setString(number(PlayerInfo::getInstance()->getMoney()));
}

void MainScene::updataLove() {
    PlayerInfo* player = PlayerInfo::getInstance();
    if (love_) love_->setString(number(player->getLove()));
    // The empty text is never shown: with no refill running, updataLoveTimes puts the "full" text
    // in its place. During a refill the countdown on screen is left alone.
    if (!player->needAutoCollectLove()) updataLoveTimes("");
}

// The caller's text counts only while lives are refilling, so a late countdown cannot overwrite
// the "full" text.
void MainScene::updataLoveTimes(const std::string& text) {
    if (!time_) return;
    time_->setString(PlayerInfo::getInstance()->needAutoCollectLove() ? text : fullText());
}

// World position of the icon's anchor point, or the origin when the header has no gold icon.
eng::Vec2 MainScene::getGoldPos() const {
    return goldIcon_ ? goldIcon_->convertToWorldSpaceAR(eng::Vec2()) : eng::Vec2();
}

eng::Vec2 MainScene::getLovePos() const {
    return loveIcon_ ? loveIcon_->convertToWorldSpaceAR(eng::Vec2()) : eng::Vec2();
}

// --- the strip of pages ----------------------------------------------------------------------------

std::string MainScene::pageFile(int number) {
    // The name is also the picture's key in the texture cache, so loading, looking up and removing
    // a page must all build it here.
    char name[32];
    std::snprintf(name, sizeof name, "temp/scetion%d.jpg", number);
    return name;
}

int MainScene::openingLevel() {
    PlayerInfo* player = PlayerInfo::getInstance();
    const int n = int(swCsvMgr::getInstance()->GetCsvSection()->GetAll().size());
    const int cur = player->getCurSceneID();
    // Ids are taken to run without gaps from 1001, so n levels end at 1000 + n. With 360 levels a
    // current id of 1359 is used as it is, while 1360 or more, the last level or past it, gives
    // way to the level last chosen for play in the profile.
    return n + 999 < cur ? player->getPlaySceneID() : cur;
}

int MainScene::openingPage() {
    const csvSection_s* r = swCsvMgr::getInstance()->GetCsvSection()->GetByID(openingLevel());
    // A level missing from the table opens the map on page 1.
    return r ? r->page : 1;
}

std::vector<std::string> MainScene::openingPageFiles() {
    std::vector<std::string> files;
    const int middle = openingPage();
    // The range is cut at both ends of the road, so near page 1 or kPages the list comes out
    // shorter.
    for (int i = std::max(1, middle - kOpeningReach); i <= std::min(kPages, middle + kOpeningReach); ++i)
        files.push_back(pageFile(i));
    return files;
}

// Pages may be stored smaller than they show (to keep 36 of them in a small texture budget): each
// is scaled up to the window's height, and what sits on it is scaled back down.
float MainScene::pageScale(const eng::Node* picture) const {
    // A picture 320 high in a window 640 high gets 2, and its buttons get the inverse, 0.5. No
    // picture, or one without height, gets 1, which also keeps the callers' 1 / scale finite.
    const float h = picture ? picture->getContentSize().height : 0;
    return h > 0 ? winSize().height / h : 1.0f;
}

void MainScene::buildStrip() {
    list_ = dynamic_cast<eng::ui::ListView*>(seek(root_, "list"));
    if (!list_) {
        eng::log("MainScene: the layout has no list for the map");
        return;
    }
    list_->setContentSize(winSize());
    list_->setScrollBarEnabled(false);
    // Every page has the size of the one the map opens on; the others load as the view nears them.
    const int opening = std::clamp(openingPage(), 1, kPages);
    eng::ui::ImageView* first = eng::ui::ImageView::create(pageFile(opening), TextureResType::LOCAL);
    const eng::Size size = first->getContentSize();
    for (int i = 1; i <= kPages; ++i) {
        eng::ui::ImageView* picture = i == opening ? first : eng::ui::ImageView::create();
        // A page without a picture has no size of its own. It must get one before pageScale reads
        // its height, or it would take no room in the strip and every position after it would be
        // off.
        if (i != opening) picture->setContentSize(size);
        // The tag is the page's number from 1 on: page() finds the item by it, and pageFile turns
        // it back into the picture's name.
        picture->setTag(i);
        picture->setScale(pageScale(picture));
        list_->pushBackCustomItem(picture);
        // The bounding box includes the scale just set, so the total is in the strip's units, the
        // same as the scroll offsets.
        totalWidth_ += picture->getBoundingBox().size.width;
    }
}

// Searches the strip by tag and returns null for a number no page carries, which placeLevels
// relies on to refuse a bad row.
eng::Node* MainScene::page(int number) const {
    if (!list_) return nullptr;
    for (eng::ui::Widget* item : list_->getItems())
        if (item->getTag() == number) return item;
    return nullptr;
}

void MainScene::squeezePass(eng::Node* label) {
    if (!label) return;
    const float w = label->getContentSize().width;
    // Only the width shrinks, so all numbers keep one height: a label twice as wide as kPassWidth
    // gets a horizontal scale of 0.5, a narrower one is left as it is.
    if (w > kPassWidth) label->setScaleX(kPassWidth / w);
}

void MainScene::placeLevels() {
    template_ = seek(root_, "button");
    if (!template_ || !list_) {
        eng::log("MainScene: the layout has no level button; no levels on the map");
        return;
    }
    // The template stays hidden in the layout and only its clones are shown, so each clone has to
    // be made visible again.
    template_->setVisible(false);
    PlayerInfo* player = PlayerInfo::getInstance();
    const std::map<int, const csvSection_s*> levels = swCsvMgr::getInstance()->GetCsvSection()->GetAll();
    marked_ = openingLevel();

    int k = 0;
    for (const auto& [id, r] : levels) {
        // Counted before any row is skipped: a level without a place on the map leaves a gap in
        // the numbers instead of shifting all the later ones. The map is ordered by id, so the
        // numbers follow the ids.
        ++k;
        eng::Node* picture = page(r->page);
        if (r->page < 1 || r->page > kPages || !picture) {
            eng::log("MainScene: level %d names page %d, outside 1..%d; it has no place on the map", id, r->page,
                     kPages);
            continue;
        }
        auto* button = dynamic_cast<eng::ui::Button*>(template_->clone());
        if (!button) continue;
        // The tag carries the level id to startTouchDowm, and levelButton finds the button by it.
        button->setTag(id);
        button->setVisible(true);
        eng::ui::Widget* mark = seek(button, "identification");
        if (mark) mark->setVisible(false);
        if (id == marked_) {
            if (mark) {
                mark->setPosition(mark->getPosition() + eng::Vec2(0, 5));
                mark->setVisible(true);
                // The pin bobs in steps (kMarkerStep): each step redraws the whole map.
                mark->runAction(eng::Stepped::create(
                    eng::RepeatForever::create(eng::Sequence::create(
                        eng::Spawn::create(eng::MoveBy::create(0.5f, {0, 15}), eng::ScaleBy::create(0.5f, 1.1f)),
                        eng::Spawn::create(eng::MoveBy::create(0.5f, {0, 15})->reverse(),
                                           eng::ScaleBy::create(0.5f, 1.1f)->reverse()))),
                    kMarkerStep));
            }
            button->loadTextureNormal("sectionbutton2.png", TextureResType::PLIST);
            // Lifts the button, and the pin that is its child, above its neighbours on the page.
            // addChild below is given this order again, since it sets the order itself.
            button->setLocalZOrder(1);
        }
        if (auto* pass = dynamic_cast<eng::ui::TextAtlas*>(seek(button, "pass"))) {
            pass->setString(number(k));
            squeezePass(pass);
        }
        button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { startTouchDowm(s, t); });
        // Comes after the marked level's picture, so a row with a picture of its own shows that
        // one even when it is the marked level.
        if (!r->buttonImage.empty()) button->loadTextureNormal(r->buttonImage, TextureResType::PLIST);

        // The road is drawn for a page kPageHeight high: its points lie in the picture in proportion.
        const float perPoint = picture->getContentSize().height / kPageHeight;
        // On a picture stored at half of kPageHeight, perPoint is 0.5 and a table point of (300,
        // 200) lands at (150, 100). A row with fewer than two numbers leaves the button where the
        // template stood.
        if (r->buttonPos.size() >= 2) button->setPosition(eng::Vec2(r->buttonPos[0], r->buttonPos[1]) * perPoint);
        // Undoes the page's scale, so a button looks the same size however small its page is
        // stored.
        button->setScale(1.0f / pageScale(picture));
        picture->addChild(button, button->getLocalZOrder());
        // A locked level is only drawn dim, not disabled: its button must still take the tap that
        // showLocked answers.
        button->setBright(id == kFirstLevel || player->isMapUnlock(id));
    }
}

eng::ui::Button* MainScene::levelButton(int levelId) const {
    const csvSection_s* r = swCsvMgr::getInstance()->GetCsvSection()->GetByID(levelId);
    eng::Node* picture = r ? page(r->page) : nullptr;
    // Null when the level has no row, its page is not in the strip or its button was skipped.
    return picture ? dynamic_cast<eng::ui::Button*>(picture->getChildByTag(levelId)) : nullptr;
}

float MainScene::caculataItemPrecentInList(eng::ui::ListView* list, int levelId) const {
    swCsvSection* table = swCsvMgr::getInstance()->GetCsvSection();
    const csvSection_s* r = table->GetByID(levelId);
    // An id one past the last level falls back to the level before it. If that is missing too, the
    // answer is 100, the right end of the road.
    if (!r) r = table->GetByID(levelId - 1);
    if (!r || !list) return 100;
    float before = 0;
    for (int i = 1; i < r->page; ++i)
        if (eng::Node* p = page(i)) before += p->getBoundingBox().size.width;
    float x = 0;
    // The button's position is in the picture's own units, so the page's scale brings it to the
    // strip's. The row's id is used, since it may be the fallback level; without a button x stays
    // 0, the page's left edge.
    if (eng::Node* picture = page(r->page))
        if (eng::Node* button = picture->getChildByTag(r->id)) x = button->getPositionX() * pageScale(picture);
    const float w = list->getContentSize().width;
    const float scrollable = std::max(0.0f, totalWidth_ - w);
    // Puts the button in the middle of the window as far as the ends allow. With 1500 of pages
    // before it, x at 300 and a window of 1000, the offset is 1300; on a strip of 4000, where 3000
    // can scroll, that is about 43 percent.
    const float offset = std::max(0.0f, before + x - w / 2);
    // A strip no wider than the window has nothing to scroll: it stays at its left end.
    if (scrollable <= 0) return 0;
    return std::min(scrollable, offset) / scrollable * 100.0f;
}

// --- the window's shape ----------------------------------------------------------------------------

void MainScene::fitToWindow() {
    const eng::Size win = winSize();
    if (eng::ui::Widget* head = root_ ? seek(root_, "head") : nullptr) {
        // The header's board spans the window; its three parts keep their places about its middle.
        static constexpr const char* kParts[] = {"level", "gold", "love"};
        // Must be read before the resize below. After the first call it is the previous window's
        // width, so the parts move only by the change and do not drift over repeated resizes: from
        // 960 to 1136 they move 88.
        const float laidOut = head->getContentSize().width;
        head->ignoreContentAdaptWithSize(false);
        head->setContentSize({win.width, head->getContentSize().height});
        const float shift = (win.width - laidOut) / 2;
        for (const char* name : kParts)
            if (eng::Node* part = seek(head, name)) part->setPositionX(part->getPositionX() + shift);
        head->setPosition(root_->convertToNodeSpace({0, win.height - head->getContentSize().height}));
    }
    if (return_) {
        const eng::Size rs = return_->getContentSize();
        return_->setPosition({rs.width / 2 + 20, win.height - rs.height / 2 + 3});
    }
    if (!list_) return;
    // The stretch of road in the middle of the window before stays there; a strip at one of its ends
    // stays at that end.
    const float oldWidth = list_->getContentSize().width;
    // The inner container slides left as the view moves right, so its negated x is the distance
    // scrolled.
    const float scrolled = -list_->getInnerContainerPosition().x;
    // Half a unit of slack absorbs rounding in the scroll position.
    const bool atStart = scrolled < 0.5f, atEnd = totalWidth_ - oldWidth - scrolled < 0.5f;
    // Kept as a share of the strip, because the pages' widths change with the window's height.
    // Scrolled 1300 on a strip of 4000 in a window of 1000, the middle is 1800 / 4000 = 0.45. If
    // the strip becomes 5000 and the window 1200, the new offset is 2250 - 600 = 1650.
    const float middle = totalWidth_ > 0 ? (scrolled + oldWidth / 2) / totalWidth_ : 0;
    // The old width and the scroll position must be taken before this line, as both belong to the
    // old size.
    list_->setContentSize(win);
    totalWidth_ = 0;
    for (eng::ui::Widget* picture : list_->getItems()) {
        const float scale = pageScale(picture);
        picture->setScale(scale);
        for (eng::Node* button : picture->getChildren()) button->setScale(1.0f / scale);
        totalWidth_ += picture->getBoundingBox().size.width;
    }
    // Places the pages by their new widths; the jumps below need the strip's new extent.
    list_->doLayout();
    if (eng::Node* first = page(1)) list_->setMaxFlickDistance(kMaxFlickPages * first->getBoundingBox().size.width);
    const float scrollable = totalWidth_ - win.width;
    if (scrollable <= 0) return;
    if (atStart || atEnd)
        list_->jumpToPercentHorizontal(atStart ? 0 : 100);
    else
        list_->jumpToPercentHorizontal(std::clamp((middle * totalWidth_ - win.width / 2) / scrollable, 0.0f, 1.0f) * 100);
}

// The strip goes first: the word is placed from its button's position, which the fit has just
// changed.
void MainScene::onViewResized() {
    fitToWindow();
    placeLockedWord();
}

void MainScene::placeLockedWord() {
    eng::Node* word = getChildByName("lockedword");
    if (!word || !lockedButton_ || word->getChildren().empty()) return;
    // The child is the plate showLocked put under the word. Its size, not the text's, is what has
    // to stay clear of the levels.
    const eng::Size plate = word->getChildren().front()->getContentSize();
    word->setPosition(convertToNodeSpace(lockedWordPlace(lockedButton_.get(), plate)));
}

// --- touches and keys ------------------------------------------------------------------------------

void MainScene::startTouchDowm(eng::Ref* sender, TouchEventType event) {
    // While a heart is flying a life is already spent, and a second tap would spend another.
    if (busy_) return;
    if (event == TouchEventType::BEGAN) {
        click();
        return;
    }
    if (event != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    const int id = button->getTag();
    PlayerInfo* player = PlayerInfo::getInstance();
    // The order of the cases matters: a locked level is refused before anything is paid, a free
    // one starts without touching the lives, and the shop opens only when a level would cost a
    // life and none is left.
    if (id != kFirstLevel && !player->isMapUnlock(id)) {
        showLocked(button, id);
        return;
    }
    if (player->isMapFree(id)) {
        LoginScene::showCountfullAdv(3, id);
        return;
    }
    if (player->hasLove(1)) {
        // The level's pictures decode while the heart flies to it.
        if (ScreenFactory* screens = LoginScene::getScreenFactory()) screens->prepareLevel(id);
        spendLife(id);
        return;
    }
    if (eng::Scene* running = runningScene()) running->addChild(BuyDialog::create(0));
}

void MainScene::spendLife(int levelId) {
    PlayerInfo* player = PlayerInfo::getInstance();
    // Has to be read before useLove, which may itself start the refill.
    const bool wasFull = !player->needAutoCollectLove();
    player->useLove(1);
    // Cleared by useLoveCallFun when the flight ends.
    busy_ = true;
    // The first life out of a full set starts the refill: its countdown shows at once, not "full"
    // beside four hearts until the home screen's next tick.
    if (wasFull && player->needAutoCollectLove()) updataLoveTimes(LoginScene::loveTimeText(LoginScene::kLoveSeconds));
    eng::Scene* running = runningScene();
    if (!running) running = getScene();
    if (!running) return;
    const eng::Vec2 at = getLovePos();

    eng::Sprite* heartA = eng::Sprite::createWithSpriteFrameName("buyloveone.png");
    if (!heartA) heartA = eng::Sprite::create();
    heartA->setPosition(at);
    running->addChild(heartA, 101);
    heartA->runAction(eng::Sequence::create(eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.5f), eng::FadeOut::create(0.2f)),
                                            eng::RemoveSelf::create()));

    eng::Sprite* heartB = eng::Sprite::createWithSpriteFrameName("buyloveone.png");
    // An empty sprite stands in for a missing picture, because this node's action is what starts
    // the level and clears busy_.
    if (!heartB) heartB = eng::Sprite::create();
    heartB->setName("flyingHeart");
    // The level id rides on the heart to useLoveCallFun, which gets only the node.
    heartB->setTag(levelId);
    heartB->setPosition(at);
    // Lets the "-1" added below fade together with the heart.
    heartB->setCascadeOpacityEnabled(true);
    running->addChild(heartB, 101);

    if (love_) {
        // Counts down from the number on the label itself, so "5" becomes "4"; onEnter later sets
        // it from the profile.
        love_->setString(number(std::atoi(love_->getString().c_str()) - 1));
        love_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.05f, 1.5f), eng::ScaleTo::create(0.05f, 1.0f)));
        eng::ui::Text* minus = eng::ui::Text::create("-" + number(1), love_->getFontName(), love_->getFontSize());
        const eng::Color4B c = love_->getTextColor();
        minus->setTextColor(c);
        minus->enableOutline(eng::Color4B(182, 49, 62, 255), 3);
        minus->setName("minus");
        minus->setPosition({heartB->getContentSize().width / 2, heartB->getContentSize().height / 2});
        heartB->addChild(minus);
    }
    // The callback runs after the move and the fade are both over, so kHeartFlight is also the
    // wait between the tap and the level.
    heartB->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::EaseSineOut::create(eng::MoveBy::create(kHeartFlight, {0, -100})),
                           eng::FadeOut::create(kHeartFlight)),
        eng::CallFuncN::create([this](eng::Node* n) { useLoveCallFun(n); })));

    if (eng::ParticleSystem* sparks = eng::ParticleSystem::create("particles/love_use.plist")) {
        sparks->setAutoRemoveOnFinish(true);
        sparks->setPosition(at);
        running->addChild(sparks, 100);
    }
}

void MainScene::useLoveCallFun(eng::Node* heart) {
    busy_ = false;
    // The id is read before the heart leaves its parent, which may free it.
    const int id = heart->getTag();
    heart->removeFromParent();
    LoginScene::showCountfullAdv(3, id);
}

void MainScene::returnTouchDowm(eng::Ref*, TouchEventType event) {
    if (busy_) return;
    if (event == TouchEventType::BEGAN) click();
    if (event == TouchEventType::ENDED) eng::Director::getInstance()->popToRootScene();
}

void MainScene::addloveButtonDown(eng::Ref*, TouchEventType event) {
    if (event != TouchEventType::ENDED || busy_) return;
    click();
    if (eng::Scene* running = runningScene()) running->addChild(BuyDialog::create(0));
}

void MainScene::onKeyReleased(int keyCode) {
    // Back is ignored during the flight too: the life is spent, and the heart's callback still
    // needs this scene.
    if (keyCode != int(eng::KeyCode::Back) || busy_) return;
    // An open popup or other taker of the key goes first; the map is left only when nothing
    // handled it.
    if (handleBackKey(backkey::levelSelect())) return;
    eng::Director::getInstance()->popToRootScene();
}

void MainScene::tickLives(float dt) {
    // The map keeps no time of its own: it passes its one-second tick to the lives clock, if one
    // is found.
    if (LivesClock* clock = findLivesClock()) clock->tickLives(dt);
}

void MainScene::onExit() {
    Layer::onExit();
    // Only while covered (still on the scene stack): leaving for home keeps the pages near the view
    // cached for the next visit.
    eng::Director* d = eng::Director::getInstance();
    eng::Scene* mine = getScene();
    for (std::size_t i = 0; mine && i < d->getSceneStackSize(); ++i)
        if (d->getSceneAt(i) == mine) {
            releasePages();
            return;
        }
}

void MainScene::releasePages() {
    // Must stop first, or the next pass of holdPagesNearView would load the pages again. onEnter
    // schedules it anew.
    unschedule("holdPages");
    if (!list_ || pagesReleased_) return;
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    for (eng::ui::Widget* item : list_->getItems())
        if (auto* picture = dynamic_cast<eng::ui::ImageView*>(item)) {
            // The picture lets go before the cache does; while either still holds the texture, its
            // memory is not given back.
            picture->releaseTexture();
            cache->removeTextureForKey(pageFile(picture->getTag()));
        }
    pagesReleased_ = true;
}

void MainScene::holdPagesNearView() {
    if (!list_) return;
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    const float w = winSize().width;
    // The distances below are divided by this width.
    if (w <= 0) return;
    for (eng::ui::Widget* item : list_->getItems()) {
        auto* picture = dynamic_cast<eng::ui::ImageView*>(item);
        if (!picture) continue;
        const std::string file = pageFile(picture->getTag());
        // The bounding box is in the parent's space, so the parent's transform, which includes the
        // current scroll, takes it to the window's.
        const eng::Rect box = item->getParent()->getNodeToWorldTransform().applyToRect(item->getBoundingBox());
        // How far the page lies beside the window, in window widths (0 on screen).
        const float away = std::max({0.0f, box.getMinX() - w, -box.getMaxX()}) / w;
        // With a window 1000 wide, a page starting at 1500 lies 0.5 away and one ending at -200
        // lies 0.2 away. Pages this near load on the spot, since waiting for the background would
        // show a gap.
        if (away <= kLoadNowReach) {
            if (!picture->hasTexture()) picture->loadTexture(file, TextureResType::LOCAL);
        } else if (away <= kLoadAheadReach) {
            // Loading ahead takes two passes: one queues the decoding, and a later one finds the
            // texture in the cache and hands it to the picture. The isLoading test keeps the
            // passes in between from queuing the file again.
            if (picture->hasTexture()) continue;
            if (cache->getTextureForKey(file))
                picture->loadTexture(file, TextureResType::LOCAL);
            else if (!cache->isLoading(file))
                cache->addImageAsync(file);
        } else if (away > kKeepReach) {
            // Pages between kLoadAheadReach and kKeepReach are left as they are, so one near a
            // limit is not loaded and dropped over and over. The cache is cleared even if the
            // picture never took the texture, which also catches a background load that finished
            // after the page had moved away.
            if (picture->hasTexture()) picture->releaseTexture();
            if (cache->getTextureForKey(file)) cache->removeTextureForKey(file);
        }
    }
}

int MainScene::pagesLoaded() const {
    int n = 0;
    if (list_)
        for (eng::ui::Widget* item : list_->getItems())
            if (auto* picture = dynamic_cast<eng::ui::ImageView*>(item)) n += picture->hasTexture();
    return n;
}

// Coming back from a level or the shop: the header catches up with the profile, and the map shows
// again (starting a level faded this scene out on its way to the host).
void MainScene::onEnter() {
    Layer::onEnter();
    pagesReleased_ = false;
    // Runs once right away, so the pages in view have their pictures before the first scheduled
    // pass.
    holdPagesNearView();
    schedule([this](float) { holdPagesNearView(); }, "holdPages");
    // Skipped on the first entry, when init has just filled the header.
    if (entered_) {
        if (eng::Scene* scene = getScene()) scene->setOpacity(255);
        updataLove();
        updataGold();
        updataExpLevel();
        if (!PlayerInfo::getInstance()->needAutoCollectLove()) updataLoveTimes("");
    }
    entered_ = true;
}

void MainScene::showLocked(eng::Node* button, int levelId) {
    if (!button) return;
    // A tap during the shake does not start a second one. The five moves add up to zero (-9 + 18 -
    // 16 + 12 - 5), so the button ends where it began.
    if (!button->getActionByTag(kShakeTag)) {
        const float d = 0.05f;
        auto* shake = eng::Sequence::create(eng::MoveBy::create(d, {-9, 0}), eng::MoveBy::create(d, {18, 0}),
                                            eng::MoveBy::create(d, {-16, 0}), eng::MoveBy::create(d, {12, 0}),
                                            eng::MoveBy::create(d, {-5, 0}));
        shake->setTag(kShakeTag);
        button->runAction(shake);
    }
    // Only one word stands at a time: the new one replaces the old even in the middle of its fade.
    if (eng::Node* old = getChildByName("lockedword")) old->removeFromParent();
    // Names the level before this one by its number on the map: id 1005 gives 4.
    auto* word = eng::ui::Text::create(popuptexts::format(kLockedText, levelId - 1 - 1000), "", 30);
    if (!word) return;
    word->setName("lockedword");
    word->setTextColor(eng::Color4B(255, 248, 224, 255));
    word->enableOutline(eng::Color4B(43, 26, 46, 255), popuptexts::outlineFor(30));
    const eng::Size size = word->getContentSize();
    const eng::Size plateSize(size.width + 32, size.height + 14);
    word->setPosition(convertToNodeSpace(lockedWordPlace(button, plateSize)));
    // On a dark plate, readable over every realm of the map.
    auto* plate = eng::ui::Layout::create();
    plate->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    plate->setBackGroundColor(eng::Color3B(28, 18, 34));
    plate->setBackGroundColorOpacity(190);
    plate->setContentSize(plateSize);
    // Half of the 32 and 14 added to the plate's size, so the text sits in its middle with 16 free
    // at the sides and 7 above and below.
    plate->setPosition(eng::Vec2(-16, -7));
    word->addChild(plate, -1);
    word->setCascadeOpacityEnabled(true);
    addChild(word, 100);
    // Kept so that placeLockedWord can find the word's place again after a resize.
    lockedButton_ = button;
    word->runAction(eng::Sequence::create(eng::DelayTime::create(1.6f), eng::FadeOut::create(0.4f),
                                          eng::RemoveSelf::create()));
}

eng::Vec2 MainScene::lockedWordPlace(eng::Node* button, const eng::Size& plate) const {
    // Every level button on the map, the tapped one too, and the pin: the word covers none of them
    // when it can.
    std::vector<eng::Rect> levels;
    // Climbs from the button to its page and on to the container of all pages, so buttons on
    // neighbouring pages count as well. A button outside the strip leaves the list empty, and only
    // the distance decides.
    if (eng::Node* page = button->getParent(); page && page->getParent())
        for (eng::Node* sheet : page->getParent()->getChildren())
            for (eng::Node* child : sheet->getChildren())
                if (dynamic_cast<eng::ui::Button*>(child) && child->isVisible()) {
                    levels.push_back(worldBox(child));
                    // The pin over the level to play next stands above its button.
                    if (eng::Node* pin = child->getChildByName("identification"); pin && pin->isVisible())
                        levels.push_back(worldBox(pin));
                }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 at = button->convertToWorldSpaceAR(eng::Vec2());
    const float halfW = plate.width / 2, halfH = plate.height / 2;
    const eng::Rect window(0, 0, win.width, win.height);
    // Levels out of sight cannot be covered, and each one dropped saves a test at every grid point
    // below.
    std::erase_if(levels, [&](const eng::Rect& level) { return !level.intersectsRect(window); });
    // The nearest place to just above the button that covers no level; else the one that covers least.
    const eng::Vec2 wanted = at + eng::Vec2(0, 70);
    eng::Vec2 best = wanted;
    // A negative cover means no place has been tried yet, so the first candidate is taken whatever
    // it covers.
    float bestCover = -1, bestDistance = 0;
    // Tries 41 heights by 33 widths, 1353 places around the button. With nothing in the way and
    // room above, dx 0 and dy 75 win, 5 from the wanted 70.
    for (float dy = -300; dy <= 300; dy += 15) {
        for (float dx = -480; dx <= 480; dx += 30) {
            // Inside the window and under the header.
            const float x = std::clamp(at.x + dx, halfW, std::max(halfW, win.width - halfW));
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp does not allow. In the same way a plate 500 wide in a window of 400 gets
            // x = 250 instead of bounds of 250 and 150.
            const float y = std::clamp(at.y + dy, halfH, std::max(halfH, win.height - kHeaderClear - halfH));
            // The box is larger than the plate by kWordMargin on each side, so a place that covers
            // nothing also keeps that distance from the levels.
            const eng::Rect box(x - halfW - kWordMargin, y - halfH - kWordMargin, plate.width + 2 * kWordMargin,
                                plate.height + 2 * kWordMargin);
            float cover = 0;
            for (const eng::Rect& level : levels) cover += overlapArea(box, level);
            const float distance = (eng::Vec2(x, y) - wanted).length();
            // Less cover wins first, and the distance decides only between equal covers, in
            // practice mostly among places that cover nothing. Equal candidates, such as those
            // clamped to one spot, keep the earlier one.
            if (bestCover < 0 || cover < bestCover || (cover == bestCover && distance < bestDistance)) {
                best = {x, y};
                bestCover = cover;
                bestDistance = distance;
            }
        }
    }
    // The centre of the plate in world coordinates; both callers convert it to this layer's space.
    return best;
}
