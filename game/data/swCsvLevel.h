#pragma once
// The player-level table, csv/level.csv: experience to the next level and its gold reward.
#include <map>
#include <memory>
#include <string>
#include <vector>

struct csvLevel_s {
    int id = 0;
    int needExp = 0;
    int rewardMoney = 0;
};

class swCsvLevel {
public:
    static constexpr std::size_t kColumns = 3;

    // Adds the row\'s record; false (with why) when its id is taken already or a number is
    // outside its meaning.
    bool SetData(const std::vector<std::string>& fields, std::string* why = nullptr);
    const csvLevel_s* GetByID(int level) const;
    int GetNeedExp(int level) const;
    int GetRewardMoney(int level) const;
    std::map<int, const csvLevel_s*> GetAll() const;

private:
    std::map<int, std::unique_ptr<csvLevel_s>> records_;
};
