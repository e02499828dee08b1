#pragma once
// Text styles, anchors and alignment shared by TextMesh, Canvas2D and the UI texts.

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Which point of the text block sits at the text's position.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };

}  // namespace engine
