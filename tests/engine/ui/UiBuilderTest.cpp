/*
 * Builds small UI trees through the builder functions and checks the rectangles and graphics they
 * produce. Positions given to the builder are those of a node's centre, measured from the parent's
 * bottom-left corner, unlike the centre-based boxes of the fixture, so the expected values start
 * from the parent's own canvas rectangle.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiFixture.h"

using engine::Color;
using engine::Rect;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::UiBuilder;

class UiBuilderTest : public UiFixture {
protected:
    // Applies the rectangle before reading it, as these tests run no frame. The object must have a
    // RectTransform.
    static Rect CanvasRectOf(engine::SceneObject& object) {
        object.GetComponent<RectTransform>()->Apply();
        return object.GetComponent<RectTransform>()->CanvasRect();
    }
};

TEST_F(UiBuilderTest, NodesArePlacedFromTheParentsBottomLeftCornerAndFillsCoverTheParent) {
    auto& parentRect = Box("Parent", {100, 50}, {400, 300});
    engine::SceneObject& parent = parentRect.Object();
    const Rect outer = CanvasRectOf(parent);
    engine::SceneObject& node = UiBuilder::Node(parent, "Node", {60, 40}, {20, 10});
    engine::SceneObject& nested = UiBuilder::Node(node, "Nested", {0, 0}, {4, 4});
    engine::SceneObject& fill = UiBuilder::Fill(parent, "Fill");

    EXPECT_EQ(node.Parent(), &parent);
    EXPECT_EQ(CanvasRectOf(node), Rect::FromCenter({outer.x + 60, outer.y + 40}, {20, 10}));
    // The node's centre is at (60, 40) and its size 20 x 10, so its corner is at (60 - 10, 40 - 5)
    // = (50, 35) from the outer one; the nested node is centred on that corner.
    EXPECT_EQ(CanvasRectOf(nested), Rect::FromCenter({outer.x + 50, outer.y + 35}, {4, 4}));
    EXPECT_EQ(CanvasRectOf(fill), outer);
}

TEST_F(UiBuilderTest, ShapesAndLabelsAreDrawnOnlyAndTakeNoPointerHits) {
    engine::SceneObject& parent = Box("Parent", {}, {400, 300}).Object();
    const Color red{1, 0, 0, 1};
    // The last argument is the corner radius: 0 gives a plain rectangle, 8 a rounded one.
    Image& square = UiBuilder::Panel(parent, "Square", {50, 50}, {30, 30}, red, 0);
    Image& rounded = UiBuilder::Panel(parent, "Rounded", {50, 50}, {30, 30}, red, 8);
    Image& circle = UiBuilder::Circle(parent, "Circle", {50, 50}, 24, red);
    auto& label = UiBuilder::Label(parent, "Label", "乔治", {50, 50}, {200, 40}, 32, red, engine::FontStyle::Bold);

    EXPECT_EQ(square.shape, Image::Shape::Rect);
    EXPECT_EQ(rounded.shape, Image::Shape::RoundedRect);
    EXPECT_FLOAT_EQ(rounded.cornerRadius, 8);
    EXPECT_EQ(circle.shape, Image::Shape::Circle);
    // The 24 passed to Circle() is the diameter, not the radius.
    EXPECT_EQ(CanvasRectOf(circle.Object()).Size(), engine::Vec2(24, 24));
    EXPECT_EQ(label.text, "乔治");
    EXPECT_EQ(label.fontSize, 32);
    EXPECT_EQ(label.fontStyle, engine::FontStyle::Bold);
    EXPECT_FLOAT_EQ(label.outlineWidth, 0);
    // The casts give the list one element type, as an Image pointer and a label pointer would not
    // deduce to a common one.
    for (const engine::ui::Graphic* graphic : {static_cast<engine::ui::Graphic*>(&square),
                                               static_cast<engine::ui::Graphic*>(&circle),
                                               static_cast<engine::ui::Graphic*>(&label)}) {
        EXPECT_FALSE(graphic->raycastTarget) << graphic->Object().Name();
        EXPECT_EQ(graphic->color, red) << graphic->Object().Name();
    }
}
