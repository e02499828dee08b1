// Headless frames of a running match: bots fighting in the arena with its pieces, the player's fighter
// included, all real fighter, brain, piece, pool, skill and physics code (no window, no UI). The bots
// wear the game's skins, so they fire their ultimates as in a real match (counted as "ultimates").
//   full match: 25 bots + the player, 200 pieces, the tuned arena   target < 150 us per frame
//   bigger arenas (scene data only): 250, 1000, 2000 and 4000 bots, ten pieces per bot, the arena grown
//   with the square root of the bot count              1000 bots: target < 5 ms, 4000 bots: < 16.7 ms
//   tearing a 1000-bot match down                      target < 5 % of the 180 s match's frames
// Each run first plays 10 s of game time so that fights, bursts and respawns are under way, then tops
// the pieces up to the asked count; the time reported per iteration is the time of one frame.
// The built match's memory goes onto huge pages as in the game (anon_move_ms: how long that took);
// anon_mb and anon_huge_mb: resident anonymous memory after the frames, and how much of it on huge pages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/HugePages.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/ai/AIManager.h"
#include "game/control/PlayerController.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/FighterPrefab.h"
#include "game/fighter/PiecePrefab.h"
#include "game/match/Arena.h"
#include "game/match/GameManager.h"
#include "game/match/MatchStats.h"
#include "game/tuning/MatchTuning.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

using namespace game;
using engine::SceneObject;

namespace {

// Keeps the player's fighter in the arena: shown at the start and again right after each knock-out
// (a benchmark scene has no screens to revive through).
class BenchPlayer : public engine::Component {
public:
    void OnUpdate() override {
        GameManager* gm = GameManager::Instance;
        if (!gm || !gm->playerObject) return;
        if (gm->player && gm->player->vitals.isDead) gm->playerObject->SetActive(false);
        if (!gm->playerObject->ActiveSelf()) gm->playerObject->SetActive(true);
    }
};
constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 600;

struct Match {
    std::unique_ptr<engine::Scene> scene;
    GameManager* gm = nullptr;
    double hugePagesMs = 0;  // how long moving the built match onto huge pages took
};

// The match scene without screens: camera rig, controller with the game's tuning, player, pools, arena.
Match BuildMatch(int bots, int pieces, int warmUpFrames = kWarmUpFrames) {
    engine::Random::Seed(12345);
    Match m;
    m.scene = std::make_unique<engine::Scene>();
    engine::Scene& scene = *m.scene;
    scene.AddSystem<engine::PhysicsWorld>();
    // Systems made on first use would be added while the frame runs the systems: make them now.
    engine::TweenSystem::Get(scene);
    engine::SkeletonSystem::Get(scene);
    engine::Time::SetFixedStep(kDt);

    MatchTuning tuning = MatchTuning::Load();
    // Bigger arenas keep the bot density of the tuned one.
    float grow = std::sqrt(static_cast<float>(bots) / GameManager::NUMBER_OF_CATS);
    tuning.min_x_position *= grow;
    tuning.max_x_position *= grow;
    tuning.min_y_position *= grow;
    tuning.max_y_position *= grow;

    SceneObject& aiObject = scene.CreateObject("AIManager", nullptr, false);
    aiObject.AddComponent<AIManager>();
    aiObject.SetActive(true);

    SceneObject& rig = scene.CreateObject("CameraRig", nullptr, false);
    rig.AddComponent<engine::FollowCamera2D>().damping = 0;
    SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig, false);
    cameraObject.SetTag("MainCamera");
    cameraObject.SetLocalPosition(tuning.cameraFirstPosition);
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 11;
    cameraObject.SetActive(true);

    SceneObject& hitEffects = scene.CreateObject("HitEffectContainer");
    SceneObject& controllerObject = scene.CreateObject("GameManager", nullptr, false);
    auto& gm = controllerObject.AddComponent<GameManager>();
    gm.tuning = tuning;
    gm.gameCamera = &cameraObject;
    gm.hitEffectContainer = &hitEffects;
    for (int i = 0; i < bots + 10; ++i) gm.pNames.push_back("Bot" + std::to_string(i));
    SceneObject& skins = scene.CreateObject("Skins", nullptr, false);
    for (const SkinCatalog::Skin& skin : SkinCatalog::Load().skins)
        skin.ApplyTo(scene.CreateObject(skin.skinName, &skins, false).AddComponent<SkinController>());
    gm.skinsParent = &skins;

