// One offscreen frame (the engine's rasteriser, 1080 x 1920) of a busy match view: a tiled floor, 26
// fighters (the cat skeleton in different skins with bound fists, a name and a health bar of slots; drawn
// from shapes when the skeleton asset is missing), 200 pieces and 20 HUD texts with outlines.
// Target: under 4 ms per frame. The argument is the number of rasteriser threads
// (0: the default choice for the machine).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/CustomRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

using Shape = SpriteRenderer::Shape;

// Returns the new renderer so that callers can override the outline set here, as the health bar
// does with width 0.
SpriteRenderer& AddShape(Scene& scene, SceneObject& parent, Shape shape, Vec2 pos, Vec2 size, Color color, int order) {
    SceneObject& o = scene.CreateObject("part", &parent);
    o.SetLocalPosition(pos);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.shape = shape;
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    s.outlineColor = Color(0.2f, 0.12f, 0.1f, 1);
    s.outlineWidth = 0.05f;
    return s;
}

// Fur alternates with index % 2 and the band colour with index % 3, so the pair repeats every six
// fighters. Sorting orders run from the tail at 1 up to the fists at 5, and the head at 3 has to
// stay below the eyes and the bandana at 4.
void AddShapeCat(Scene& scene, SceneObject& root, int index) {
    Color fur = Color::FromHex(index % 2 ? "#ffb86b" : "#9ad0f5");
    Color band = Color::FromHex(index % 3 ? "#ff5e7e" : "#7bd88f");
    AddShape(scene, root, Shape::Capsule, {0, -0.55f}, {0.2f, 0.5f}, fur, 1);                     // tail
    AddShape(scene, root, Shape::Triangle, {-0.32f, 0.38f}, {0.3f, 0.3f}, fur, 2);                // ears
    AddShape(scene, root, Shape::Triangle, {0.32f, 0.38f}, {0.3f, 0.3f}, fur, 2);
    AddShape(scene, root, Shape::Circle, {0, 0}, {1, 1}, fur, 3).highlight = true;                // head
    AddShape(scene, root, Shape::Circle, {-0.18f, 0.18f}, {0.16f, 0.2f}, Color::Black(), 4);      // eyes
    AddShape(scene, root, Shape::Circle, {0.18f, 0.18f}, {0.16f, 0.2f}, Color::Black(), 4);
    AddShape(scene, root, Shape::RoundedRect, {0, 0.42f}, {0.5f, 0.14f}, band, 4);               // bandana
    AddShape(scene, root, Shape::Circle, {-0.5f, 0.45f}, {0.35f, 0.35f}, band, 5);               // fists
    AddShape(scene, root, Shape::Circle, {0.5f, 0.45f}, {0.35f, 0.35f}, band, 5);
}

// The fighter's skeleton with its fists bound to objects; false when the asset cannot be loaded.
bool AddSkeletonCat(Scene& scene, SceneObject& root, int index) {
    // The modulus below must match the length of this list. With 26 fighters the first five skins
    // are worn four times and the last two three times.
    static const char* const kSkins[] = {"defaultSkin", "foxer", "ninja", "soldier", "piggy", "witch", "punk"};
    SceneObject& o = scene.CreateObject("Skeleton", &root);
    auto& skeleton = o.AddComponent<SkeletonAnimation>("cat");
    skeleton.initialSkinName = kSkins[index % 7];
    skeleton.startingAnimation = "run";
    skeleton.sortingOrder = 5;
    // Skin, animation and sorting order are set before this call. On failure the half-built object
    // is destroyed, so the caller can draw the shape cat on the same root without leaving an empty
    // skeleton beside it.
    if (!skeleton.Initialize()) {
        scene.Destroy(o);
        return false;
    }
    SceneObject& left = scene.CreateObject("HandLeft", &o);
    left.SetLocalPosition({-0.45f, 0.5f, 0});
    SceneObject& right = scene.CreateObject("HandRight", &o);
    // Odd fighters hold the right hand at y = 1.0, even ones at 0.5, so neighbours do not share
    // one pose.
    right.SetLocalPosition({0.45f, 0.5f + 0.5f * (index % 2), 0});
    skeleton.BindBone("hand_left", left);
    skeleton.BindBone("hand_right", right);
    return true;
}

