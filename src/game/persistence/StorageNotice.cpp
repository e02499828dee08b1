/*
 * Polls the stored settings and the save manager for trouble and shows the resulting notices one
 * after another. Collect runs inside the wait condition, so it is not called during the pause that
 * follows a notice.
 */
#include "game/persistence/StorageNotice.h"

#include "engine/storage/StoredSettings.h"
#include "game/persistence/SaveManager.h"

namespace game {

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
    const bool trouble = !settings.Problem().empty();
    if (trouble && !troubleShown_) queue_.push_back(kNotSavingText);
    // Remembering the last state queues the notice only when trouble begins; after a recovery, the
    // next trouble is announced again.
    troubleShown_ = trouble;
}

}  // namespace game
