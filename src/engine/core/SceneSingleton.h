#pragma once
// The scene-singleton rule: the first instance becomes the one reached through Instance(); a later one
// destroys itself (the component, or with `destroyObject` its whole object). Call Claim() first thing
// in OnCreate and return when it fails; Release() in OnDestroy. A singleton whose callers know it by a
// static field binds that field to the same slot:
//     static constinit inline Foo*& Instance = engine::SceneSingleton<Foo>::instance_;
// (constinit: without it the binding may be left to dynamic initialisation and read as null.)
// A singleton where the latest instance wins calls Take() instead of Claim(): it replaces the instance
// and destroys nothing, so it also serves objects that live outside a scene.
#include "engine/core/Scene.h"

namespace engine {

template <class T>
class SceneSingleton {
public:
    static T* Instance() { return instance_; }

protected:
    // Becomes the instance, or destroys `self` (the component only) if another instance exists.
    bool Claim(T* self, bool destroyObject = false) {
        if (instance_ && instance_ != self) {
            if (destroyObject)
                self->GetScene().Destroy(self->Object());
            else
                self->GetScene().Destroy(*self);
            return false;
        }
        instance_ = self;
        return true;
    }
    // Becomes the instance, replacing any other; the replaced one is left alone.
    void Take(T* self) { instance_ = self; }
    void Release(T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

    static inline T* instance_ = nullptr;
};

}  // namespace engine
