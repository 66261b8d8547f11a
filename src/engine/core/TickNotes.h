// Core: notes of what a tick did that costs time (a screen built, a picture decoded), kept only
// while someone measures ticks, so a slow tick in the figures can say what ran in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::ticknotes {

// Off unless a measuring host turns it on; off, add() costs one test.
void setEnabled(bool on);
bool enabled();
void add(std::string_view what, std::string_view detail = {});
// The notes since the last take, oldest first.
std::vector<std::string> take();

}  // namespace engine::ticknotes
