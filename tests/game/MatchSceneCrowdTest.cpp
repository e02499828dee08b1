// The rival query in the real match scene with more bots than the name list has names: past the list
// every bot is nameless, so a nameless asker's rivals are the few named fighters far apart in the crowd.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/MatchScene.h"
#include "game/ai/AIManager.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/match/MatchFixture.h"
#include "game/skins/SkinCatalog.h"
#include "support/RivalWalk.h"

using engine::Random;
using engine::Vec3;
using game::Cat;

namespace {

class MatchSceneCrowdTest : public MatchFixture {};

}  // namespace

// Between queries fighters are renamed (to nameless, to a named fighter's name, to a new name), hide and
// show again, and frames run; every fighter asks with its own name, as its scan does.
TEST_F(MatchSceneCrowdTest, PastTheNameListEveryFighterGetsTheRivalAWalkOverTheListFinds) {
    constexpr int kBots = 160;
    game::MatchScene::Build(Scene(), game::MatchPrefabs::Default(),
                            game::MatchScene::Grown(game::MatchTuning::Load(), kBots), game::SkinCatalog::Load(),
                            {kBots, 10 * kBots});
    // The service keeps the positions of its first query in a frame, and the frame's step moves the
    // fighters after the scans: after a frame it is told, so that the walk and the query see the same.
    auto frame = [&] {
        Scene().Tick(1.0f / 60);
        game::AIManager::Instance->FightersMoved();
    };
    for (int i = 0; i < 30; ++i) frame();
    game::GameManager& gm = *game::GameManager::Instance;
    game::AIManager& ai = *game::AIManager::Instance;
    std::vector<Cat*>& cats = gm.cats;
    ASSERT_EQ(cats.size(), size_t(kBots + 1));
    size_t nameless = 0;
    for (const Cat* cat : cats) nameless += cat->catName.empty() ? 1 : 0;
    ASSERT_GT(nameless, cats.size() / 4) << "the crowd should outnumber the name list";
    ASSERT_LT(nameless, cats.size() - 10);

    Random::Seed(21);
    const std::string named = cats[1]->catName.empty() ? "Rex" : cats[1]->catName;
    const std::string names[] = {"", named, "Zed"};
    for (int round = 0; round < 12; ++round) {
        for (int change = 0; change < 6; ++change) {
            Cat& changed = *cats[size_t(Random::Range(0, static_cast<int>(cats.size())))];
            if (Random::Range(0, 2) == 0)
                changed.skillState.isInvisible = Random::Range(0, 4) == 0;
            else
                changed.SetName(names[Random::Range(0, 3)]);
        }
        for (Cat* asker : cats) {
            if (!asker->Object().ActiveInHierarchy()) continue;
            EXPECT_EQ(ai.requestClosestCat(asker->Position(), asker->catName, true),
                      WalkForRival(cats, asker->Position(), asker->catName))
                << "round " << round << ", asker named \"" << asker->catName << "\"";
        }
        if (round % 3 == 2) frame();
    }
}
