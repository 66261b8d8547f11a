/*
 * Copies a game into a GameView of plain values, taking score and pieces from the shared candy
 * manager only while it serves that same layer.
 */
#include "gameplay/GameView.h"

#include "gameplay/Autoplay.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"

std::optional<GameView> GameView::ofRunningScene() {
    LayerGame* layer = AutoplayBot::runningGame();
    if (!layer) return std::nullopt;
    return of(*layer);
}

GameView GameView::of(const LayerGame& layer) {
    GameView v;
    v.mode = layer.getiGameMode();
    v.state = layer.getiGameState();
    v.level = layer.getiPassIndex();
    CandyManager* manager = CandyManager::getInstance();
    bool ours = manager->getLayer() == &layer;
    // When the manager serves another layer or none, its total is not this game's, so the layer's
    // own total is used and pieces stays empty.
    v.score = ours ? manager->getiScoreTotal() : layer.getiPassTotalScore();
    v.aim = layer.getiPassAimScore();
    if (v.mode == LayerGame::kModeLevel) v.bar = layer.getTimeBarPercentage();
    if (ours)
        for (const auto& c : manager->getVectorCandys())
            v.pieces.push_back({c->getiType(), c->getPosition().x, c->getPosition().y});
    v.previewCount = layer.getPreview().count();
    v.previewPoints = layer.getPreview().points();
    return v;
}
