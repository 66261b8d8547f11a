// Core: the pool that holds the references factories hand over, dropped at the end of each tick.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* obj) { objects_.push_back(obj); }
    // Drops every reference handed over so far. Objects autoreleased while draining (a destructor
    // that creates something) wait for the next drain.
    void drain();
    bool contains(const Ref* obj) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
