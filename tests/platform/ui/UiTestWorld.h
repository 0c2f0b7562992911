#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// A test world with a 540 x 960 screen and one canvas (reference 1080 x 1920, so one canvas unit
// is half a pixel); elements are made with a centre pivot and fixed size unless told otherwise.
class UiTestWorld : public TestWorld {
protected:
    void SetUp() override {
        savedWidth = Screen::width;
        savedHeight = Screen::height;
        Screen::width = 540;
        Screen::height = 960;
        TestWorld::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        TestWorld::TearDown();
        Screen::width = savedWidth;
        Screen::height = savedHeight;
    }

    ScriptedInput& Script() { return engine->GetSystem<InputSystem>()->Script(); }

    // An element under `parent` (the canvas when null), anchored at the parent's centre.
    RectTransform& Element(const std::string& name, Vector2 anchored, Vector2 size,
                           GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        RectTransform& rect = RectTransform::Of(*object);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchored);
        return rect;
    }
    Image& ImageElement(const std::string& name, Vector2 anchored, Vector2 size,
                        GameObject* parent = nullptr) {
        return *Element(name, anchored, size, parent).gameObject().AddComponent<Image>();
    }
    // The screen pixel of a canvas point given from the screen centre in canvas units.
    static Vector2 Pixel(Vector2 fromCentre) { return Vector2(270, 480) + fromCentre * 0.5f; }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

private:
    int savedWidth = 0, savedHeight = 0;
};

}  // namespace hh::test
