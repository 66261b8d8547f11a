/*
 * Keeps the current device and the list of registered ones in a single state made on first use.
 * The pointers are not owned, so a device has to unregister before it is destroyed. A dying
 * texture reaches the devices through forgetTextureEverywhere.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <vector>

#include "engine/app/Runtime.h"
namespace engine {
namespace {

struct Devices {
    RenderDevice* current = nullptr;
    std::vector<RenderDevice*> registered;
};

Devices& state() {
    static Devices* const s = Runtime::get().keep(new Devices());
    return *s;
}

std::vector<RenderDevice*>& devices() {
    return state().registered;
}

}  // namespace

RenderDevice* currentRenderDevice() {
    return state().current;
}
void setCurrentRenderDevice(RenderDevice* device) {
    state().current = device;
}

void registerRenderDevice(RenderDevice* device) {
    auto& list = devices();
    // Null and repeated registrations are ignored, so one removal is enough and no device is told
    // twice.
    if (device && std::find(list.begin(), list.end(), device) == list.end()) list.push_back(device);
}

void unregisterRenderDevice(RenderDevice* device) {
    auto& list = devices();
    list.erase(std::remove(list.begin(), list.end(), device), list.end());
    // Otherwise the current pointer would outlive the device.
    if (state().current == device) state().current = nullptr;
}

void forgetTextureEverywhere(Texture* texture) {
    // A device that is current but was never registered still hears of it.
    RenderDevice* current = state().current;
    bool currentTold = false;
    for (RenderDevice* d : devices()) {
        d->forgetTexture(texture);
        currentTold |= d == current;
    }
    if (current && !currentTold) current->forgetTexture(texture);
}

}  // namespace engine
