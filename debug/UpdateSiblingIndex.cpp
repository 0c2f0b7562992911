/*
 * Defers the move through a call made by name.
 */
#include "debug/UpdateSiblingIndex.h"

#include "platform/core/Transform.h"

void UpdateSiblingIndex::Describe(hh::TypeBuilder<UpdateSiblingIndex>& type) {
    type.Field("id", &UpdateSiblingIndex::id).Method("UpdateSibling", &UpdateSiblingIndex::UpdateSibling);
}

void UpdateSiblingIndex::Start() {
    // The text must match the method name given in Describe, so change both together.
    Invoke("UpdateSibling", 3);
}

void UpdateSiblingIndex::UpdateSibling() {
    transform().SetSiblingIndex(id);
}
