// What every frame reads of a fighter (its own step, its controller, its movement) lies in the
// object's first six cache lines' worth of bytes: with thousands of fighters those reads come from
// memory, one line at a time. The punch's flags and the fists' swing animators follow within the next two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// In a crowd each fighter's step asks for the lines of the fighter updated after it. Fighters destroyed
// at any place of the update order (the last updated, the first, one in between, all but one) leave
// nobody reading through what they told the others (a fault here shows under the address sanitizer),
// and the others' steps go on: a hurt fighter keeps regenerating every frame.
TEST_F(CatLayoutTest, FightersKeepTheirStepWhileOthersAnywhereInTheUpdateOrderAreDestroyed) {
    struct Case {
        const char* name;
        std::vector<size_t> gone;  // places in the build order, destroyed between two frames
    };
    const Case cases[] = {{"last", {5}}, {"first", {0}}, {"middle", {2}}, {"all but one", {0, 1, 2, 4, 5}}};
    AddPlayer({-30, 0, 0});  // the camera follows the player, never a bot that goes
    for (int i = 0; i < 128; ++i) AddBot({-45 + (i % 16) * 2.0f, -45 + (i / 16) * 2.0f, 0});  // a crowd
    for (const Case& c : cases) {
        std::vector<game::Cat*> bots;
        for (int i = 0; i < 6; ++i) bots.push_back(&AddBot({i * 3.0f, 20, 0}));
        Step(3);
        for (game::Cat* bot : bots) bot->vitals.health = bot->vitals.maxHealth / 2;
        auto destroy = [&](game::Cat* bot) {
            std::erase(Gm().cats, bot);
            Scene().Destroy(bot->Object());
            Scene().FlushDestroyed();  // freed at once, while the others still know where it lay
        };
        auto gone = [&](size_t i) { return std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end(); };
        for (size_t i : c.gone) destroy(bots[i]);
        for (int frame = 0; frame < 3; ++frame) {
            std::vector<float> before;
            for (size_t i = 0; i < bots.size(); ++i) before.push_back(gone(i) ? 0 : bots[i]->vitals.health);
            Step();
            for (size_t i = 0; i < bots.size(); ++i) {
                if (gone(i)) continue;
                EXPECT_GT(bots[i]->vitals.health, before[i]) << c.name << " bot " << i << " frame " << frame;
            }
        }
        for (size_t i = 0; i < bots.size(); ++i)
            if (!gone(i)) destroy(bots[i]);
        Step();
    }
}

}  // namespace
