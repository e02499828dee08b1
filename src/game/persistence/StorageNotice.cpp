#include "game/persistence/StorageNotice.h"

#include "engine/storage/StoredSettings.h"
#include "game/persistence/SaveManager.h"

namespace game {
namespace {

// The last part of a storage message ("…: database is locked") is the part a player can read.
std::string ShortReason(const std::string& problem) {
    const auto cut = problem.rfind(": ");
    return cut == std::string::npos ? problem : problem.substr(cut + 2);
}

}  // namespace

void StorageNotice::OnEnable() { RestartCoroutine(watch_, Watch()); }

engine::Task StorageNotice::Watch() {
    while (true) {
        co_await engine::WaitUntil{[this] {
            Collect();
            return !queue_.empty();
        }};
        if (show) show(queue_.front());
        queue_.pop_front();
        co_await engine::WaitRealSeconds{kNoticeSeconds};
    }
}

void StorageNotice::Collect() {
    if (!engine::StoredSettings::HasInstance()) return;
    const engine::StoredSettings& settings = engine::StoredSettings::Instance();
    const SaveManager* save = SaveManager::Instance();
    if (!damageShown_ && (!settings.SetAsideFiles().empty() || (save && save->DamageSetAside()))) {
        damageShown_ = true;
        queue_.push_back(kDamagedText);
    }
    const std::string& problem = settings.Problem();
    if (!problem.empty() && problem != shownProblem_ && ShortReason(problem) != ShortReason(shownProblem_))
        queue_.push_back(kNotSavingText + ShortReason(problem));
    if (!problem.empty()) shownProblem_ = problem;
}

}  // namespace game
