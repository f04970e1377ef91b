#pragma once
// The levels table, csv/section.csv: one row per level, ids from 1001.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct csvSection_s {
    int id = 0;
    int page = 0;
    std::string buttonImage;
    std::vector<float> buttonPos;
    std::vector<std::string> lineFiles;
    std::vector<float> emitterPos;
    std::string background;
    std::string reservedText;
    int ballCount = 0;
    int rollInCount = 0;
    float speed = 0;
    int specialCount = 0;
    std::array<int, 10> weights{};
    int colorCount = 0;
    std::vector<std::string> overlayLayouts;
    int emitterSplit = 0;
    int slot = 0;
    std::string eventName;

    // Colour weight 1..7 of the shooters' picker; 0 for any other type.
    int getPro(int type) const;
};

class swCsvSection {
public:
    static constexpr std::size_t kColumns = 27;
    // What a level may hold: the play field is 1280 x 720 points, a shooter stands on it, a level
    // has one or two shooters and chains, up to seven ball colours.
    static constexpr float kScreenWidth = 1280.0f;
    static constexpr float kScreenHeight = 720.0f;
    static constexpr int kMaxBalls = 2000;
    static constexpr float kMaxSpeed = 400.0f;
    static constexpr int kMaxColors = 7;
    static constexpr int kMaxWeight = 1000;
    static constexpr int kMaxChains = 4;
    static constexpr int kMaxShooters = 2;

    // Adds the row's record; false when its id is already taken (the first row stays) or a number
    // is outside its meaning, and then why says which level, column and value.
    bool SetData(const std::vector<std::string>& fields, std::string* why = nullptr);
    // Takes a record out again (a level a test made for itself); false when there is none.
    bool Remove(int id);
    const csvSection_s* GetByID(int id) const;
    int GetSlot(int id) const;
    std::map<int, const csvSection_s*> GetAll() const;

private:
    std::map<int, std::unique_ptr<csvSection_s>> records_;
};