void AddFighter(Scene& scene, int index) {
    // The root stays inactive until the whole fighter is assembled, and its children are built
    // under it in the meantime.
    SceneObject& root = scene.CreateObject("Cat" + std::to_string(index), nullptr, false);
    root.SetLocalPosition({Random::Range(-6.0f, 6.0f), Random::Range(-11.0f, 11.0f), 0});
    root.SetLocalRotation(Random::Range(0.0f, 360.0f));
    if (!AddSkeletonCat(scene, root, index)) AddShapeCat(scene, root, index);
    SceneObject& ui = scene.CreateObject("hud", &root);
    // Cancels the random turn of the root so that the bar and name stay upright: a root at 90
    // degrees gets a hud at -90. The root's rotation must therefore be set before this line.
    ui.SetLocalRotation(-root.LocalRotation());
    SpriteRenderer& frame = AddShape(scene, ui, Shape::RoundedRect, {0, 0.9f}, {1.2f, 0.2f}, {0.1f, 0.1f, 0.15f, 1}, 8);
    frame.outlineWidth = 0;
    // With the pivot on its left edge the bar starts at x = -0.6, which is the left edge of the
    // 1.2 wide frame centred on 0. Order 9 puts it over the frame at 8 and under the name at 10.
    SpriteRenderer& bar = AddShape(scene, ui, Shape::RoundedRect, {-0.6f, 0.9f}, {5, 0.16f}, {0.3f, 0.85f, 0.35f, 1}, 9);
    bar.drawMode = SpriteRenderer::DrawMode::Tiled;
    bar.tileSize = {0.24f, 0.16f};
    bar.tileGap = 0.02f;
    bar.pivot = {0, 0.5f};
    bar.outlineWidth = 0;
    SceneObject& name = scene.CreateObject("name", &ui);
    name.SetLocalPosition({0, -0.85f, 0});
    auto& text = name.AddComponent<TextMesh>();
    text.text = "Player" + std::to_string(index);
    text.fontSize = 24;
    text.characterSize = 0.12f;
    text.outlineColor = Color::Black();
    text.outlineWidth = 2;
    text.sortingOrder = 10;
    root.SetActive(true);
}

void AddPiece(Scene& scene) {
    SceneObject& o = scene.CreateObject("Piece", nullptr, false);
    o.SetLocalPosition({Random::Range(-6.5f, 6.5f), Random::Range(-12.0f, 12.0f), 0});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.shape = SpriteRenderer::Shape::Circle;
    s.size = {0.3f, 0.3f};
    s.color = Color::FromHex("#ffd93d");
    s.outlineColor = Color::FromHex("#b38b00");
    s.outlineWidth = 0.04f;
    o.SetActive(true);
}

void AddFloor(Scene& scene) {
    SceneObject& o = scene.CreateObject("Floor", nullptr, false);
    auto& floor = o.AddComponent<CustomRenderer>();
    floor.sortingOrder = -100;
    // Covers what draw paints: cells -8 to 7 of 5 units each span -40 to 40 on both axes. Change
    // the loops and this rectangle together.
    floor.bounds = {-40, -40, 80, 80};
    // Fills every other cell, 128 of 256, and the camera's background colour shows through the
    // rest. The parity test also holds for negative sums, since an odd one gives -1 and not 0.
    floor.draw = [](Canvas2D& c) {
        for (int x = -8; x < 8; ++x)
            for (int y = -8; y < 8; ++y)
                if ((x + y) % 2 == 0) c.FillRect({x * 5.0f, y * 5.0f, 5, 5}, Color::FromHex("#e9d6b0"));
    };
    o.SetActive(true);
}

