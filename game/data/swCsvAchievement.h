#pragma once
// The achievements table, csv/achievement.csv.
#include <map>
#include <memory>
#include <string>
#include <vector>

struct csvAchievement_s {
    int id = 0;
    int targetType = 0;  // 1 login days, 2 levels passed, 3 total score, 4 best combo
    int targetNum = 0;
    int rewardMoney = 0;
    std::string icon;
    int titleTextId = 0;
    int descTextId = 0;
};

class swCsvAchievement {
public:
    static constexpr std::size_t kColumns = 7;

    // Adds the row\'s record; false (with why) when its id is taken already or a number is
    // outside its meaning.
    bool SetData(const std::vector<std::string>& fields, std::string* why = nullptr);
    const csvAchievement_s* GetByID(int id) const;
    int GetTargetType(int id) const;
    int GetTargetNum(int id) const;
    int GetRewardMoney(int id) const;
    std::map<int, const csvAchievement_s*> GetAll() const;

private:
    std::map<int, std::unique_ptr<csvAchievement_s>> records_;
};
