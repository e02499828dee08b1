// Pieces lying still away from the camera leave the frame, in the real match scene: they live the same
// lives (ages, recycling, pulses, who eats them, where the next ones fall) as pieces that never rest.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Piece.h"
#include "game/fighter/RestingPieces.h"
#include "game/match/RunningMatchFixture.h"

namespace {

struct PieceState {
    bool active;
    engine::Vec3 position;
    float age;
    engine::Vec2 size;
    bool operator==(const PieceState&) const = default;
};
struct FighterState {
    int score;
    bool dead;
    engine::Vec3 position;
    bool operator==(const FighterState&) const = default;
};
struct Snapshot {
    std::vector<PieceState> pieces;
    std::vector<FighterState> fighters;
    int nextRandom;
    bool operator==(const Snapshot&) const = default;
};

class RestingPiecesTest : public RunningMatchFixture {
protected:
    std::vector<game::Piece*> Pieces() const {
        std::vector<game::Piece*> pieces;
        for (engine::SceneObject* o : game::PoolManager::Instance->GetObjectPool(game::PoolManager::kPiecePool)->objectList)
            pieces.push_back(o->GetComponent<game::Piece>());
        return pieces;
    }
    game::RestingPieces& Keeper() const { return *Pieces().front()->Object().Parent()->GetComponent<game::RestingPieces>(); }

    Snapshot Take() const {
        Snapshot s;
        for (game::Piece* p : Pieces())
            s.pieces.push_back({p->Object().ActiveSelf(), p->Object().Position(), p->Age(), p->sprt->size});
        for (game::Cat* cat : gm->cats)
            s.fighters.push_back({cat->progress.score, cat->vitals.isDead, cat->Position()});
        // Drawing a number moves the generator on, so every later snapshot checks the draws before it too.
        s.nextRandom = engine::Random::Range(0, 1 << 30);
        return s;
    }

    // Plays with the player running a round of directions, so that the camera sweeps over resting
    // pieces; a snapshot every half second. Also counts the most pieces resting at once.
    std::vector<Snapshot> Play(float seconds, size_t* mostAsleep = nullptr, size_t* activeThen = nullptr) {
        const engine::Vec2 round[] = {{1, 0}, {0, 1}, {-1, 0.3f}, {0.2f, -1}};
        std::vector<Snapshot> snapshots;
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            Hold(round[(i / 90) % 4]);
            Frames(1);
            if (i % 30 == 29) snapshots.push_back(Take());
            size_t asleep = 0, active = 0;
            for (game::Piece* p : Pieces()) {
                asleep += p->Asleep();
                active += p->Object().ActiveSelf();
            }
            if (mostAsleep && asleep > *mostAsleep) {
                *mostAsleep = asleep;
                if (activeThen) *activeThen = active;
            }
        }
        return snapshots;
    }
};

TEST_F(RestingPiecesTest, PiecesLiveTheSameLivesWhetherTheyRestOrStayAwake) {
    size_t mostAsleep = 0, activeThen = 0;
    const std::vector<Snapshot> rested = Play(14, &mostAsleep, &activeThen);
    EXPECT_GT(mostAsleep, activeThen / 2) << "most pieces lie still off screen, so most should rest";

    // The same match again with the keeper switched off after the first frames: the pieces it held
    // wake where they left off and never rest again.
    TearDown();
    SetUp();
    Keeper().SetEnabled(false);
    size_t stillAsleep = 0;
    const std::vector<Snapshot> awake = Play(14, &stillAsleep);
    EXPECT_EQ(stillAsleep, 0u);

    ASSERT_EQ(rested.size(), awake.size());
    for (size_t i = 0; i < rested.size(); ++i) {
        ASSERT_EQ(rested[i].pieces.size(), awake[i].pieces.size());
        for (size_t k = 0; k < rested[i].pieces.size(); ++k)
            ASSERT_EQ(rested[i].pieces[k], awake[i].pieces[k]) << "piece " << k << " at " << (i + 1) * 0.5f << " s";
        ASSERT_EQ(rested[i].fighters, awake[i].fighters) << "at " << (i + 1) * 0.5f << " s";
        ASSERT_EQ(rested[i].nextRandom, awake[i].nextRandom) << "at " << (i + 1) * 0.5f << " s";
    }
}

TEST_F(RestingPiecesTest, APieceWakesWhenTheCameraComesNearOrItIsFlung) {
    Play(2);
    game::Piece* resting = nullptr;
    for (game::Piece* p : Pieces())
        if (p->Asleep()) resting = p;
    ASSERT_NE(resting, nullptr);

    // The player stands beside it: the camera follows and sees it.
    gm->playerObject->SetPosition(resting->Object().Position() + engine::Vec3{3, 0, 0});
    Hold({});
    Frames(2);
    EXPECT_TRUE(resting->Object().ActiveSelf());
    EXPECT_FALSE(resting->Asleep());

    // A piece put back into play after resting is flung awake.
    Play(2);
    game::Piece* another = nullptr;
    for (game::Piece* p : Pieces())
        if (p->Asleep()) another = p;
    ASSERT_NE(another, nullptr);
    another->Fling({50, 0});
    EXPECT_FALSE(another->Asleep());
    EXPECT_TRUE(another->IsMoving());
}

TEST(PieceCountDownTest, TheVisibilityCountAfterFramesAwayMatchesCountingEachFrame) {
    for (int start : {-1, 0, 1, 5, 12}) {
        for (int64_t frames : {0, 1, 4, 5, 6, 11, 12, 13, 17, 100, 1000}) {
            int count = start;
            for (int64_t f = 0; f < frames; ++f)
                if (--count <= 0) count = game::Piece::kVisibilityInterval;
            EXPECT_EQ(game::Piece::CountDownAfter(start, frames), count) << start << " after " << frames;
        }
    }
}

}  // namespace
