/*
 * Swaps the asset root and the log sink in set-up and puts them back in teardown, so a derived
 * fixture that overrides either method must call this one's.
 */
#pragma once
// A running scene whose files come from tests/engine/fixtures, and a log capture.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first because the lines below need its director.
        EngineTest::SetUp();
        FileUtils* files = director().getFileUtils();
        savedRoot_ = files->getAssetRoot();
        files->setAssetRoot(std::string(ORBELA_SOURCE_DIR) + "/tests/engine/fixtures");
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture goes away.
        setLogSink(nullptr);
        director().getFileUtils()->setAssetRoot(savedRoot_);
        EngineTest::TearDown();
    }
    std::vector<std::string> logLines;

private:
    std::string savedRoot_;
};

}  // namespace eng::test
