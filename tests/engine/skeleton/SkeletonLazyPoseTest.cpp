// A skeleton's pose is evaluated when it is read or drawn. Whenever that happens, it must be the pose
// an evaluation right after the late update would have given: the bound objects as they stood then,
// the bone keys of that frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"

using namespace engine;

namespace {

// A fighter-like rig: the skeleton on a moving object, its hand bound to a swinging child and, if
// asked, its head to a bobbing one. Objects also move after the late update, as tweens do.
struct Rig {
    Scene scene;
    SceneObject* root;
    SkeletonAnimation* anim;
    SceneObject* face;
    SceneObject* fist;
    float faceHeight = 1;

    explicit Rig(bool bindHead = true) {
        root = &scene.CreateObject("fighter", nullptr, false);
        anim = &root->AddComponent<SkeletonAnimation>();
        anim->Initialize(skeleton_test::Tiny());
        face = &scene.CreateObject("face", root);
        fist = &scene.CreateObject("fist", root);
        if (bindHead) anim->BindBone("head", *face);
        anim->BindBone("hand", *fist);
        root->SetActive(true);
    }

    void Frame(int i) {
        float t = static_cast<float>(i);
        root->SetLocalPosition({0.37f * t, 5 - 0.11f * t, 0});
        root->SetLocalRotation(7.5f * t);
        root->SetLocalScale(1 + 0.01f * t);
        face->SetLocalPosition({0.05f * std::sin(t), faceHeight + 0.1f * std::cos(t), 0});
        face->SetLocalScale({1 + 0.03f * std::sin(t), 1 - 0.03f * std::sin(t), 1});
        fist->SetLocalPosition({2 + 0.2f * std::cos(t), 0.3f * std::sin(t), 0});
        fist->SetLocalRotation(11 * t);
        scene.Tick(1.0f / 60);
    }
    void AfterLateUpdate(int i) { fist->SetLocalPosition({-1 - 0.1f * static_cast<float>(i), 2, 0}); }
};

struct Snapshot {
    Rect bounds;
    std::vector<Affine2> world;
    std::vector<float> locals;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(SkeletonAnimation& anim) {
    Snapshot s{anim.LocalBounds(), {}, {}};
    for (Bone& b : anim.Skeleton().Bones()) {
        s.world.push_back(b.WorldTransform());
        for (float v : {b.x, b.y, b.rotation, b.scaleX, b.scaleY}) s.locals.push_back(v);
    }
    return s;
}

// What a script does to the skeleton in frame i (before the frame's tick).
using Script = std::function<void(SkeletonAnimation&, int)>;

struct LazyCase {
    const char* name;
    bool bindHead;  // a bound head takes no keys: its pose comes from its object
    Script script;
};

constexpr int kFrames = 24;

bool LazyReads(int frame) { return frame % 7 == 6 || frame == kFrames - 1; }

// The eager run reads right after every late update; the lazy one only now and then, after the
// objects have moved on, and at the end.
std::vector<Snapshot> Replay(const LazyCase& c, bool eager) {
    Rig rig(c.bindHead);
    std::vector<Snapshot> out;
    for (int i = 0; i < kFrames; ++i) {
        c.script(*rig.anim, i);
        rig.Frame(i);
        if (eager) out.push_back(Take(*rig.anim));
        rig.AfterLateUpdate(i);
        if (!eager && LazyReads(i)) out.push_back(Take(*rig.anim));
    }
    return out;
}

}  // namespace

TEST(SkeletonLazyPoseTest, APoseReadLateIsThePoseOfItsLateUpdate) {
    const std::vector<LazyCase> cases = {
        {"no animation", true, [](SkeletonAnimation&, int) {}},
        {"one looping animation", false,
         [](SkeletonAnimation& a, int i) {
             if (i == 0) a.SetAnimation(0, "spin", true);
         }},
        {"one looping animation, head bound", true,
         [](SkeletonAnimation& a, int i) {
             if (i == 0) a.SetAnimation(0, "spin", true);
         }},
        {"animations switched on the state and cleared", false,
         [](SkeletonAnimation& a, int i) {
             if (i % 9 == 0) a.State().SetAnimation(0, "spin", true);
             if (i % 9 == 3) a.State().SetAnimation(1, "pop", true);
             if (i % 9 == 5) a.ClearTracks();
             if (i % 9 == 6) a.SetAnimation(0, "spin", false);
             if (i % 9 == 7) a.State().SetAnimation(0, "fade", false);
         }},
        {"two frame steps in one frame", false,
         [](SkeletonAnimation& a, int i) {
             if (i == 0) a.State().SetAnimation(0, "spin", true);
             if (i % 5 == 2) {
                 (void)a.LocalBounds();  // nothing pending
                 a.State().SetAnimation(0, "spin", true);
                 a.Advance(0.1f);
                 a.State().SetAnimation(0, "fade", true);  // the frame's own step plays another one
             }
             if (i % 5 == 3) a.State().SetAnimation(0, "spin", true);
         }},
        {"tinted every frame, as a hit flash fades", false,
         [](SkeletonAnimation& a, int i) {
             if (i == 0) a.SetAnimation(0, "spin", true);
             a.SetSkeletonColor(Color{1, 0.04f * float(i), 0.04f * float(i), 1});
             EXPECT_EQ(a.SkeletonColor(), a.Skeleton().GetColor());
         }},
        {"bindings changed and bones written", true,
         [](SkeletonAnimation& a, int i) {
             if (i == 0) a.SetAnimation(0, "spin", true);
             if (i == 5) a.UnbindBone("head");
             if (i == 10) a.BindBone("head", *a.Object().FindChild("face"));
             if (i == 12) a.FindBone("root")->scaleX = 1.5f;
         }},
    };
    for (const LazyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Snapshot> eager = Replay(c, /*eager=*/true);
        std::vector<Snapshot> lazy = Replay(c, /*eager=*/false);
        size_t read = 0;
        for (int i = 0; i < kFrames; ++i) {
            if (!LazyReads(i)) continue;
            ASSERT_LT(read, lazy.size());
            EXPECT_TRUE(lazy[read++] == eager[static_cast<size_t>(i)]) << "frame " << i;
        }
    }
}

TEST(SkeletonLazyPoseTest, BoundsOverlapAnswersAsTheWorldBoundsDo) {
    for (float faceHeight : {1.0f, 0.0f}) {  // the head's slots off the skeleton's origin, or around it
        Rig rig;
        rig.faceHeight = faceHeight;
        rig.anim->SetAnimation(0, "spin", true);
        rig.Frame(0);
        Rect ref = rig.anim->WorldBounds();
        Vec2 origin = rig.root->Position().xy();
        // Areas around the bounds of the frame before: inside, on each edge, just outside, far away.
        const float e = 1e-4f;
        const std::vector<Rect> areas = {
            ref,
            ref.Expanded(-0.3f),
            Rect{origin.x, origin.y, 0, 0},
            Rect{origin.x + 0.25f, origin.y - 0.25f, 0.01f, 0.01f},
            Rect{ref.x - 1, ref.y, 1, ref.h},
            Rect{ref.x - 1 - e, ref.y, 1, ref.h},
            Rect{ref.x + ref.w, ref.y, 1, 1},
            Rect{ref.x + ref.w + e, ref.y, 1, 1},
            Rect{ref.x, ref.y + ref.h, ref.w, 1},
            Rect{ref.x, ref.y - 2, ref.w, 2 - e},
            Rect{ref.x + 100, ref.y, 1, 1},
        };
        bool answeredEarly = false;
        for (size_t k = 0; k < areas.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "face at " << faceHeight << ", area " << k);
            rig.Frame(1);  // the same place every time, the pose pending again
            bool quick = rig.anim->BoundsOverlap(areas[k]);
            answeredEarly = answeredEarly || rig.anim->BoundsCore().has_value();  // still pending
            EXPECT_EQ(quick, rig.anim->WorldBounds().Overlaps(areas[k]));
        }
        EXPECT_EQ(answeredEarly, faceHeight == 0);
    }
}

