// Core: intrusive reference counting, the way every engine and game object is owned.
//
// An object starts with one reference. A factory hands it to the autorelease pool, which drops
// that reference at the end of the tick; whoever wants to keep it holds a RefPtr (or adds it to a
// parent node, which holds one). Game code never calls retain/release itself.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    // Hands the caller's reference to the pool, which drops it when the tick ends.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    unsigned refCount_ = 1;
};

// A counted reference to T. Constructing from a raw pointer takes a new reference (the object
// usually sits in the pool already); adopt() takes over the reference the caller owns.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Two-phase creation: allocate T, run init(*obj); on success hand it to the pool and return it,
// on failure destroy it and return null. This is the shape of every create() factory.
template <class T, class Init>
T* createWith(Init&& init) {
    T* obj = new T();
    if (!init(*obj)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

template <class T>
T* create() {
    return createWith<T>([](T& o) { return o.init(); });
}

}  // namespace engine
