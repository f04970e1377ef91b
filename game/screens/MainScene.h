#pragma once
// The level select: the player header above a strip of 36 map pages, each level a button on its
// page's road. Locked levels are dim, the level to play next carries a bobbing marker; a tap on an
// open level starts it, for free when it was passed before, else for one life that flies off the
// header; without lives the shop opens. The home screen's lives clock runs on from here.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/screens/HeaderView.h"

namespace eng {
class EventListenerKeyboard;
class Scene;
namespace ui {
class Button;
class ListView;
class LoadingBar;
class Text;
class TextAtlas;
}  // namespace ui
}  // namespace eng

class MainScene : public eng::Layer, public HeaderView, public LivesTimerView {
public:
    using TouchEventType = eng::ui::Widget::TouchEventType;
    using TextureResType = eng::ui::Widget::TextureResType;
    static constexpr int kPages = 36;
    static constexpr float kPageHeight = 720.0f;   // the height the pages' roads are laid out for
    static constexpr float kMaxFlickPages = 2.0f;  // one flick moves the map at most this many pages
    static constexpr float kPassWidth = 80.0f;     // a level number wider than this is squeezed
    static constexpr float kHeartFlight = 1.0f;
    static constexpr float kMarkerStep = 0.25f;  // seconds between two places of the bobbing pin

    static eng::Scene* createScene();
    static MainScene* create();
    bool init() override;

    // Header.
    void updataExpLevel();
    void updataGold() override;
    void updataLove() override;
    void updataLoveTimes(const std::string& text) override;
    eng::Vec2 getGoldPos() const;
    eng::Vec2 getLovePos() const;

    // Where in the strip (0 left end .. 100 right end) the level's button stands in the middle.
    float caculataItemPrecentInList(eng::ui::ListView* list, int levelId) const;
    // Squeezes a level number wider than kPassWidth to that width.
    static void squeezePass(eng::Node* label);

    void startTouchDowm(eng::Ref* sender, TouchEventType event);
    void returnTouchDowm(eng::Ref* sender, TouchEventType event);
    void addloveButtonDown(eng::Ref* sender, TouchEventType event);
    void useLoveCallFun(eng::Node* heart);
    void onKeyReleased(int keyCode);

    void onEnter() override;
    // Covered by a level, the map pages leave the texture memory; they come back as it shows again.
    void onExit() override;
    // Pages whose picture is loaded: those near the view (none while a level covers the map).
    int pagesLoaded() const;
    // Only the pages near the view are held, in window widths beside the window: a drag away they
    // load at once, up to a flick further in the background; beyond kKeepReach they leave the
    // texture memory.
    static constexpr float kLoadNowReach = 1.0f;
    static constexpr float kLoadAheadReach = kLoadNowReach + kMaxFlickPages;
    static constexpr float kKeepReach = kLoadAheadReach + 1.0f;
    // The level the map opens on (the pin), its page, and the page files on either side of it that
    // the loading screen makes ready (kOpeningReach pages each way).
    static int openingLevel();
    static int openingPage();
    static std::vector<std::string> openingPageFiles();
    static constexpr int kOpeningReach = 2;
    static std::string pageFile(int number);
    // The window changed shape: the header spans it, the map fills it, the same stretch of road
    // stays in the middle.
    void onViewResized() override;
    // Once a second: the home screen beneath stands still, so this screen drives its lives clock.
    void tickLives(float dt);

    bool isBusy() const { return busy_; }
    float getTotalWidth() const { return totalWidth_; }
    eng::Node* layoutRoot() const { return root_; }
    eng::ui::ListView* list() const { return list_; }
    eng::ui::Button* returnButton() const { return return_; }
    // The button of a level, or null when it has none (no record, or a page off the map).
    eng::ui::Button* levelButton(int levelId) const;
    // A tap on a locked level: the button shakes and a word beside it names the level that opens it,
    // placed where it covers no level button when there is such a place (lockedWordPlace, in the window).
    void showLocked(eng::Node* button, int levelId);
    eng::Vec2 lockedWordPlace(eng::Node* button, const eng::Size& plate) const;
    static constexpr int kLockedText = 703;  // "Win level %d to open it"
    static constexpr int kShakeTag = 7031;
    static constexpr float kHeaderClear = 100;  // the locked level's word stays below the header
    static constexpr float kWordMargin = 4;     // and this far from any level button
    // The level that carries the marker.
    int markedLevel() const { return marked_; }
    eng::ui::Text* loveText() const { return love_; }
    eng::ui::Text* timeText() const { return time_; }

protected:
    MainScene() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void placeHeader();
    void fitToWindow();
    // The locked level's word beside its button again, after the map was laid out anew.
    void placeLockedWord();
    eng::RefPtr<eng::Node> lockedButton_;  // the button the word is about, while the word shows
    void buildStrip();
    void placeLevels();
    void spendLife(int levelId);
    eng::Node* page(int number) const;
    void releasePages();
    // Each frame while the map shows: loads the pages the view nears, lets go of those far from it.
    void holdPagesNearView();
    bool pagesReleased_ = false;
    float pageScale(const eng::Node* picture) const;

    eng::Node* root_ = nullptr;
    eng::ui::ListView* list_ = nullptr;
    eng::ui::Widget* template_ = nullptr;
    eng::ui::Button* return_ = nullptr;
    eng::ui::TextAtlas* level_ = nullptr;
    eng::ui::LoadingBar* exp_ = nullptr;
    eng::ui::Text* money_ = nullptr;
    eng::ui::Text* love_ = nullptr;
    eng::ui::Text* time_ = nullptr;
    eng::ui::Widget* goldIcon_ = nullptr;
    eng::ui::Widget* loveIcon_ = nullptr;
    eng::EventListenerKeyboard* keyListener_ = nullptr;
    bool busy_ = false;
    bool entered_ = false;
    float totalWidth_ = 0;
    int marked_ = 0;
};
