/*
 * Lists the row's text colour, font style and background, with their inactive counterparts, for
 * the type builder. The default colours stay out, being constants shared by the class and not
 * state of one object.
 */
#include "debug/HierarchyHighlighter.h"

namespace Scripts::Utility {

void HierarchyHighlighter::Describe(hh::TypeBuilder<HierarchyHighlighter>& type) {
    type.Field("Text_Color", &HierarchyHighlighter::Text_Color)
        .Field("TextStyle", &HierarchyHighlighter::TextStyle)
        .Field("Background_Color", &HierarchyHighlighter::Background_Color)
        .Field("Custom_Inactive_Colors", &HierarchyHighlighter::Custom_Inactive_Colors)
        .Field("Text_Color_Inactive", &HierarchyHighlighter::Text_Color_Inactive)
        .Field("TextStyle_Inactive", &HierarchyHighlighter::TextStyle_Inactive)
        .Field("Background_Color_Inactive", &HierarchyHighlighter::Background_Color_Inactive);
}

}  // namespace Scripts::Utility
