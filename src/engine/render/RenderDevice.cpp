#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

RenderDevice* gCurrent = nullptr;

std::vector<RenderDevice*>& devices() {
    static auto* list = new std::vector<RenderDevice*>();
    return *list;
}

}  // namespace

RenderDevice* currentRenderDevice() {
    return gCurrent;
}
void setCurrentRenderDevice(RenderDevice* device) {
    gCurrent = device;
}

void registerRenderDevice(RenderDevice* device) {
    auto& list = devices();
    if (device && std::find(list.begin(), list.end(), device) == list.end()) list.push_back(device);
}

void unregisterRenderDevice(RenderDevice* device) {
    auto& list = devices();
    list.erase(std::remove(list.begin(), list.end(), device), list.end());
    if (gCurrent == device) gCurrent = nullptr;
}

void forgetTextureEverywhere(Texture* texture) {
    // A device that is current but was never registered still hears of it.
    bool currentTold = false;
    for (RenderDevice* d : devices()) {
        d->forgetTexture(texture);
        currentTold |= d == gCurrent;
    }
    if (gCurrent && !currentTold) gCurrent->forgetTexture(texture);
}

}  // namespace engine
