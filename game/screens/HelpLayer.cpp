/*
 * Fills a page view with two pictures and lays captions from the language table on them, as
 * children of the picture so that they move with it. init() opens the frame, adds the pages, wires
 * the buttons and then starts the updates. update() reads the current page index and shows or
 * hides the arrows by it, so the arrow handlers only scroll and need not report a page change.
 */
#include "game/screens/HelpLayer.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/PopupButtons.h"
#include "game/screens/CaptionWrap.h"
#include "game/screens/ScreenTexts.h"
#include "game/sound/SoundManager.h"

namespace {
// The caption bands drawn into "temp/helplayer1.png" and "temp/helplayer2.png" (900 x 460): three
// scenes a row, two rows, each scene over its band.
constexpr float kCol[3] = {150, 450, 750};
constexpr float kRow[2] = {196, 426};
constexpr float kPictureHeight = 460;

const eng::Color4B kInk(43, 26, 46, 255);
}  // namespace

// The lists are static, so the returned reference stays valid after the call. A page other than 0
// or 1 gets the empty list and so no captions.
const std::vector<HelpLayer::Caption>& HelpLayer::captionsOf(int page) {
    // Page 1: the basics. Page 2: the special balls and two shooters.
    static const std::vector<Caption> first{{411, kCol[0], kRow[0]}, {412, kCol[1], kRow[0]},
                                            {413, kCol[2], kRow[0]}, {414, kCol[0], kRow[1]},
                                            {415, kCol[1], kRow[1]}, {416, kCol[2], kRow[1]}};
    static const std::vector<Caption> second{{421, kCol[0], kRow[0]}, {422, kCol[1], kRow[0]},
                                             {423, kCol[2], kRow[0]}, {424, kCol[0], kRow[1]},
                                             {425, kCol[1], kRow[1]}, {426, kCol[2], kRow[1]}};
    static const std::vector<Caption> none;
    return page == 0 ? first : page == 1 ? second : none;
}

HelpLayer* HelpLayer::create() { return eng::createAutoreleased<HelpLayer>(); }

bool HelpLayer::init() {
    if (!Node::init()) return false;
    if (!frame_.open(this, popups::kHelpLayer)) return false;
    eng::Node* root = frame_.root;
    if (frame_.panel) frame_.panel->setLocalZOrder(1);
    screentexts::fill(root, "title", screentexts::kHelpTitle);

    list_ = dynamic_cast<eng::ui::PageView*>(seek(root, "list"));
    if (list_) {
        // The order of these calls sets the page order: the first picture becomes page 0, where
        // the left arrow scrolls to.
        addPage("temp/helplayer1.png", 0);
        addPage("temp/helplayer2.png", 1);
        list_->setScrollBarEnabled(false);
    }
    left_ = seek(root, "left");
    right_ = seek(root, "right");
    if (auto* close = seek(root, "close"))
        close->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { closeTouchDown(s, t); });
    if (left_)
        left_->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { leftTouchDowm(s, t); });
    if (right_)
        right_->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { rightTouchDowm(s, t); });
    scheduleUpdate();
    // Run once by hand, so the arrows already match the first page before the first frame is
    // drawn.
    update(0);
    return true;
}

// Needs list_, which init() has checked. The picture is centred in a holder of the list's size, so
// a picture of another size still sits in the middle of its page.
void HelpLayer::addPage(const char* picture, int page) {
    const eng::Size size = list_->getContentSize();
    eng::ui::Layout* holder = eng::ui::Layout::create();
    holder->setContentSize(size);
    eng::ui::ImageView* image = eng::ui::ImageView::create(picture);
    image->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    holder->addChild(image);
    const eng::Size drawn = image->getContentSize();
    // Captions sit on the picture, so they stay on their bands whatever the page's size.
    const float scale = drawn.height > 0 ? drawn.height / kPictureHeight : 1.0f;
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    for (const Caption& c : captionsOf(page)) {
        // Created at its final font size, because setWrapped() measures this very object to find
        // the line breaks.
        eng::ui::Text* caption = eng::ui::Text::create("", "", 19);
        caption->setTextColor(kInk);
        caption->setTextHorizontalAlignment(eng::TextHAlign::Center);
        caption->setName("caption");
        caption->setTag(c.textId);
        setWrapped(caption, texts->getByID(c.textId), kCaptionWidth * scale);
        // Caption positions count down from the picture's top, node positions up from its bottom,
        // so y is turned over. At full height the rows 196 and 426 land at 264 and 34; in a
        // picture 230 high the scale is 0.5 and they land at 132 and 17.
        caption->setPosition(eng::Vec2(c.x * scale, drawn.height - c.y * scale));
        image->addChild(caption);
    }
    list_->addPage(holder);
}

void HelpLayer::leftTouchDowm(eng::Ref*, eng::ui::Widget::TouchEventType event) {
    if (event != eng::ui::Widget::TouchEventType::ENDED || !list_) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    list_->scrollToPage(0, kArrowScroll);
}

void HelpLayer::rightTouchDowm(eng::Ref*, eng::ui::Widget::TouchEventType event) {
    if (event != eng::ui::Widget::TouchEventType::ENDED || !list_) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    // The size is made signed before the subtraction, so an empty list gives -1 and fails the test
    // below instead of wrapping to a huge index.
    const long last = static_cast<long>(list_->getPages().size()) - 1;
    if (last >= 0) list_->scrollToPage(last, kArrowScroll);
}

void HelpLayer::closeTouchDown(eng::Ref*, eng::ui::Widget::TouchEventType event) {
    // Once the frame is closing, further releases are ignored, so the sound and the closing do not
    // start twice.
    if (event != eng::ui::Widget::TouchEventType::ENDED || frame_.isClosing()) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    animationClose();
}

// Hides the arrow that has nowhere to go. With two pages, index 0 leaves only the right arrow and
// index 1 only the left; an index below zero is treated like the first page. It does nothing
// unless the list and both arrows were found.
void HelpLayer::update(float) {
    if (!list_ || !left_ || !right_) return;
    const long p = list_->getCurrentPageIndex();
    const long n = static_cast<long>(list_->getPages().size());
    if (p < 1) {
        left_->setBright(false);
        left_->setVisible(false);
        right_->setBright(true);
        right_->setVisible(true);
    } else if (p >= n - 1) {
        left_->setBright(true);
        left_->setVisible(true);
        right_->setBright(false);
        right_->setVisible(false);
    }
}

void HelpLayer::animationClose() { frame_.close(); }

void HelpLayer::animationCloseFun(eng::Node*) { removeFromParent(); }