    auto fighter = std::make_shared<FighterPrefab>();
    fighter->context = &gm.FighterContextOfMatch();
    SceneObject& playerObject = fighter->BuildPlayer(scene, nullptr);
    gm.playerObject = &playerObject;
    gm.FighterContextOfMatch();  // now with the player's object
    gm.player = playerObject.GetComponent<Cat>();
    gm.playerController = playerObject.GetComponent<PlayerController>();
    gm.playerController->gameCamera = &cameraObject;
    controllerObject.SetActive(true);
    rig.SetActive(true);

    SceneObject& poolObject = scene.CreateObject("PoolManager", nullptr, false);
    auto& pools = poolObject.AddComponent<PoolManager>();
    pools.pools.emplace_back(PoolManager::kCatPool, FighterPrefab::PoolTemplate(fighter), bots + 1);
    auto piece = std::make_shared<PiecePrefab>();
    piece->tuning = &gm.tuning;
    pools.pools.emplace_back(PoolManager::kPiecePool, PiecePrefab::PoolTemplate(piece),
                             pieces + 2 * (bots + 1));
    poolObject.SetActive(true);
    Arena::Build(scene, tuning);

    SceneObject& starter = scene.CreateObject("BenchPlayer", nullptr, false);
    starter.AddComponent<BenchPlayer>();
    starter.SetActive(true);

    scene.Tick(kDt);  // the controller spawns its 25 bots and 200 pieces
    PoolManager* pool = PoolManager::Instance;
    for (int i = GameManager::NUMBER_OF_CATS; i < bots; ++i) {
        SceneObject* bot = pool->Spawn(PoolManager::kCatPool);
        if (Cat* cat = bot ? bot->GetComponent<Cat>() : nullptr) {
            cat->catId = i + 1;
            cat->SetName("Bot" + std::to_string(i));
            gm.cats.push_back(cat);
        }
    }
    for (int i = 0; i < warmUpFrames; ++i) scene.Tick(kDt);
    // Off-screen pieces are recycled after 10 s and the timer tops up only 20 a second: fill up to the
    // asked count now, and measure less than 10 s of game time.
    int missing = pieces - static_cast<int>(pool->SpawnedCount());
    if (missing > 0) gm.SpawnPieces(missing);
    const auto moveStart = std::chrono::steady_clock::now();
    engine::HugePages::MoveWorkingSet();
    m.hugePagesMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - moveStart).count();
    m.gm = &gm;
    return m;
}

void RunMatch(benchmark::State& state, int bots, int pieces) {
    Match m = BuildMatch(bots, pieces);
    MatchStats stats;
    stats.Listen(m.scene->Events());
    for (auto _ : state) m.scene->Tick(kDt);
    int fired = 0;
    for (int n : stats.ultimates) fired += n;
    state.counters["ultimates"] = fired;
    state.counters["fighters"] = static_cast<double>(m.gm->cats.size());
    state.counters["pieces"] = static_cast<double>(PoolManager::Instance ? PoolManager::Instance->SpawnedCount() : 0);
    const engine::HugePages::Usage memory = engine::HugePages::Now();
    state.counters["anon_mb"] = static_cast<double>(memory.residentBytes >> 20);
    state.counters["anon_huge_mb"] = static_cast<double>(memory.hugeBytes >> 20);
    state.counters["anon_move_ms"] = m.hugePagesMs;
}

void BM_FullMatch(benchmark::State& state) { RunMatch(state, GameManager::NUMBER_OF_CATS, 200); }
void BM_Arena250(benchmark::State& state) { RunMatch(state, 250, 2500); }
void BM_Arena1000(benchmark::State& state) { RunMatch(state, 1000, 10000); }
void BM_Arena2000(benchmark::State& state) { RunMatch(state, 2000, 20000); }
void BM_Arena4000(benchmark::State& state) { RunMatch(state, 4000, 40000); }

// The scene's destruction after two seconds of play: every object, component, body and sequence freed.
void BM_Teardown1000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Match m = BuildMatch(1000, 10000, 120);
        state.ResumeTiming();
        m.scene.reset();
    }
}

}  // namespace

// Fixed frame counts keep each measurement under 10 s of game time (see above).
BENCHMARK(BM_FullMatch)->Unit(benchmark::kMicrosecond)->Iterations(540)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Arena250)->Unit(benchmark::kMicrosecond)->Iterations(540)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Arena1000)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(2)->ReportAggregatesOnly(true);
BENCHMARK(BM_Arena2000)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(1);
BENCHMARK(BM_Arena4000)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(1);
BENCHMARK(BM_Teardown1000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);
