// What every frame reads of a fighter (its own step, its controller, its movement) lies in the
// object's first six cache lines' worth of bytes: with thousands of fighters those reads come from
// memory, one line at a time. The punch's flags and the fists' swing animators follow within the next two.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "game/fighter/FighterFixture.h"

namespace {

constexpr std::uintptr_t kLine = 64;

class CatLayoutTest : public FighterFixture {};

TEST_F(CatLayoutTest, WhatEveryFrameReadsLiesInTheFirstLines) {
    for (game::Cat* fighter : {&AddBot({0, 0, 0}), &AddPlayer({5, 5, 0})}) {
        game::Cat& cat = *fighter;
        const auto start = reinterpret_cast<std::uintptr_t>(&cat);
        struct Field {
            const char* name;
            const void* at;
            std::size_t size;
            std::uintptr_t lines;  // it ends within this many lines' worth of bytes from the object's start
        };
        const Field fields[] = {
            {"vitals", &cat.vitals, sizeof cat.vitals, 6},
            {"steering", &cat.steering, sizeof cat.steering, 6},
            {"motion", &cat.motion, sizeof cat.motion, 6},
            {"progress", &cat.progress, sizeof cat.progress, 6},
            {"isFirstUpdate", &cat.isFirstUpdate, sizeof cat.isFirstUpdate, 6},
            {"body", &cat.body, sizeof cat.body, 6},
            {"headAnimation", &cat.headAnimation, sizeof cat.headAnimation, 6},
            {"bodyAnimationRenderer", &cat.bodyAnimationRenderer, sizeof cat.bodyAnimationRenderer, 6},
            {"skill flags", &cat.skillState.isDashAborted, sizeof cat.skillState.isDashAborted, 6},
            {"punch.isAttacking", &cat.punch.isAttacking, sizeof cat.punch.isAttacking, 7},
            {"punch.canAttack", &cat.punch.canAttack, sizeof cat.punch.canAttack, 7},
            {"punch.left.handAnimator", &cat.punch.left.handAnimator, sizeof cat.punch.left.handAnimator, 8},
            {"punch.right.handAnimator", &cat.punch.right.handAnimator, sizeof cat.punch.right.handAnimator, 8},
        };
        for (const Field& field : fields) {
            const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(field.at) + field.size - start;
            EXPECT_LE(end, field.lines * kLine) << field.name << (cat.IsPlayer() ? " of the player" : " of a bot");
        }
    }
}

}  // namespace
