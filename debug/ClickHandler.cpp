/*
 * Exposes the seven pointer events as fields under their member names, which lets content bind
 * listeners to them without code.
 */
#include "debug/ClickHandler.h"

void ClickHandler::Describe(hh::TypeBuilder<ClickHandler>& type) {
    type.Field("onMouseUpAsButton", &ClickHandler::onMouseUpAsButton)
        .Field("onMouseDown", &ClickHandler::onMouseDown)
        .Field("onMouseUp", &ClickHandler::onMouseUp)
        .Field("onMouseEnter", &ClickHandler::onMouseEnter)
        .Field("onMouseOver", &ClickHandler::onMouseOver)
        .Field("onMouseDrag", &ClickHandler::onMouseDrag)
        .Field("onMouseExit", &ClickHandler::onMouseExit);
}
