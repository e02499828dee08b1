#pragma once
// Pushes a transform onto a Canvas2D for the lifetime of a scope.
#include "engine/render/Canvas2D.h"

namespace engine {

class TransformScope {
public:
    TransformScope(Canvas2D& canvas, const Affine2& localToCurrent) : canvas_(canvas) {
        canvas_.PushTransform(localToCurrent);
    }
    ~TransformScope() { canvas_.PopTransform(); }
    TransformScope(const TransformScope&) = delete;
    TransformScope& operator=(const TransformScope&) = delete;

private:
    Canvas2D& canvas_;
};

}  // namespace engine
