#pragma once
// Tells the player on screen that progress cannot be stored at the moment (a locked, read-only or full
// settings file; once until storing works again) and, once, that damaged stored data was set aside, so a
// reset looks explained.
// The scene assembly hands it the function that shows a toast.
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class StorageNotice : public engine::Component {
public:
    // Short enough for the toast; the log line gives the reason.
    static constexpr const char* kNotSavingText = "Progress is not being saved";
    static constexpr const char* kDamagedText = "Damaged progress was set aside";
    // Seconds a notice stays before the next one takes its place.
    static constexpr float kNoticeSeconds = 2.5f;

    std::function<void(const std::string&)> show;

    void OnEnable() override;

private:
    engine::Task Watch();
    void Collect();

    engine::Coroutine watch_;
    std::deque<std::string> queue_;
    bool troubleShown_ = false;  // until storing works again
    bool damageShown_ = false;
};

}  // namespace game
