#pragma once
// Colours and effects of a ball.

// 1..7 are colours; 8 is the rainbow ball that matches every colour.
enum Ball_Type : int {
    BALL_NONE = 0,
    BALL_GREEN = 1,
    BALL_RED = 2,
    BALL_YELLOW = 3,
    BALL_BLUE = 4,
    BALL_MAGENTA = 5,
    BALL_ORANGE = 6,
    BALL_CYAN = 7,
    BALL_RAINBOW = 8,
};

enum Ball_Effect : int {
    EFFECT_NONE = 0,
    EFFECT_BOMB = 1,
    EFFECT_LIGHTNING = 2,
    EFFECT_HOURGLASS = 3,
    EFFECT_STEEL = 4,
    EFFECT_AIM = 5,
};

// Sprite frame of an effect's icon; nullptr for none.
inline const char* effectIconFrame(int effect) {
    switch (effect) {
        case EFFECT_BOMB: return "huoyan.png";
        case EFFECT_LIGHTNING: return "shandian.png";
        case EFFECT_HOURGLASS: return "shalou.png";
        case EFFECT_STEEL: return "gangzhu.png";
        case EFFECT_AIM: return "zhunxin.png";
        default: return nullptr;
    }
}
