/*
 * Builds a complete match into a scene. The short Build checks the skeleton files, loads tuning
 * and skins and passes them with the default prefabs to the long one, which opens storage, adds
 * the engine systems and then creates the managers, screens, player, pools, arena and services.
 * Most objects are created inactive, wired and only then activated, so their components start with
 * their fields set. The GameManager is the hub: screens and flows are built around it, and the
 * pool templates refer to data obtained from it.
 */
#include "game/MatchScene.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/FollowCamera2D.h"
#include "engine/core/HugePages.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameServices.h"
#include "game/crosspromo/CrossPromotionPrefab.h"
#include "game/ai/AIManager.h"
#include "game/control/PlayerController.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/fighter/Piece.h"
#include "game/match/GameManager.h"
#include "game/match/MatchHud.h"
#include "game/match/MatchReferee.h"
#include "game/tuning/MatchTuning.h"
#include "game/match/flows/MatchFlows.h"
#include "game/match/flows/MenuFlows.h"
#include "game/match/screens/MatchScreens.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/StorageNotice.h"
#include "game/skins/SkinCatalog.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace game {

using engine::SceneObject;

namespace {
// Pool templates whose copies are handed the match's context (fighters) or tuning (pieces) when built.
ObjectPool::Template WithContext(ObjectPool::Template build, const FighterContext& context) {
    // An empty template is passed through unchanged; a wrapper round it would look usable and fail
    // when called.
    if (!build) return build;
    // The context is captured by reference, so it must outlive every pool that uses this template.
    // The builder itself is copied.
    return [build, &context](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& copy = build(scene, parent);
        if (Cat* cat = copy.GetComponent<Cat>()) cat->SetContext(context);
        return copy;
    };
}
ObjectPool::Template WithTuning(ObjectPool::Template build, const MatchTuning& tuning) {
    if (!build) return build;
    return [build, &tuning](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& copy = build(scene, parent);
        if (Piece* piece = copy.GetComponent<Piece>()) piece->SetTuning(tuning);
        return copy;
    };
}
}  // namespace

void MatchScene::CheckSkeletons() {
    const auto folder = engine::Resources::AssetsDir() / "skeletons";
    // The cat skeleton is listed first whether or not it is on disk, so its absence is an error.
    // The other files are checked only if the folder holds them.
    std::vector<std::filesystem::path> files{folder / "cat.json"};
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty loop instead of an
    // exception; loading cat.json below then reports the problem.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.path() != files.front()) files.push_back(entry.path());
    for (const auto& file : files) {
        const auto text = engine::Resources::LoadText("skeletons/" + file.filename().string());
        // Stands as the reason when no text could be loaded, since Parse, which would replace it,
        // is not reached then.
        std::string error = "the file cannot be read";
        if (text && engine::SkeletonData::Parse(*text, file.stem().string(), &error)) continue;
        throw std::runtime_error("scene data " + file.string() + " cannot be used: " + error);
    }
}

void MatchScene::Build(engine::Scene& scene, MatchSize size) {
    CheckSkeletons();
    MatchTuning tuning = Grown(MatchTuning::Load(), size.bots);
    SkinCatalog skins = SkinCatalog::Load();
    Build(scene, MatchPrefabs::Default(), tuning, skins, size);
}

MatchTuning MatchScene::Grown(const MatchTuning& tuning, int bots) {
    MatchTuning grown = tuning;
    // At or below the standard number of cats the arena keeps its tuned size; it is never shrunk.
    if (bots <= GameManager::NUMBER_OF_CATS) return grown;
    // The square root makes the area, not the side, grow with the number of bots: four times the
    // standard number gives a factor of 2, so both sides double and each cat has as much room as
    // before. The limits are scaled about the origin.
    float factor = std::sqrt(static_cast<float>(bots) / GameManager::NUMBER_OF_CATS);
    grown.min_x_position *= factor;
    grown.max_x_position *= factor;
    grown.min_y_position *= factor;
    grown.max_y_position *= factor;
    return grown;
}

void MatchScene::OpenStoredSettings() {
    // Settings that are already open are kept, so a later build in the same process neither locks
    // nor opens the folder again.
    if (engine::StoredSettings::HasInstance()) return;
    engine::Application* app = engine::Application::Current();
    const auto dataDir = app ? app->DataDir() : engine::DataDir::Ensure();
    // A second copy on the same folder stops here: two copies would each overwrite the other's progress.
    engine::DataDirLock::HoldForProcess(dataDir);
    Helper::LoadPassphrase(dataDir);
    engine::StoredSettings::Open(dataDir);
}

void MatchScene::AddSystems(engine::Scene& scene) {
    // Systems the caller has already put into the scene are kept, so a scene can be prepared with
    // its own physics or input before the build.
    if (!scene.GetSystem<engine::PhysicsWorld>()) scene.AddSystem<engine::PhysicsWorld>();
    if (!scene.GetSystem<engine::InputSystem>()) {
        engine::Application* app = engine::Application::Current();
        // The SDL input source is used only with an application that is not headless; otherwise
        // the plain input system takes its place. Sound below is decided by the same test.
        if (app && !app->Headless())
            scene.AddSystem<engine::SdlInputSource>(scene);
        else
            scene.AddSystem<engine::InputSystem>();
    }
    if (!scene.GetSystem<engine::ui::EventSystem>()) scene.AddSystem<engine::ui::EventSystem>(scene);
    if (!scene.GetSystem<engine::ui::KeyNavigation>()) scene.AddSystem<engine::ui::KeyNavigation>(scene);
    engine::ui::UiRenderer::Install(scene);
    if (!scene.GetSystem<engine::AudioSystem>()) {
        engine::Application* app = engine::Application::Current();
        scene.AddSystem<engine::AudioSystem>(app && !app->Headless());
    }
}

