// The profile's own text formats: the level records ("map") and the id lists. Whatever is read
// must write back to a text that reads the same.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/profile/PlayerInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text = fuzz::text(data, size);

    std::map<int, int> records = PlayerInfo::parseMap(text);
    std::string mapText = PlayerInfo::formatMap(records);
    if (PlayerInfo::parseMap(mapText) != records) std::abort();
    if (PlayerInfo::formatMap(PlayerInfo::parseMap(mapText)) != mapText) std::abort();

    std::vector<int> ids = PlayerInfo::parseIdList(text);
    std::string idText = PlayerInfo::formatIdList(ids);
    if (PlayerInfo::parseIdList(idText) != ids) std::abort();
    return 0;
}