struct BusyScene {
    Scene scene;
    // Points at the system owned by scene, so it is valid only as long as scene is.
    Renderer* renderer;
    int skeletons = 0;
    explicit BusyScene(int threads) {
        Screen::Reset();
        // The same seed for each thread count means that all runs draw the same picture and their
        // times can be compared.
        Random::Seed(7);
        renderer = &scene.AddSystem<Renderer>(scene);
        // The screen is reset above before its design size is read here for the target.
        renderer->SetTarget(std::make_unique<OffscreenTarget>(Screen::DesignWidth(), Screen::DesignHeight(), threads));
        SceneObject& cam = scene.CreateObject("Main Camera", nullptr, false);
        cam.SetTag("MainCamera");
        auto& camera = cam.AddComponent<Camera>();
        camera.orthographicSize = 12;
        camera.backgroundColor = Color::FromHex("#f3e2c3");
        cam.SetActive(true);
        AddFloor(scene);
        for (int i = 0; i < 26; ++i) AddFighter(scene, i);
        // Clears away skeleton objects that failed to initialise before the draw list is counted.
        scene.FlushDestroyed();
        // The count shows which variant was measured: 26 when the skeleton asset loads, 0 when the
        // fighters fell back to shapes.
        for (Renderer2D* r : Renderer2D::DrawList(scene)) skeletons += dynamic_cast<SkeletonAnimation*>(r) != nullptr;
        for (int i = 0; i < 200; ++i) AddPiece(scene);
        renderer->AddPass(Renderer::kUiOrder, [](Canvas2D& c) {
            TextStyle style;
            style.size = 40;
            style.outlineWidth = 3;
            style.anchor = TextAnchor::UpperLeft;
            style.alignment = TextAlignment::Left;
            c.FillRoundedRect({20, 20, 420, 230}, 24, {0, 0, 0, 0.35f});
            for (int i = 0; i < 4; ++i) c.Text(std::to_string(i + 1) + ". Player" + std::to_string(i) + "  " +
                                                std::to_string(4000 - i * 700), {40, 36.0f + i * 52}, style);
            const char* labels[] = {"等级 3", "剩余时间 180s", "x3", "+437", "K.O.", "击杀 4", "01:25"};
            // Lays the labels out in a 4 by 4 grid, reusing the seven strings in turn. For i = 6
            // the column is 2 and the row 1, so "01:25" lands at (800, 100). The modulus must
            // match the number of labels.
            for (int i = 0; i < 16; ++i) c.Text(labels[i % 7], {560.0f + (i % 4) * 120, 40.0f + (i / 4) * 60}, style);
        });
    }
};

void BM_RenderFrame(benchmark::State& state) {
    BusyScene busy(int(state.range(0)));
    for (int i = 0; i < 3; ++i) busy.scene.Tick(1.0f / 60);  // poses set, text cache warm
    // The scene is not ticked here, so each iteration redraws the same still frame and only
    // drawing and presenting are timed.
    for (auto _ : state) {
        busy.renderer->DrawFrame();
        busy.renderer->Present();
    }
    // These figures come from the renderer after the loop and describe a drawn frame, not a sum
    // over the run.
    state.counters["renderers"] = busy.renderer->LastDrawnCount();
    state.counters["drawCalls"] = busy.renderer->Canvas().FrameStats().drawCalls;
    state.counters["triangles"] = busy.renderer->Canvas().FrameStats().triangles;
    state.counters["paths"] = busy.renderer->Canvas().FrameStats().paths;
    state.counters["skeletons"] = double(busy.skeletons);
}
// Wall-clock time is used because the main thread's CPU time would leave out the work done on the
// rasteriser's other threads.
BENCHMARK(BM_RenderFrame)->ArgName("threads")->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
