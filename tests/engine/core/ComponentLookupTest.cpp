// Typed component look-ups: a class, its bases and interfaces held through multiple inheritance.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
struct Clickable {
    virtual ~Clickable() = default;
    virtual int Clicks() const = 0;
};
// Stands between Shape and Clickable in Square's bases, so the Clickable part lies at a different
// address than the Square itself. A look-up that returned the component's address unadjusted would
// fail.
struct Padding {
    virtual ~Padding() = default;
    double filler[3] = {1, 2, 3};
};
class Shape : public Component {};
class Circle : public Shape {};
class Square : public Shape, public Padding, public Clickable {
public:
    int Clicks() const override { return 7; }
};
class Plain : public Component {};
}  // namespace

TEST(ComponentLookup, FindsClassesBasesAndInterfacesAndSkipsTheRest) {
    Scene scene;
    for (int round = 0; round < 2; ++round) {  // the second round answers from the kept offsets
        SceneObject& a = scene.CreateObject("a");
        Plain& plain = a.AddComponent<Plain>();
        Square& square = a.AddComponent<Square>();
        SceneObject& b = scene.CreateObject("b");
        Circle& circle = b.AddComponent<Circle>();

        EXPECT_EQ(a.GetComponent<Square>(), &square);
        EXPECT_EQ(a.GetComponent<Shape>(), static_cast<Shape*>(&square));
        // The virtual call below goes through the returned pointer, so a wrong offset would show
        // there as well as in the address.
        Clickable* click = a.GetComponent<Clickable>();
        ASSERT_EQ(click, static_cast<Clickable*>(&square));
        EXPECT_EQ(click->Clicks(), 7);
        EXPECT_EQ(a.GetComponent<Padding>()->filler[2], 3);
        // Both components match the common base; the one added first is returned.
        EXPECT_EQ(a.GetComponent<Component>(), &plain);
        EXPECT_EQ(b.GetComponent<Shape>(), &circle);
        EXPECT_EQ(b.GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(b.GetComponent<Square>(), nullptr);
        // Only the Square counts, since Plain derives from Component directly.
        EXPECT_EQ(a.GetComponents<Shape>().size(), 1u);
        EXPECT_EQ(plain.As<Shape>(), nullptr);
    }
}

TEST(ComponentLookup, DestroyedComponentsAreNotFound) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    Circle& first = a.AddComponent<Circle>();
    Circle& second = a.AddComponent<Circle>();
    // Look-ups must skip the component from this call on, even before FlushDestroyed runs. After
    // the flush the second one is still found.
    scene.Destroy(first);
    EXPECT_EQ(a.GetComponent<Shape>(), &second);
    scene.FlushDestroyed();
    EXPECT_EQ(a.GetComponents<Circle>(), (std::vector<Circle*>{&second}));
}
