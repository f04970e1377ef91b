// The layout reader, building real nodes under a running scene.
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    eng::Node* root = eng::ui::LayoutReader::createNodeFromText(fuzz::text(data, size), "fuzz.csb");
    (void)root;  // autoreleased: the pool frees it
    fuzz::drainPool();
    return 0;
}
