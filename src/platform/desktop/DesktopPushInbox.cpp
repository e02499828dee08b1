/*
 * Collects notifications in a waiting list and hands them out frame by frame. Scan parses the
 * files of the inbox into that list; Poll runs Scan when its timer is due and then empties the
 * list through Deliver, so a file found in one Poll is delivered by that same Poll. Nothing goes
 * out before Poll runs, so handlers set before the first Poll also get the command-line texts.
 */
#include "platform/desktop/DesktopPushInbox.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/JavaBridge.h"
#include "platform/Platform.h"

namespace platform {

DesktopPushInbox::DesktopPushInbox(std::filesystem::path inbox, std::vector<std::string> commandLineTexts)
    : inbox_(std::move(inbox)) {
    for (std::string& text : commandLineTexts) waiting_.push_back({"Cat Arena", std::move(text)});
}

void DesktopPushInbox::SetHandlers(Handler received, Handler opened) {
    received_ = std::move(received);
    opened_ = std::move(opened);
}

// Only "body" is required. `error` may be null and is written only on failure. For example
// {"body":"Hi","additionalData":{"a":1}} gives an empty title and the additional data as the text
// {"a":1}.
std::optional<PushNotification> DesktopPushInbox::Parse(const std::string& text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<PushNotification> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With exceptions off, broken JSON comes back as a discarded value, which the next line tests.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    if (!json.contains("body") || !json["body"].is_string()) return fail("no text \"body\"");
    if (json.contains("title") && !json["title"].is_string()) return fail("\"title\" is not a text");
    PushNotification notification;
    notification.body = json["body"].get<std::string>();
    // value() throws when the key holds another type, so the check of "title" above has to come
    // first.
    notification.title = json.value("title", "");
    if (json.contains("displayType") && json["displayType"].is_string())
        notification.displayType = json["displayType"].get<std::string>();
    if (json.contains("additionalData") && !json["additionalData"].is_null()) {
        if (!json["additionalData"].is_object()) return fail("\"additionalData\" is not an object");
        notification.additionalData = json["additionalData"].dump();
    }
    return notification;
}

void DesktopPushInbox::Scan() {
    std::error_code ec;
    if (!std::filesystem::is_directory(inbox_, ec)) return;
    // The paths are gathered before any is handled, because the loop below removes and renames
    // files in the folder being listed.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(inbox_, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // oldest name first: deliveries keep their order
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string error;
        auto notification = Parse(text.str(), &error);
        if (notification) {
            std::filesystem::remove(file, ec);
            waiting_.push_back(std::move(*notification));
            continue;
        }
        engine::Log::Error("notification file " + file.string() + " set aside (" + error + ")");
        // The new extension keeps the next Scan from taking the file again: a.json becomes a.bad.
        std::filesystem::rename(file, std::filesystem::path(file).replace_extension(".bad"), ec);
    }
}

void DesktopPushInbox::Poll() {
    const double now = engine::Time::RealNow();
    // lastScan_ starts far in the past, so the first Poll scans. After a scan at 10.0, 10.4 is too
    // early and 11.0 is due; a clock that went back, say to 3.0, scans at once instead of waiting
    // to pass 11.0.
    if (now - lastScan_ >= kScanSeconds || now < lastScan_) {
        lastScan_ = now;
        Scan();
    }
    // The list is moved out first, so a handler that causes another Scan adds to a fresh list and
    // not to the one being looped over.
    auto due = std::move(waiting_);
    waiting_.clear();
    for (const PushNotification& n : due) Deliver(n);
}

void DesktopPushInbox::Deliver(const PushNotification& notification) {
    Platform::Bridge().ShowToast(notification.title.empty() ? notification.body
                                                            : notification.title + "：" + notification.body);
    if (received_) received_(notification);
}

}  // namespace platform
