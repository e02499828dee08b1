#pragma once
// The physics passes' prefetch is the engine's one (engine/core/Prefetch.h).
#include "engine/core/Prefetch.h"
