#pragma once
// The scene-singleton rule: the first instance becomes the one reached through Instance(); a later one
// destroys itself. Call Claim() first thing in OnCreate and return when it fails.
#include "engine/core/Scene.h"

namespace engine {

template <class T>
class SceneSingleton {
public:
    static T* Instance() { return instance_; }

protected:
    // Becomes the instance, or destroys `self` (the component only) if another instance exists.
    bool Claim(T* self) {
        if (instance_ && instance_ != self) {
            self->GetScene().Destroy(*self);
            return false;
        }
        instance_ = self;
        return true;
    }
    void Release(T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace engine
