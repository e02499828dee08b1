#include "game/match/LiveRanking.h"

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

engine::SceneObject* At(const std::vector<engine::SceneObject*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}
}  // namespace

std::string LiveRanking::ShortName(const std::string& name) {
    // Counted and cut by characters, not bytes, so Chinese names are cut cleanly.
    std::u32string characters = engine::Utf8::Decode(name);
    if (characters.size() < 13) return name;
    return engine::Utf8::Encode(std::u32string_view(characters).substr(0, 12)) + ".";
}

void LiveRanking::printScores(GameManager& gm) {
    const int playerId = gm.player ? gm.player->catId : -1;
    FindLeaders(gm);
    if (playerPlace_ != 0 && gm.playerScore != 0) gm.playerRank = playerPlace_;
    if (gm.playerScore == 0 && !gm.firstRankFlag) {
        gm.firstRankFlag = true;
        gm.playerRank = engine::Random::RangeInclusive(gm.numberOfCats - 5, gm.numberOfCats);
    }
    bool playerOnTop = false;
    for (size_t i = 0; i < leaders_.size() && i < 3; ++i) playerOnTop |= leaders_[i]->catId == playerId;
    ShowCrown(gm);
    FillRows(gm, playerId, playerOnTop ? 4 : 3);
    ShowNumber(kills_, gm.playerboardKillText, gm.playerKillCount);
    ShowNumber(time_, gm.playerboardTimeText, static_cast<int>(gm.playerDieTime));
}

// One pass, highest score first: a fighter passes one listed before it only with more points, so equal
// scores keep list order (bots before the player, lower ids first). The player's place is one more than
// the fighters with more points plus those with as many listed before it.
void LiveRanking::FindLeaders(const GameManager& gm) {
    leaders_.clear();
    playerPlace_ = 0;
    const Cat* player = gm.player;
    const int playerScore = player ? player->progress.score : 0;
    int ahead = 0;
    bool playerSeen = false;
    constexpr size_t kFetchAhead = 12;
    const size_t count = gm.cats.size();
    for (size_t i = 0; i < count; ++i) {
        // The fighters lie apart in memory: each score is asked for a few fighters ahead.
        if (i + kFetchAhead < count) __builtin_prefetch(&gm.cats[i + kFetchAhead]->progress.score);
        const Cat* cat = gm.cats[i];
        if (cat == player) {
            playerSeen = true;
        } else if (player &&
                   (cat->progress.score > playerScore || (cat->progress.score == playerScore && !playerSeen))) {
            ++ahead;
        }
        size_t place = 0;
        while (place < leaders_.size() && leaders_[place]->progress.score >= cat->progress.score) ++place;
        if (place >= kRows) continue;
        if (leaders_.size() == kRows) leaders_.pop_back();
        leaders_.insert(leaders_.begin() + static_cast<std::ptrdiff_t>(place), cat);
    }
    if (playerSeen) playerPlace_ = ahead + 1;
}

// Only the leader wears the crown; the crowns are set again when the leader or the fighters changed.
void LiveRanking::ShowCrown(GameManager& gm) {
    if (leaders_.empty()) return;
    const Cat* leader = leaders_[0];
    if (crowned_.written && crowned_.leader == leader && crowned_.leaderId == leader->catId &&
        crowned_.fighters == gm.cats.size())
        return;
    for (Cat* cat : gm.cats)
        if (cat->firstRankCursor) cat->firstRankCursor->SetActive(cat->catId == leader->catId);
    crowned_ = {leader, leader->catId, gm.cats.size(), true};
}

void LiveRanking::FillRows(GameManager& gm, int playerId, size_t playerCount) {
    for (size_t k = 0; k < playerCount && k < leaders_.size(); ++k) {
        const Cat& entry = *leaders_[k];
        ShowRow(gm, k, static_cast<int>(k) + 1, entry.catName, entry.progress.score,
                playerCount == 4 && entry.catId == playerId);
    }
    if (playerCount != 3 || gm.leaderboardNames.size() < 4 || !gm.player) return;
    ShowRow(gm, 3, gm.playerRank, gm.player->catName, gm.playerScore, true);
}

// Row k: the rank and name, the score, white with the highlight for the player, grey otherwise.
void LiveRanking::ShowRow(GameManager& gm, size_t k, int rank, const std::string& name, int score, bool playerRow) {
    engine::SceneObject* nameText = At(gm.leaderboardNames, k);
    engine::SceneObject* scoreText = At(gm.leaderboardScores, k);
    engine::SceneObject* rowObject = gm.leaderBoard && k < gm.leaderBoard->ChildCount() ? &gm.leaderBoard->Child(k) : nullptr;
    engine::SceneObject* highlight = rowObject && rowObject->ChildCount() > 0 ? &rowObject->Child(0) : nullptr;
    const engine::Color color = playerRow ? engine::Color::White() : gm.greyColor;
    Row& shown = rows_[k];
    const bool sameTexts = shown.written && shown.nameText == nameText && shown.scoreText == scoreText;
    if (!sameTexts || shown.rank != rank || shown.name != name) Hud::SetText(nameText, RowName(rank, name));
    if (highlight && (!shown.written || shown.highlight != highlight || shown.playerRow != playerRow))
        highlight->SetActive(playerRow);
    if (!sameTexts || shown.color != color) {
        Hud::SetColor(nameText, color);
        Hud::SetColor(scoreText, color);
    }
    if (!sameTexts || shown.score != score) Hud::SetText(scoreText, std::to_string(score));
    if (shown.name != name) shown.name = name;
    shown.nameText = nameText;
    shown.scoreText = scoreText;
    shown.highlight = highlight;
    shown.rank = rank;
    shown.score = score;
    shown.playerRow = playerRow;
    shown.color = color;
    shown.written = true;
}

void LiveRanking::ShowNumber(Number& shown, engine::SceneObject* text, int value) {
    if (shown.written && shown.text == text && shown.value == value) return;
    Hud::SetText(text, std::to_string(value));
    shown = {text, value, true};
}

}  // namespace game
