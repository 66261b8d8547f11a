// Frame: sprites that play a numbered run of sprite-sheet frames. Each builder loads the sheet into
// the sprite-frame cache (once is enough) and answers a sprite nobody owns yet: the caller adds it
// to a parent, or it goes at the end of the tick. Frames missing from the sheet are skipped; when
// none is found the sprite shows nothing, and a follow-up action still runs when the animation
// would have ended.
#pragma once

namespace engine {
class Action;
class Sprite;
}  // namespace engine

// Plays prefix + first .. prefix + (first + count - 1) + ".png" in a loop, `delay` seconds a
// frame. Null when count <= 0 or a name is missing.
engine::Sprite* createFrameAnimForever(const char* sheet, const char* texture, const char* prefix,
                                       int first, int count, float delay);

// Plays the frames named by the printf format `format` (one integer conversion) applied to first ..
// first + count - 1, once, then runs `after` if given. The sprite stays on its last frame unless
// `after` removes it. Null when count < 1 or a name is missing.
engine::Sprite* createFrameAnimOnce(const char* sheet, const char* texture, const char* format,
                                    int first, int count, float delay, engine::Action* after);