TEST(SkeletonLazyPoseTest, TheBoundBonesCoreLiesInsideTheEvaluatedBounds) {
    Rig rig;
    for (int i = 0; i < 30; ++i) {
        if (i == 10) rig.anim->SetAnimation(0, "spin", true);
        if (i == 20) rig.anim->ClearTracks();
        rig.Frame(i);
        std::optional<Rect> core = rig.anim->BoundsCore();
        Rect bounds = rig.anim->LocalBounds();
        // The head hangs on the root, which nothing keys or binds; the hand hangs on the bound head.
        ASSERT_TRUE(core.has_value()) << "frame " << i;
        EXPECT_GE(core->x, bounds.x);
        EXPECT_GE(core->y, bounds.y);
        EXPECT_LE(core->x + core->w, bounds.x + bounds.w);
        EXPECT_LE(core->y + core->h, bounds.y + bounds.h);
    }
}

TEST(SkeletonLazyPoseTest, DrawingEvaluatesWithTheObjectsWhereTheyAreNow) {
    Rig rig;
    rig.Frame(0);
    rig.AfterLateUpdate(0);
    Canvas2D canvas;  // no output
    rig.anim->Draw(canvas);
    Vec2 hand = rig.anim->FindBone("hand")->WorldPosition();
    EXPECT_NEAR(hand.x, -1, 1e-4f);
    EXPECT_NEAR(hand.y, 2, 1e-4f);
}

