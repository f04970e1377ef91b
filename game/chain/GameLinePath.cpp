// Reading a chain's path file into its steps and overlaps.
#include "engine/base/Log.h"
#include "game/chain/GameLine.h"
#include "game/chain/MapData.h"
#include "game/chain/OverlapRect.h"
#include "game/chain/PathFile.h"
#include "game/chain/PathLayers.h"


// Fills a new map from the file's steps, swaps it in for the old one, then adds the overlap
// pictures as children. A file that cannot be read leaves the current path as it was.
bool GameLine::loadPath(const std::string& pathFile) {
    PathData data;
    if (!loadPathFile(pathFile, data)) return false;  // the reader logged why
    MapData* map = MapData::create();
    for (const StepInfo& s : data.steps) map->add_info(s);
    // create() hands out an autoreleased map, so without this retain mapData would dangle once the
    // pool drains.
    map->retain();
    if (mapData) mapData->release();
    mapData = map;
    int k = 0;
    for (const OverlapInfo& o : data.overlaps) {
        // Counts from 1, so the first overlap asks for overlapZOrder(1).
        ++k;
        OverlapRect* lap = OverlapRect::create(o.file);
        if (!lap) {
            eng::log("GameLine: overlap picture %s of %s did not load", o.file.c_str(), pathFile.c_str());
            return false;
        }
        lap->setPosition(o.position);
        lap->setRotation(o.rotation);
        lap->coveredSteps = o.coveredSteps;
        addChild(lap, path_layers::overlapZOrder(k));
        overlaps.push_back(lap);
    }
    return true;
}

bool GameLine::createMapdataBinary(const std::string& pathFile) { return loadPath(pathFile); }
bool GameLine::createMapdataXml(const std::string& pathFile) { return loadPath(pathFile); }
