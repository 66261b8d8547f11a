// Test support for the scene graph: real textures made in memory, and a fixture that gives each
// test a fresh engine (Runtime::resetForTest: director, caches, file paths, log) and ticks it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace scenetest {

// A w x h texture filled with one colour.
engine::Texture* makeTexture(int w, int h, engine::Color4B fill);
// A texture whose pixels are given row by row from the top (w * h colours).
engine::Texture* makeTexture(int w, int h, const std::vector<engine::Color4B>& pixels);
// The pixel a texture coordinate falls on (uv (0,0) is the top left corner); nudged inwards by a
// quarter pixel towards `towards` so that corners read the pixel inside the quad.
engine::Color4B sampleTexture(engine::Texture* texture, engine::Vec2 uv, engine::Vec2 towards);

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::Director::getInstance(); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) director().tick();
    }
    // A plain scene, run at once (no transition).
    engine::Scene* runScene();
    engine::DrawList draw() {
        engine::DrawList list;
        director().drawScene(list);
        return list;
    }
};

}  // namespace scenetest
