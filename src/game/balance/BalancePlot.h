#pragma once
// The balance simulator's picture: one panel per figure, a bar per skin or skill with its mean and a
// whisker of one standard deviation either side, as an SVG document.
#include <filesystem>
#include <string>
#include <vector>

#include "game/balance/BalanceTable.h"

namespace game {

class BalancePlot {
public:
    // Rows of one kind ("skin" or "skill") under a title.
    static std::string Svg(const std::string& title, const std::vector<BalanceTable::Row>& rows, const std::string& kind);
    // The same picture drawn by the engine's rasteriser and saved as PNG; throws when it cannot be written.
    static void SavePng(const std::string& title, const std::vector<BalanceTable::Row>& rows, const std::string& kind,
                        const std::filesystem::path& path);
};

}  // namespace game
