#include "game/match/LiveRanking.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Utf8.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"

namespace game {
namespace {
std::string RowName(int rank, const std::string& name) {
    std::string text = std::to_string(rank);
    text += ". ";
    text += LiveRanking::ShortName(name);
    return text;
}

void SetChildShown(engine::SceneObject* row, bool shown) {
    if (row && row->ChildCount() > 0) row->Child(0).SetActive(shown);
}
}  // namespace

std::string LiveRanking::ShortName(const std::string& name) {
    // Counted and cut by characters, not bytes, so Chinese names are cut cleanly.
    std::u32string characters = engine::Utf8::Decode(name);
    if (characters.size() < 13) return name;
    return engine::Utf8::Encode(std::u32string_view(characters).substr(0, 12)) + ".";
}

void LiveRanking::printScores(GameManager& gm) {
    scores.clear();
    ids.clear();
    names.clear();
    for (Cat* cat : gm.cats) {
        scores.push_back(cat->score);
        ids.push_back(cat->catId);
        names.push_back(cat->catName);
    }
    int playerId = gm.player ? gm.player->catId : -1;
    SortByScore(gm, playerId);
    if (gm.playerScore == 0 && !gm.firstRankFlag) {
        gm.firstRankFlag = true;
        gm.playerRank = engine::Random::RangeInclusive(gm.numberOfCats - 5, gm.numberOfCats);
    }
    bool playerOnTop = false;
    for (size_t i = 0; i < ids.size() && i < 3; ++i) playerOnTop |= ids[i] == playerId;
    FillRows(gm, playerId, playerOnTop ? 4 : 3);
    Hud::SetText(gm.playerboardKillText, std::to_string(gm.playerKillCount));
    Hud::SetText(gm.playerboardTimeText, std::to_string(static_cast<int>(gm.playerDieTime)));
}

// Selection sort, highest first; a later entry takes the lead only when strictly greater, so ties keep
// list order (bots before the player, lower ids first).
void LiveRanking::SortByScore(GameManager& gm, int playerId) {
    for (size_t i = 0; i < scores.size(); ++i) {
        size_t maxIndex = i;
        for (size_t j = i + 1; j < scores.size(); ++j)
            if (scores[j] > scores[maxIndex]) maxIndex = j;
        std::swap(scores[i], scores[maxIndex]);
        std::swap(ids[i], ids[maxIndex]);
        std::swap(names[i], names[maxIndex]);
        if (ids[i] == playerId) {
            if (gm.playerScore != 0) gm.playerRank = static_cast<int>(i) + 1;
            if (gm.player && gm.player->firstRankCursor) gm.player->firstRankCursor->SetActive(gm.playerRank == 1);
        }
    }
}

void LiveRanking::FillRows(GameManager& gm, int playerId, int playerCount) {
    const engine::Color white = engine::Color::White();
    for (int k = 0; k < playerCount && static_cast<size_t>(k) < ids.size(); ++k) {
        if (k == 0)
            for (Cat* cat : gm.cats)
                if (cat->firstRankCursor) cat->firstRankCursor->SetActive(cat->catId == ids[0]);
        size_t row = static_cast<size_t>(k);
        engine::SceneObject* nameText = row < gm.leaderboardNames.size() ? gm.leaderboardNames[row] : nullptr;
        engine::SceneObject* scoreText = row < gm.leaderboardScores.size() ? gm.leaderboardScores[row] : nullptr;
        engine::SceneObject* rowObject =
            gm.leaderBoard && row < gm.leaderBoard->ChildCount() ? &gm.leaderBoard->Child(row) : nullptr;
        Hud::SetText(nameText, RowName(k + 1, names[row]));
        bool isPlayerRow = playerCount == 4 && ids[row] == playerId;
        SetChildShown(rowObject, isPlayerRow);
        Hud::SetColor(nameText, isPlayerRow ? white : gm.greyColor);
        Hud::SetColor(scoreText, isPlayerRow ? white : gm.greyColor);
        Hud::SetText(scoreText, std::to_string(scores[row]));
    }
    if (playerCount != 3 || gm.leaderboardNames.size() < 4 || !gm.player) return;
    engine::SceneObject* rowObject = gm.leaderBoard && gm.leaderBoard->ChildCount() > 3 ? &gm.leaderBoard->Child(3) : nullptr;
    SetChildShown(rowObject, true);
    Hud::SetColor(gm.leaderboardNames[3], white);
    Hud::SetColor(gm.leaderboardScores.size() > 3 ? gm.leaderboardScores[3] : nullptr, white);
    Hud::SetText(gm.leaderboardNames[3], RowName(gm.playerRank, gm.player->catName));
    Hud::SetText(gm.leaderboardScores.size() > 3 ? gm.leaderboardScores[3] : nullptr, std::to_string(gm.playerScore));
}

}  // namespace game
