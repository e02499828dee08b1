#pragma once
// A headless scene with input, the UI event system and one canvas, plus helpers to build UI objects
// and to press, move and release pointers in design pixels (y down) or canvas units (y up).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Input::Reset();
        engine::Screen::Reset();
        scene.AddSystem<engine::InputSystem>();
        events = &scene.AddSystem<engine::ui::EventSystem>(scene);
        canvas = &engine::ui::Canvas::Create(scene);
    }
    ~UiFixture() override { engine::Input::Reset(); }

    // An active UI object with a rectangle (and a raycast image unless `image` is false).
    engine::ui::RectTransform& Box(const std::string& name, engine::Vec2 anchoredPosition, engine::Vec2 size,
                                   engine::SceneObject* parent = nullptr, bool image = true) {
        engine::SceneObject& o = scene.CreateObject(name, parent ? parent : &canvas->Object(), false);
        auto& rect = o.AddComponent<engine::ui::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchoredPosition);
        if (image) o.AddComponent<engine::ui::Image>();
        o.SetActive(true);
        return rect;
    }

    // Canvas units (origin bottom-left, y up) to design pixels (y down).
    static engine::Vec2 Design(engine::Vec2 canvasPoint) {
        return {canvasPoint.x, float(engine::Screen::DesignHeight()) - canvasPoint.y};
    }
    void Send(engine::PointerEvent::Type type, engine::Vec2 canvasPoint, int id) {
        engine::Input::QueuePointer({type, id, Design(canvasPoint)});
    }
    void Down(engine::Vec2 p, int id = 0) { Send(engine::PointerEvent::Type::Down, p, id); }
    void Move(engine::Vec2 p, int id = 0) { Send(engine::PointerEvent::Type::Move, p, id); }
    void Up(engine::Vec2 p, int id = 0) { Send(engine::PointerEvent::Type::Up, p, id); }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60);
    }
    void Tap(engine::Vec2 p, int id = 0) {
        Down(p, id);
        Frame();
        Up(p, id);
        Frame();
    }

    engine::Scene scene;
    engine::ui::EventSystem* events = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};
