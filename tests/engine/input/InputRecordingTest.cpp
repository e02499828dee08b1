/*
 * Checks that recorded frame input turns into text and back without loss, and that a text or file
 * which cannot be played is refused with a RecordingError saying why. Sample builds a recording
 * from values that are hard to write as text; the tests then read it back whole, or damage it
 * first. The reader is given the version of the running game, and a recording from another version
 * is refused.
 */
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using engine::FrameInput;
using engine::InputRecording;
using engine::Key;
using engine::PointerEvent;
using engine::RecordingError;
using engine::TextInputEvent;

InputRecording Sample() {
    InputRecording r;
    r.version = "7.3";
    // The largest 64-bit value: it would be lost in a signed number or a double.
    r.seed = 18446744073709551615ULL;
    // The name holds a space and the value holds quotes, a line break and multi-byte characters,
    // so none of these may be taken for the format's own separators.
    r.facts["setting save"] = "x<Save a=\"1\">\n  two lines, spaces and 中文</Save>";
    r.facts["empty"] = "";
    FrameInput first;
    first.keys = {{Key::Space, true}, {Key::PadDPadLeft, false}};
    // The nextafter value is the float just above 1; written with too few digits it would read
    // back as 1.
    first.pointers = {{PointerEvent::Type::Down, 7, {0.1f, 1919.999f}},
                      {PointerEvent::Type::Move, PointerEvent::kMouseId, {-3.0e-7f, std::nextafter(1.0f, 2.0f)}}};
    // An event with empty text is still an event and must come back as one.
    first.text = {{TextInputEvent::Kind::Insert, "猫 a b"}, {TextInputEvent::Kind::Compose, ""}};
    first.stick = {0.25f, -1};
    FrameInput second;  // nothing new: the stick stays where it was
    second.stick = first.stick;
    FrameInput third;  // the stick let go
    third.pointers = {{PointerEvent::Type::Cancel, 3, {540, 960}}};
    r.frames = {{1.0f / 60, first}, {0.1234567f, second}, {0, third}};
    return r;
}

// The size checks guard the indexing below. An ASSERT in a helper ends only the helper, so the
// calling test goes on with the next frame.
void ExpectSame(const FrameInput& a, const FrameInput& b) {
    EXPECT_EQ(a.keys, b.keys);
    ASSERT_EQ(a.pointers.size(), b.pointers.size());
    for (size_t i = 0; i < a.pointers.size(); ++i) {
        EXPECT_EQ(a.pointers[i].type, b.pointers[i].type);
        EXPECT_EQ(a.pointers[i].id, b.pointers[i].id);
        EXPECT_EQ(a.pointers[i].position, b.pointers[i].position);  // bit for bit
    }
    ASSERT_EQ(a.text.size(), b.text.size());
    for (size_t i = 0; i < a.text.size(); ++i) {
        EXPECT_EQ(a.text[i].kind, b.text[i].kind);
        EXPECT_EQ(a.text[i].text, b.text[i].text);
    }
    EXPECT_EQ(a.stick, b.stick);
}

TEST(InputRecording, EveryFrameComesBackExactly) {
    const InputRecording original = Sample();
    const InputRecording back = InputRecording::FromText(original.ToText(), "7.3");
    EXPECT_EQ(back.version, "7.3");
    EXPECT_EQ(back.seed, original.seed);
    EXPECT_EQ(back.facts, original.facts);
    ASSERT_EQ(back.frames.size(), original.frames.size());
    for (size_t i = 0; i < back.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].step, original.frames[i].step);
        ExpectSame(back.frames[i].input, original.frames[i].input);
    }
}

TEST(InputRecording, RefusesWhatCannotBePlayedSayingWhy) {
    const std::string good = Sample().ToText();
    std::string flipped = good;
    // Flips the lowest bit of one byte within a frame line; the length stays the same, so only the
    // checksum can tell.
    flipped[good.find("frame ") + 8] ^= 1;
    InputRecording other = Sample();
    other.version = "7.4";
    // The checksum stands at the end of the text. Half a text has lost it and reports it missing,
    // while a text short of its last ten characters still has part of it and reports a mismatch.
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"a byte changed", flipped, "checksum does not match"},
        {"cut short", good.substr(0, good.size() / 2), "checksum is missing"},
        {"checksum line cut", good.substr(0, good.size() - 10), "checksum does not match"},
        {"another version", other.ToText(), "recorded by version 7.4 of the game; this is version 7.3"},
        {"not a replay", "PNG\r\n", "not a Cat Arena replay"},
        {"empty", "", "not a Cat Arena replay"},
    };
    for (const Case& c : cases) {
        try {
            InputRecording::FromText(c.text, "7.3");
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(InputRecording, AFileCutShortOrMissingIsRefusedAndSavingReplacesAWholeFile) {
    // The process id keeps test runs that share the temporary folder from using the same file.
    const auto file = std::filesystem::temp_directory_path() / ("input-recording-" + std::to_string(getpid()));
    Sample().Save(file);
    EXPECT_EQ(InputRecording::Load(file, "").frames.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
    // Five bytes off the end cut into the checksum, like the shortened text in the test above.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);
    EXPECT_THROW(InputRecording::Load(file, ""), RecordingError);
    std::filesystem::remove(file);
    try {
        InputRecording::Load(file, "");
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const RecordingError& e) {
        // The message must name the path, so that the user can tell which file is missing.
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

}  // namespace
