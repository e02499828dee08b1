#pragma once
// The XML text form of the save record: written with a fixed layout, read leniently (defaults for
// missing elements, unknown elements and attributes ignored, element order not checked).
#include <string>
#include <string_view>

#include "game/persistence/SaveState.h"

namespace game {

class SaveXml {
public:
    static std::string Write(const SaveState& state);
    // Throws SaveFormatError when the text is not XML with a SaveState root, or a value has the wrong form.
    static SaveState Read(std::string_view xml);
};

}  // namespace game
