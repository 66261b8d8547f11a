/*
 * Keeps a cursor on one piece by remembering both the piece and its last position. step() answers
 * a key and follow() a tick, and both re-check the piece through land(), so neither acts on one
 * that has left the box.
 */
#include "gameplay/KeyCursor.h"

#include <vector>

#include "engine/scene/Sprite.h"
#include "frame/NearestInDirection.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"

namespace {

constexpr const char* kRingPicture = "images/game/img_key_cursor.png";

}  // namespace

void KeyCursor::land(const CandyManager& manager) {
    // On its piece while the piece is in the box; else on the piece nearest where it was.
    if (piece_ && manager.holds(piece_.get())) {
        at_ = piece_->getPosition();
        return;
    }
    // at_ still holds the lost piece's last place, so the search measures from there. On equal
    // distances the earlier piece wins, and an empty box leaves at_ unchanged.
    piece_.reset();
    float best = 0;
    for (const auto& c : manager.getVectorCandys()) {
        float d = c->getPosition().distance(at_);
        if (!piece_ || d < best) {
            piece_ = c;
            best = d;
        }
    }
    if (piece_) at_ = piece_->getPosition();
}

void KeyCursor::step(engine::Node* layer, const CandyManager& manager,
                     std::optional<engine::Vec2> direction) {
    if (!ring_) {
        ring_ = engine::Sprite::create(kRingPicture);
        if (ring_ && layer) layer->addChild(ring_.get(), kRingZ);
    }
    const bool wasShown = shown_;
    shown_ = true;
    land(manager);
    // The key that brings back a hidden cursor only shows it; moving needs it shown before this
    // call.
    if (wasShown && direction && piece_) {
        const auto& pieces = manager.getVectorCandys();
        std::vector<engine::Vec2> at;
        std::size_t from = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            at.push_back(pieces[i]->getPosition());
            if (pieces[i].get() == piece_.get()) from = i;
        }
        if (std::optional<std::size_t> next = nearestInDirection(at, from, *direction)) {
            piece_ = pieces[*next];
            at_ = piece_->getPosition();
        }
    }
    follow(&manager);
}

void KeyCursor::follow(const CandyManager* manager) {
    if (!manager) shown_ = false;
    // A null manager has just cleared shown_, so the dereference is never reached with null.
    if (shown_) land(*manager);
    if (!ring_) return;
    ring_->setVisible(shown_ && piece_);
    if (piece_) ring_->setPosition(at_);
}
