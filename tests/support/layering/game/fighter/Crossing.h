#pragma once
// A fighter header that reaches the match controller: the layering check must refuse it.
#include "engine/core/Component.h"
#include "game/match/GameManager.h"
