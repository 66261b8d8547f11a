/*
 * Writes a snapshot of the running game as JSON keys, reading the language, the director's running
 * scene, the key-value store and, when there is one, the board's view. writeGameState adds to an
 * object the caller has already opened and leaves it open, so the caller can put keys of its own
 * beside these; gameStateJson wraps the same keys in an object and returns the text.
 */
#include "host/sim/GameDump.h"

#include <optional>

#include "data/Language.h"
#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "frame/SceneManager.h"
#include "gameplay/GameView.h"

namespace host {

void writeGameState(JsonWriter& w, int64_t frame) {
    w.key("frame").value(frame);
    w.key("lang").value(Language::code(Language::current()));
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    unsigned scene = SceneManager::sceneTypeOf(running);
    w.key("scene");
    // Scene type 0 is written as null, so the key is there in every dump.
    if (scene)
        w.value(scene);
    else
        w.null();
    w.key("overlays").beginArray();
    for (unsigned t : SceneManager::overlayTypesIn(running)) w.value(t);
    w.endArray();

    w.key("store").beginObject();
    for (const engine::KeyValueStore::Entry& e : engine::KeyValueStore::getInstance().entries()) {
        w.key(e.key);
        // An entry's value is a number for flags too; the kind decides that a flag comes out as
        // true or false.
        if (e.kind == engine::KeyValueStore::Kind::Bool)
            w.value(e.value != 0);
        else
            w.value(e.value);
    }
    w.endObject();

    // Without a view of the running scene the whole "game" key is left out, so a reader must
    // expect it to be missing.
    if (std::optional<GameView> game = GameView::ofRunningScene()) {
        w.key("game").beginObject();
        w.key("mode").value(game->mode);
        w.key("state").value(game->state);
        w.key("level").value(game->level);
        w.key("score").value(game->score);
        w.key("aim").value(game->aim);
        // The bar is optional as well: its key is dropped, not written as null.
        if (game->bar) w.key("bar").value(*game->bar);
        w.key("pieces").beginArray();
        for (const GameView::Piece& p : game->pieces)
            w.beginObject()
                .key("type")
                .value(p.type)
                .key("x")
                .value(p.x)
                .key("y")
                .value(p.y)
                .endObject();
        w.endArray();
        w.key("preview")
            .beginObject()
            .key("count")
            .value(game->previewCount)
            .key("points")
            .value(game->previewPoints)
            .endObject();
        w.endObject();
    }
}

std::string gameStateJson(int64_t frame) {
    JsonWriter w(2);
    w.beginObject();
    writeGameState(w, frame);
    w.endObject();
    return w.str();
}

}  // namespace host