void MatchScene::Build(engine::Scene& scene, const MatchPrefabs& prefabs, const MatchTuning& tuning,
                       const SkinCatalog& skins, MatchSize size) {
    OpenStoredSettings();
    AddSystems(scene);
    engine::Time::SetFixedStep(1.0f / 60);  // one physics step per frame at the game's 60 frames per second

    SceneObject& saveObject = scene.CreateObject("SaveManager", nullptr, false);
    saveObject.AddComponent<SaveManager>();
    saveObject.SetActive(true);

    SceneObject& aiObject = scene.CreateObject("AIManager", nullptr, false);
    aiObject.AddComponent<AIManager>();
    aiObject.SetActive(true);

    SceneObject& rig = scene.CreateObject("CameraRig", nullptr, false);
    auto& follow = rig.AddComponent<engine::FollowCamera2D>();
    follow.damping = 0;
    SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig, false);
    cameraObject.SetTag("MainCamera");
    cameraObject.SetLocalPosition(tuning.cameraFirstPosition);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 9;
    camera.backgroundColor = engine::Color::FromHex("#274060");
    // Sets only the camera's own flag: its parent rig is still inactive, so the camera comes alive
    // when the rig is activated further down.
    cameraObject.SetActive(true);

    SceneObject& hitEffects = scene.CreateObject("HitEffectContainer");

    SceneObject& controllerObject = scene.CreateObject("GameManager", nullptr, false);
    auto& gm = controllerObject.AddComponent<GameManager>();
    // The manager holds its own copy of the tuning. The piece pool refers to that copy, because
    // the parameter may be a local of the short Build and gone once it returns.
    gm.tuning = tuning;
    gm.numberOfCats = size.bots;
    gm.numberOfSpawningPieces = size.pieces;
    gm.gameCamera = &cameraObject;
    gm.hitEffectContainer = &hitEffects;
    // The referee hears the fighters from their first frame on.
    SceneObject& refereeObject = scene.CreateObject("MatchReferee", nullptr, false);
    refereeObject.AddComponent<MatchReferee>();
    refereeObject.SetActive(true);
    auto& canvas = engine::ui::Canvas::Create(scene, "Canvas");
    MatchScreens::Build(canvas, gm, skins);
    MenuFlows::BuildScreens(canvas, gm, skins);

    if (prefabs.player) {
        SceneObject& playerObject = prefabs.player(scene, nullptr);
        gm.playerObject = &playerObject;
        gm.player = playerObject.GetComponent<Cat>();
        gm.playerController = playerObject.GetComponent<PlayerController>();
        if (gm.playerController) {
            gm.playerController->gameCamera = &cameraObject;
            MatchHud::Build(gm, *gm.playerController);
        }
    }
    const FighterContext& fighters = gm.FighterContextOfMatch();
    // The player's builder is not wrapped by WithContext as the bot template is, so its context is
    // set here, before the manager is activated.
    if (gm.player) gm.player->SetContext(fighters);
    // Activated only now, with the sizes, camera, screens and player in place; the flows, popups
    // and toast that follow are built on the active manager.
    controllerObject.SetActive(true);
    MatchFlows::Build(scene, canvas.Object());
    MenuFlows::BuildPopups(canvas, gm);
    MatchScreens::BuildToast(canvas, gm);
    rig.SetActive(true);

    SceneObject& noticeObject = scene.CreateObject("StorageNotice", nullptr, false);
    noticeObject.AddComponent<StorageNotice>().show = [](const std::string& text) {
        // The notice may arrive when no manager exists, and the text is then dropped.
        if (GameManager::Instance) GameManager::Instance->ShowToast(text);
    };
    noticeObject.SetActive(true);

    SceneObject& poolObject = scene.CreateObject("PoolManager", nullptr, false);
    auto& pools = poolObject.AddComponent<PoolManager>();
    pools.pools.emplace_back(PoolManager::kCatPool, WithContext(prefabs.bot, fighters), CatPoolSize(size.bots));
    pools.pools.emplace_back(PoolManager::kPiecePool, WithTuning(prefabs.piece, gm.tuning), PiecePoolSize(size.bots, size.pieces));
    // The pool list and the tint function have to be in place before the pool object is activated.
    pools.setPieceColor = prefabs.tintPiece;
    poolObject.SetActive(true);

    if (prefabs.arena) prefabs.arena(scene, tuning);
    // Comes after the manager because the services read the back key's cooldown from
    // GameManager::Instance and leave it alone when there is none.
    GameServices::Build(scene);
    CrossPromotionPrefab::Build(scene, {gm.mainScene, gm.deadScene});
    // The pools hold every fighter and piece of the match now: the frame's working set is built.
    engine::HugePages::MoveWorkingSet();
}

}  // namespace game
