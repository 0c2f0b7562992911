/*
 * Polls the key every frame and invokes the matching events.
 */
#include "debug/KeyHandler.h"

#include "platform/input/Input.h"

void KeyHandler::Describe(hh::TypeBuilder<KeyHandler>& type) {
    type.Field("key", &KeyHandler::key)
        .Field("onKeyDown", &KeyHandler::onKeyDown)
        .Field("onKey", &KeyHandler::onKey)
        .Field("onKeyUp", &KeyHandler::onKeyUp);
}

void KeyHandler::Update() {
    // These are separate tests, so a press can fire onKeyDown and onKey in the same frame.
    if (hh::Input::GetKeyDown(key)) onKeyDown.Invoke();
    if (hh::Input::GetKey(key)) onKey.Invoke();
    if (hh::Input::GetKeyUp(key)) onKeyUp.Invoke();
}