// "spin" turns the head from 0 to 90 degrees in a second; "fade" keys no bone, so the head keeps the
// last angle spin gave it however the steps and refreshes fall.
TEST(SkeletonLazyPoseTest, BoneKeysOfAnEarlierStepStayWhenTheNextStepPlaysAnotherAnimation) {
    struct Case {
        const char* name;
        std::function<void(SkeletonAnimation&)> steps;
        float headRotation;
        bool refreshedLast = true;  // world transforms follow only on a refresh
    };
    auto spin = [](SkeletonAnimation& a) { a.State().SetAnimation(0, "spin", true); };
    auto fade = [](SkeletonAnimation& a) { a.State().SetAnimation(0, "fade", true); };
    const std::vector<Case> cases = {
        {"two steps", [&](SkeletonAnimation& a) { spin(a), a.Advance(0.25f), fade(a), a.Advance(0.1f); }, 22.5f, false},
        {"a refresh between",
         [&](SkeletonAnimation& a) { spin(a), a.Advance(0.25f), a.OnLateUpdate(), fade(a), a.Advance(0.1f); }, 22.5f,
         false},
        {"two refreshes",
         [&](SkeletonAnimation& a) {
             spin(a), a.Advance(0.25f), a.OnLateUpdate(), fade(a), a.Advance(0.1f), a.OnLateUpdate();
         },
         22.5f},
        {"the same animation twice, then another",
         [&](SkeletonAnimation& a) {
             spin(a), a.Advance(0.25f), a.OnLateUpdate(), a.Advance(0.25f), a.OnLateUpdate(), fade(a),
                 a.Advance(0.1f), a.OnLateUpdate();
         },
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(false);
        c.steps(*rig.anim);
        Bone& head = *rig.anim->FindBone("head");
        EXPECT_FLOAT_EQ(head.rotation, c.headRotation);
        if (c.refreshedLast) {
            EXPECT_NEAR(head.WorldRotation(), c.headRotation, 1e-3f);
        }
    }
}

// An effect that played out rests; the pose it holds is the one every further frame would give, and
// any change through the component brings it back.
TEST(SkeletonLazyPoseTest, APlayedOutSkeletonRestsUntilChanged) {
    Scene scene;
    SceneObject& o = scene.CreateObject("effect", nullptr, false);
    auto& anim = o.AddComponent<SkeletonAnimation>();
    anim.Initialize(skeleton_test::Tiny());
    o.SetActive(true);
    TrackEntry* entry = anim.SetAnimation(0, "spin", false);
    for (int i = 0; i < 70; ++i) scene.Tick(1.0f / 60);  // past the one-second end
    ASSERT_TRUE(entry && entry->IsComplete());
    float clock = entry->trackTime;
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(entry->trackTime, clock);  // resting: the held pose is not applied again
    anim.SetSkeletonColor(Color{1, 0, 0, 1});  // a colour needs no frame: still resting
    scene.Tick(1.0f / 60);
    EXPECT_EQ(entry->trackTime, clock);
    EXPECT_EQ(anim.SkeletonColor(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(anim.FindBone("head")->rotation, 90);
    EXPECT_EQ(anim.Skeleton().GetColor(), (Color{1, 0, 0, 1}));
    anim.SetAnimation(0, "spin", true);  // woken
    for (int i = 0; i < 15; ++i) scene.Tick(1.0f / 60);
    EXPECT_NEAR(anim.FindBone("head")->rotation, 22.5f, 1e-3f);
    anim.ClearTracks();
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);  // no tracks: rests holding its pose
    EXPECT_NEAR(anim.FindBone("head")->rotation, 22.5f, 1e-3f);
}
