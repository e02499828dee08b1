#pragma once
// Sizes its object's rectangle to what its layout group (or text) needs, per axis.
#include "engine/core/Component.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
