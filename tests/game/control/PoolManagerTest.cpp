/*
 * Exercises the pool manager in a live scene: filling pools, handing out copies, taking them back
 * and telling listeners about it. The fixture sets the manager up on a switched-off object and
 * then switches it on, which is when the pools fill. Tests that spawn pieces or cats build the
 * game manager first, because limits, palette and game mode come from there. Near the end, one
 * pool is driven through random steps and compared with a plain walk over its list, and a
 * recorder's log shows what listeners hear and in which order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "game/control/PoolManager.h"
#include "game/match/MatchFixture.h"

using game::GameManager;
using game::GameModel;
using game::ObjectPool;
using game::PoolManager;
using engine::SceneObject;

namespace {

// Counts the enables of a pooled copy.
class EnableCounter : public engine::Component {
public:
    // Both counters start at zero on a copy that is made inactive, so whatever they show later was
    // caused by the pool or the test.
    int enables = 0;
    int creates = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
};

// Makes a pool template whose copies carry the tag as both name and tag and start switched off.
// The lambda captures the pointer and not the text, so the string must outlive the template; the
// literals passed here do.
ObjectPool::Template Tagged(const char* tag) {
    return [tag](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject(tag, parent, false);
        o.SetTag(tag);
        o.AddComponent<EnableCounter>();
        return o;
    };
}

}  // namespace

// Adds a two-pool manager and a colour hook to the match fixture. A manager added by a test lives
// in that test's scene.
class PoolManagerTest : public MatchFixture {
protected:
    // The two numbers are the copy counts of the pools: AddPools(3, 2) puts three copies under
    // "[Cat]" and two under "[Piece]".
    PoolManager& AddPools(int cats, int pieces) {
        // The object starts inactive so that the pools and the colour hook are in place before the
        // manager comes alive. On an active object it would start with no pools to fill.
        SceneObject& object = Scene().CreateObject("PoolManager", nullptr, false);
        auto& pools = object.AddComponent<PoolManager>();
        pools.pools.emplace_back("Cat", Tagged("Cat"), cats);
        pools.pools.emplace_back("Piece", Tagged("Piece"), pieces);
        // Keeps the colour instead of painting the piece. Just the latest one is held, so a test
        // has to look at it before the next spawn.
        pools.setPieceColor = [this](SceneObject&, engine::Color c) { lastColor_ = c; };
        object.SetActive(true);
        return pools;
    }
    // Returns the game manager so that a test can read its tuning or change its mode; the save
    // manager is added ahead of it.
    GameManager& Controller() {
        AddSaveManager();
        return AddGameManager();
    }
    engine::Color lastColor_{0, 0, 0, 0};
};

TEST_F(PoolManagerTest, FillingMakesTheContainersAndEnablesEachCopyOnce) {
    PoolManager& pools = AddPools(3, 2);
    EXPECT_EQ(PoolManager::Instance, &pools);
    // A container is named after its pool, in square brackets.
    SceneObject* container = Scene().FindAny("[Cat]");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(Scene().FindAny("[Piece]"), nullptr);
    EXPECT_EQ(container->ChildCount(), 3u);
    const ObjectPool* cat = pools.GetObjectPool("Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->MaximumInstances(), 3);
    EXPECT_EQ(cat->objectList.size(), 3u);
    // Each copy is off again after filling, yet was created once and enabled once. Filling
    // therefore switches a copy on and off, so the first OnEnable of a pooled component runs
    // before any spawn does.
    for (SceneObject* copy : cat->objectList) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), container);
        EXPECT_EQ(copy->GetComponent<EnableCounter>()->creates, 1);
        EXPECT_EQ(copy->GetComponent<EnableCounter>()->enables, 1);
    }
}

TEST_F(PoolManagerTest, ASecondPoolManagerDestroysItsObject) {
    PoolManager& first = AddPools(1, 1);
    AddPools(1, 1);
    EXPECT_EQ(PoolManager::Instance, &first);
    // Counts the "[Cat]" containers directly under the root. A second one would mean that the
    // later manager had filled its pools although the first was already the instance.
    int containers = 0;
    for (size_t i = 0; i < Scene().Root().ChildCount(); ++i) containers += Scene().Root().Child(i).Name() == "[Cat]";
    EXPECT_EQ(containers, 1);
}

TEST_F(PoolManagerTest, PoolNamesAreExactAndCaseSensitive) {
    PoolManager& pools = AddPools(1, 1);
    EXPECT_NE(pools.GetObjectPool("Piece"), nullptr);
    EXPECT_EQ(pools.GetObjectPool("piece"), nullptr);
    // The trailing space must make the lookup fail: names are compared whole, without trimming.
    EXPECT_EQ(pools.GetObjectPool("Piece "), nullptr);
    // An unknown pool name gives null, so callers have to check what Spawn returns.
    EXPECT_EQ(pools.Spawn("Nothing"), nullptr);
}

TEST_F(PoolManagerTest, AnExhaustedPiecePoolSpawnsNothingAndLeavesTheActiveListAlone) {
    Controller();
    PoolManager& pools = AddPools(1, 3);
    // Three spawns use up the three copies, since nothing is despawned in between.
    for (int i = 0; i < 3; ++i) ASSERT_NE(pools.Spawn("Piece"), nullptr);
    EXPECT_EQ(pools.SpawnedCount(), 3u);
    // Both forms of Spawn must fail with null. The active list stays at 3 and the pool still owns
    // 3 copies, which shows that an empty pool neither grows nor records a piece it could not
    // deliver.
    EXPECT_EQ(pools.Spawn("Piece"), nullptr);
    EXPECT_EQ(pools.Spawn("Piece", engine::Vec3{1, 2, 0}, 0), nullptr);
    EXPECT_EQ(pools.SpawnedCount(), 3u);
    EXPECT_EQ(pools.GetObjectPool("Piece")->objectList.size(), 3u);
}

TEST_F(PoolManagerTest, SpawnedPiecesLieInsideTheInsetAndTakeAPaletteColour) {
    GameManager& gm = Controller();
    // Fifty copies for fifty spawns: no piece goes back during the loop, so a smaller pool would
    // run dry and return null.
    PoolManager& pools = AddPools(1, 50);
    for (int i = 0; i < 50; ++i) {
        SceneObject* piece = pools.Spawn("Piece");
        ASSERT_NE(piece, nullptr);
        engine::Vec3 p = piece->Position();
        // The random position keeps 7 units away from each edge of the field, with the limits
        // themselves allowed.
        EXPECT_GE(p.x, gm.tuning.min_x_position + 7);
        EXPECT_LE(p.x, gm.tuning.max_x_position - 7);
        EXPECT_GE(p.y, gm.tuning.min_y_position + 7);
        EXPECT_LE(p.y, gm.tuning.max_y_position - 7);
        // The hook stored this colour during the Spawn call above, so it belongs to the current
        // piece.
        EXPECT_NE(std::find(gm.tuning.colorList.begin(), gm.tuning.colorList.end(), lastColor_), gm.tuning.colorList.end());
    }
}

TEST_F(PoolManagerTest, APieceSpawnedAtAPositionEndsThere) {
    Controller();
    PoolManager& pools = AddPools(1, 2);
    // The last argument is the rotation, read back below as 30. With a position given, the piece
    // must end exactly there and not at a random place.
    SceneObject* piece = pools.Spawn("Piece", engine::Vec3{3, -4, 0}, 30);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Position(), (engine::Vec3{3, -4, 0}));
    EXPECT_FLOAT_EQ(piece->Rotation(), 30);
}

TEST_F(PoolManagerTest, ASpawnBetweenTwoCornersLiesInTheirBox) {
    Controller();
    PoolManager& pools = AddPools(20, 1);
    for (int i = 0; i < 20; ++i) {
        // The two vectors are opposite corners: x may fall from -2 to 2 and y from 5 to 6, borders
        // included. Twenty cats cover the twenty rounds because none is returned.
        SceneObject* bot = pools.Spawn("Cat", engine::Vec3{-2, 5, 0}, engine::Vec3{2, 6, 0}, 0);
        ASSERT_NE(bot, nullptr);
        engine::Vec3 p = bot->Position();
        EXPECT_TRUE(p.x >= -2 && p.x <= 2 && p.y >= 5 && p.y <= 6) << p.x << "," << p.y;
    }
}

TEST_F(PoolManagerTest, DespawningAPieceTwiceRemovesItFromTheActiveListOnce) {
    Controller();
    PoolManager& pools = AddPools(1, 3);
    SceneObject* a = pools.Spawn("Piece");
    SceneObject* b = pools.Spawn("Piece");
    // Takes a off the active list and leaves b as its one entry.
    pools.Despawn(*a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pools.Spawned(), std::vector<SceneObject*>{b});
    // The second call finds a no longer listed. It must not take b off in its place, so the list
    // is still {b}.
    pools.Despawn(*a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pools.Spawned(), std::vector<SceneObject*>{b});
    // a was handed out before b and so stands earlier in the pool's list. Being free again, it is
    // the next copy, and the double despawn has not upset that.
    EXPECT_EQ(pools.GetObjectPool("Piece")->GetNextObject(), a);
}

TEST_F(PoolManagerTest, ADespawnedBotComesBackAtOnceExceptInSurvive) {
    GameManager& gm = Controller();
    PoolManager& pools = AddPools(2, 1);
    // Pairs a game mode with whether a despawned cat is switched on again within the same Despawn
    // call.
    const std::pair<GameModel, bool> cases[] = {{GameModel::TIME, true},
                                                {GameModel::ENDLESS, true},
                                                {GameModel::LEVEL, true},
                                                {GameModel::SURVIVE, false}};
    for (auto [mode, back] : cases) {
        gm.gameModel = mode;
        SceneObject* bot = pools.Spawn("Cat");
        ASSERT_NE(bot, nullptr);
        // Read after the spawn, because filling and spawning have already raised the counter. The
        // difference below is then due to Despawn alone.
        int enables = bot->GetComponent<EnableCounter>()->enables;
        pools.Despawn(*bot);
        EXPECT_EQ(bot->ActiveSelf(), back) << static_cast<int>(mode);
        EXPECT_EQ(bot->GetComponent<EnableCounter>()->enables, enables + (back ? 1 : 0)) << static_cast<int>(mode);
        // Frees the copy for the next round. The pool has two cats, and three modes leave theirs
        // switched on, so without this line the third round would find no free cat.
        bot->SetActive(false);
    }
}

TEST_F(PoolManagerTest, OtherTagsAreNotDespawned) {
    PoolManager& pools = AddPools(1, 1);
    // The object is active and gets no tag, so Despawn has no reason to treat it as a piece or a
    // cat and must leave it on.
    SceneObject& other = Scene().CreateObject("Wall");
    pools.Despawn(other);
    EXPECT_TRUE(other.ActiveSelf());
}

TEST_F(PoolManagerTest, ReturningAStrangerAddsItUnderTheContainerAndDespawnsIt) {
    Controller();
    PoolManager& pools = AddPools(1, 2);
    SceneObject& stray = Scene().CreateObject("Stray");
    // Despawn goes by the tag, so the stray needs the piece tag to be switched off like a pooled
    // copy.
    stray.SetTag("Piece");
    // The pool does not know the stray yet, so it takes it in: 2 copies become 3, and the stray
    // moves under the pool's container.
    pools.returnObjectToPool("Piece", stray);
    const ObjectPool* pool = pools.GetObjectPool("Piece");
    EXPECT_EQ(pool->objectList.size(), 3u);
    EXPECT_EQ(stray.Parent(), Scene().FindAny("[Piece]"));
    EXPECT_FALSE(stray.ActiveSelf());
    // By now the stray is listed, so returning it again must not add a second entry.
    pools.returnObjectToPool("Piece", stray);
    EXPECT_EQ(pool->objectList.size(), 3u);
}

TEST_F(PoolManagerTest, RemovingFromAPoolDropsOnlyListedCopies) {
    PoolManager& pools = AddPools(2, 1);
    ObjectPool* pool = pools.GetObjectPool("Cat");
    SceneObject* first = pool->objectList.front();
    SceneObject& outsider = Scene().CreateObject("Outsider");
    // The outsider was never in the list, so the call changes nothing and the size stays 2.
    pool->removeFromPool(outsider);
    EXPECT_EQ(pool->objectList.size(), 2u);
    pool->removeFromPool(*first);
    EXPECT_EQ(pool->objectList.size(), 1u);
    // The remaining copy moves up to the front; the removed one must not linger there.
    EXPECT_NE(pool->objectList.front(), first);
}

namespace {

// The first free copy a walk over the list finds.
SceneObject* FirstFreeInList(const ObjectPool& pool) {
    // The slow reference answer for the random test. Free means not active in the hierarchy, so a
    // copy whose own flag is on still counts as free while its container is switched off.
    for (SceneObject* copy : pool.objectList)
        if (!copy->ActiveInHierarchy()) return copy;
    return nullptr;
}

// Asks its pool for the next copy while its own copy is being taken.
class AskWhileTaken : public engine::Component {
public:
    // Stays null while the pool fills, because the test sets it afterwards. The enable that
    // happens during filling therefore asks nothing.
    ObjectPool* pool = nullptr;
    SceneObject* answer = nullptr;
    // Tells "asked and got null" apart from "never asked", which the answer alone cannot show.
    bool asked = false;
    // Runs inside SetActive(true), when the copy is just being taken. The pool must already pass
    // over this copy and name the one after it.
    void OnEnable() override {
        if (!pool) return;
        answer = pool->GetNextObject();
        asked = true;
    }
};

}  // namespace

// Compares the pool's quick answer with a full walk over 3000 random steps. Copies are taken and
// freed through SetActive, through the container and by editing the list, so the pool cannot rely
// on being told of a change through its own methods.
TEST_F(PoolManagerTest, TheNextCopyIsTheFirstFreeInListOrderWhateverFreesOrTakesCopies) {
    SceneObject& object = Scene().CreateObject("PoolManager", nullptr, false);
    auto& pools = object.AddComponent<PoolManager>();
    pools.pools.emplace_back("Piece", [](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject("Piece", parent, false);
        o.AddComponent<AskWhileTaken>();
        return o;
    }, 150);
    object.SetActive(true);
    ObjectPool& pool = *pools.GetObjectPool("Piece");
    for (SceneObject* copy : pool.objectList) copy->GetComponent<AskWhileTaken>()->pool = &pool;
    SceneObject& container = *Scene().FindAny("[Piece]");
    // The stray has no AskWhileTaken component, which is why the asker is tested for null further
    // down.
    SceneObject& stray = Scene().CreateObject("Stray", nullptr, false);
    // A fixed seed gives the same steps in each run, so the step number in a failure can be
    // reproduced.
    engine::Random::Seed(3);
    for (int step = 0; step < 3000; ++step) {
        // Of 100 values, 45 take the next copy, 40 switch one off, 10 switch one on, 2 flip the
        // container, and 1 each removes a copy, returns the stray or pops the list. About 60 of
        // the 3000 steps shrink the list, so 150 copies leave enough to pick from.
        const int kind = engine::Random::Range(0, 100);
        const auto& copies = pool.objectList;
        SceneObject& some = *copies[engine::Random::Range(0, static_cast<int>(copies.size()))];
        if (kind < 45) {
            if (SceneObject* next = pool.GetNextObject()) {
                AskWhileTaken* asker = next->GetComponent<AskWhileTaken>();
                // Cleared first, because with the container off no OnEnable runs and an old answer
                // would otherwise be compared.
                if (asker) asker->asked = false;
                next->SetActive(true);
                if (asker && asker->asked) {
                    EXPECT_EQ(asker->answer, FirstFreeInList(pool)) << "step " << step;
                }
            }
        } else if (kind < 85) {
            some.SetActive(false);
        } else if (kind < 95) {
            some.SetActive(true);
        } else if (kind < 97) {
            // Changes whether the copies are active in the hierarchy without touching their own
            // flags.
            container.SetActive(!container.ActiveSelf());
        } else if (kind < 98) {
            pool.removeFromPool(some);
        } else if (kind < 99) {
            pool.returnToPool(stray);
        } else if (!pool.objectList.empty()) {
            pool.objectList.pop_back();  // the list changed behind the pool's back
        }
        // Checked after each step with an ASSERT, so the run stops at the first step where the two
        // answers part.
        ASSERT_EQ(pool.GetNextObject(), FirstFreeInList(pool)) << "step " << step;
    }
}

namespace {
// Writes down what it hears, with its own name, into a log shared by several listeners.
class Recorder : public game::SpawnedPiecesListener {
public:
    // Holds the log by reference, so the vector must outlive the recorder. Sharing one log makes
    // the order between two listeners visible.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void PieceSpawned(SceneObject& piece) override { log_.push_back(name_ + " spawned " + piece.Name()); }
    void PieceDespawned(SceneObject& piece) override { log_.push_back(name_ + " despawned " + piece.Name()); }
    void PieceMoves(SceneObject& piece) override { log_.push_back(name_ + " moves " + piece.Name()); }
    void PoolManagerGone(PoolManager&) override { log_.push_back(name_ + " gone"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};
}  // namespace

TEST_F(PoolManagerTest, ListenersHearTheSpawnedListChangeInTheOrderTheyStartedListening) {
    Controller();
    PoolManager& pools = AddPools(2, 4);
    std::vector<std::string> log;
    Recorder first("first", log), second("second", log);
    pools.Listen(first);
    pools.Listen(second);
    pools.Listen(first);  // listening again changes nothing
    SceneObject* a = pools.Spawn("Piece");
    SceneObject* b = pools.Spawn("Piece");
    // Renamed after spawning, so the spawn lines still say "Piece" while later lines tell the two
    // apart.
    a->SetName("a");
    b->SetName("b");
    pools.Despawn(*a);
    pools.Despawn(*a);  // no longer on the list: nobody is told
    pools.PieceMoves(*b);
    // Cats are not on the spawned list, so this spawn and despawn add no line to the log.
    pools.Despawn(*pools.Spawn("Cat"));
    pools.StopListening(first);
    pools.Despawn(*b);
    // Nine lines: two spawns heard by both listeners, one despawn and one move heard by both, and
    // the last despawn heard by the second alone.
    const std::vector<std::string> heard{"first spawned Piece", "second spawned Piece", "first spawned Piece",
                                         "second spawned Piece", "first despawned a", "second despawned a",
                                         "first moves b", "second moves b", "second despawned b"};
    EXPECT_EQ(log, heard);
    EXPECT_EQ(pools.SpawnedCount(), 0u);
    EXPECT_EQ(pools.FirstSpawned(), nullptr);
    // The recorder is a local that dies before the fixture's scene does, so it has to leave the
    // manager first.
    pools.StopListening(second);
}

TEST_F(PoolManagerTest, APoolManagerGoingAwayTellsItsListenersOnce) {
    Controller();
    PoolManager& pools = AddPools(1, 2);
    std::vector<std::string> log;
    Recorder listener("l", log), other("o", log);
    pools.Listen(listener);
    pools.Listen(other);
    Scene().Destroy(pools.Object());
    Scene().Tick(1.0f / 60);
    // Length of the log after the tick that follows Destroy. The next tick must add nothing to it.
    const size_t heard = log.size();
    Scene().Tick(1.0f / 60);
    EXPECT_EQ(log.size(), heard);
    // Guards the end() - 2 below, which needs at least two entries.
    ASSERT_GE(heard, 2u);
    // The farewells come last and in the order of listening; other lines may stand before them.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"l gone", "o gone"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "l gone"), 1);
}
