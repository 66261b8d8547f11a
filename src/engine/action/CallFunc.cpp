#include "engine/action/CallFunc.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    if (!fn) fn = [] {};
    return create<std::function<void()>>(std::move(fn));
}

void CallFunc::execute() {
    // The call-back may stop the action that holds this one; held, the call-back outlives its call.
    RefPtr<CallFunc> keep(this);
    call();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createWith<CallFuncN>([&](CallFuncN& a) { return a.initWithFunction(std::move(fn)); });
}

bool CallFuncN::initWithFunction(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFuncN::execute() {
    RefPtr<CallFuncN> keep(this);
    RefPtr<Node> node(target_);
    if (fn_) fn_(node.get());
}

RemoveSelf* RemoveSelf::create() {
    return engine::create<RemoveSelf>();
}

void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
