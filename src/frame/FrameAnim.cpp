/*
 * Builds sprites that already run a frame animation, either looping forever or playing once with
 * an optional action after it. Both builders load the sheet into the shared sprite frame cache
 * first, because the frames are then looked up there by name. Names that are not found are logged
 * as a count and left out, so a damaged sheet still yields a sprite. Null comes back only for bad
 * arguments or when no sprite could be created.
 */
#include "frame/FrameAnim.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace {

// The frame name for one number. The format comes from game code; anything it writes past the
// buffer is cut rather than overrun.
std::string formatName(const char* format, int n) {
    char buf[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int len = std::snprintf(buf, sizeof buf, format, n);
#pragma GCC diagnostic pop
    // A negative length means the formatting failed and buf cannot be relied on, so an empty name
    // is returned.
    if (len < 0) return "";
    return buf;
}

// Keeps the order of the names but closes the gaps: with the second of three names missing, the
// result holds the first and third.
std::vector<engine::SpriteFrame*> collectFrames(const std::vector<std::string>& names) {
    std::vector<engine::SpriteFrame*> frames;
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : names)
        if (engine::SpriteFrame* f = cache.getSpriteFrameByName(name)) frames.push_back(f);
    return frames;
}

void logMissing(const char* sheet, std::size_t found, std::size_t wanted) {
    if (found < wanted)
        engine::log("frame animation of %s: %zu of %zu frames missing", sheet, wanted - found,
                    wanted);
}

}  // namespace

// Numbers are appended without padding: prefix "a", first 1 and count 3 give a1.png, a2.png and
// a3.png.
engine::Sprite* createFrameAnimForever(const char* sheet, const char* texture, const char* prefix,
                                       int first, int count, float delay) {
    if (count <= 0 || !sheet || !texture || !prefix) return nullptr;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet, texture);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(prefix) + std::to_string(first + i) + ".png");
    std::vector<engine::SpriteFrame*> frames = collectFrames(names);
    logMissing(sheet, frames.size(), names.size());

    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    // The sprite starts on the last numbered frame, not the first. If that one is missing, no
    // frame is set here, even when others were found.
    if (auto* last = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(names.back()))
        sprite->setSpriteFrame(last);
    if (frames.empty()) return sprite;
    auto* animation = engine::Animation::createWithSpriteFrames(frames, delay, 1);
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    return sprite;
}

// The format must take exactly one int: "a%02d.png" with first 3 and count 2 gives a03.png and
// a04.png.
engine::Sprite* createFrameAnimOnce(const char* sheet, const char* texture, const char* format,
                                    int first, int count, float delay, engine::Action* after) {
    if (count < 1 || !sheet || !texture || !format) return nullptr;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet, texture);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(formatName(format, first + i));
    std::vector<engine::SpriteFrame*> frames = collectFrames(names);
    logMissing(sheet, frames.size(), names.size());

    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    if (auto* start = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(names.front()))
        sprite->setSpriteFrame(start);
    // Without a single frame the sprite shows nothing, but what follows still comes on time.
    engine::Action* play =
        frames.empty()
            ? static_cast<engine::Action*>(engine::DelayTime::create(delay * float(count)))
            : engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay, 1));
    // A null `after` must not enter the sequence, so the animation or delay then runs by itself.
    sprite->runAction(after ? engine::Sequence::create({play, after}) : play);
    return sprite;
}
