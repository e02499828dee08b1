/*
 * Turns a recorded run into checksummed line-based text and back. Writing puts a header, the
 * version, seed and facts first, then one line per frame and a frame count, and hashes all of that
 * into the last line. Reading goes the other way round: the magic word and checksum are verified
 * over the whole text before a line is parsed, then each line goes through a LineReader that names
 * the line in its errors. Writer and reader both carry the last stick value from frame to frame,
 * so frames must be handled in order. Save and Load wrap this text in file access.
 */
#include "engine/input/InputRecording.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

constexpr const char* kMagic = "catarena-replay";
constexpr const char* kChecksum = "sha256 ";

// Writes each digest byte as two lowercase digits, high half first: 0xa7 gives 10 and 7, so "a7".
// SHA-256 has 32 bytes, which makes 64 characters.
std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw RecordingError("the recording's checksum cannot be computed");
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// Floats as hexadecimal text, so every bit comes back.
std::string Real(float value) {
    // The hex form has no "0x" prefix: 0.5 becomes "1p-1" and 0.15625 (1.25 / 8) becomes "1.4p-3".
    // LineReader::Float parses the same form.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex).ptr;
    return std::string(buffer, end);
}

// Encoding keeps spaces and line breaks in names and values from splitting a record. Empty text
// becomes "-", because an empty field would vanish between the blanks and Word would miss it;
// Decode64 turns "-" back into empty text.
std::string Text64(const std::string& text) { return text.empty() ? "-" : Base64::Encode(text); }

// Reads the fields of one line; every failure names the line.
class LineReader {
public:
    LineReader(std::string line, int number) : in_(std::move(line)), number_(number) {}

    std::string Word() {
        std::string word;
        if (!(in_ >> word)) Fail("a field is missing");
        return word;
    }
    bool More() {
        // Skipping blanks first means trailing spaces or a carriage return do not count as another
        // field.
        in_ >> std::ws;
        return !in_.eof();
    }
    // The comma-separated parts of a token.
    std::vector<std::string> Parts(const std::string& token, size_t count) {
        // Empty parts are kept, so "1," gives "1" and "", and the number parsers then refuse the
        // empty one.
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t comma; (comma = token.find(',', start)) != std::string::npos; start = comma + 1)
            parts.push_back(token.substr(start, comma - start));
        parts.push_back(token.substr(start));
        if (parts.size() != count) Fail("\"" + token + "\" is not an input event");
        return parts;
    }
    float Float(const std::string& text) {
        float value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::hex);
        // The whole text must be used up, so "1p-1x" fails. Infinity and NaN parse as floats but
        // are refused, which keeps them out of the replayed frames.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail("\"" + text + "\" is not a number");
        return value;
    }
    template <typename Int>
    Int Integer(const std::string& text, Int min, Int max) {
        Int value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars reports overflow of Int itself, and the range check covers the rest. With an
        // unsigned Int a minus sign is already a parse error.
        if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
            Fail("\"" + text + "\" is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return value;
    }
    std::string Decode64(const std::string& text) {
        if (text == "-") return {};
        try {
            const Bytes bytes = Base64::Decode(text);
            return std::string(bytes.begin(), bytes.end());
        } catch (const CryptoError&) {
            // Fail never returns, so this path needs no return value. The Base64 error is replaced
            // by one that names the line.
            Fail("\"" + text + "\" is not Base64 text");
        }
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw RecordingError("line " + std::to_string(number_) + ": " + what);
    }

private:
    std::istringstream in_;
    int number_;
};

// A frame is its step followed by tokens whose first letter gives the kind: step 1/64 with E
// pressed is "frame 1p-6 k5,1". Order is kept within keys, pointers and text, not between them.
// Keys, pointer types and text kinds are stored as enum numbers, so inserting a value in the
// middle of those enums changes what existing recordings mean.
void WriteFrame(std::ostream& out, const InputRecording::Frame& frame, Vec2& stick) {
    out << "frame " << Real(frame.step);
    const FrameInput& in = frame.input;
    // The stick is written only when it changes. For x values 0, 0.5, 0.5 only the second frame
    // has an "s" token. ReadFrame relies on the same starting value, zero.
    if (in.stick.x != stick.x || in.stick.y != stick.y) out << " s" << Real(in.stick.x) << ',' << Real(in.stick.y);
    stick = in.stick;
    for (const auto& [key, down] : in.keys) out << " k" << int(key) << ',' << (down ? 1 : 0);
    for (const PointerEvent& p : in.pointers)
        out << " p" << int(p.type) << ',' << p.id << ',' << Real(p.position.x) << ',' << Real(p.position.y);
    for (const TextInputEvent& t : in.text) out << " t" << int(t.kind) << ',' << Text64(t.text);
    out << "\n";
}

InputRecording::Frame ReadFrame(LineReader& line, Vec2& stick) {
    InputRecording::Frame frame;
    frame.step = line.Float(line.Word());
    // Float accepts negative values, so the step needs its own check; zero is allowed.
    if (frame.step < 0) line.Fail("a frame's time step is below 0");
    FrameInput& in = frame.input;
    while (line.More()) {
        const std::string token = line.Word();
        // Word never returns an empty string, so the first character exists and substr(1) is valid
        // even for a one-letter token.
        const std::string body = token.substr(1);
        switch (token[0]) {
        case 's': {
            auto parts = line.Parts(body, 2);
            stick = {line.Float(parts[0]), line.Float(parts[1])};
            break;
        }
        case 'k': {
            auto parts = line.Parts(body, 2);
            // The range leaves out Unknown (0) and Count, so the cast always gives a real key.
            in.keys.emplace_back(Key(line.Integer(parts[0], 1, int(Key::Count) - 1)), line.Integer(parts[1], 0, 1) == 1);
            break;
        }
        case 'p': {
            auto parts = line.Parts(body, 4);
            PointerEvent p;
            p.type = PointerEvent::Type(line.Integer(parts[0], 0, int(PointerEvent::Type::Cancel)));
            // The lower bound is the mouse's id, -1; fingers count from 0.
            p.id = line.Integer(parts[1], PointerEvent::kMouseId, 1 << 20);
            p.position = {line.Float(parts[2]), line.Float(parts[3])};
            in.pointers.push_back(p);
            break;
        }
        case 't': {
            auto parts = line.Parts(body, 2);
            TextInputEvent t;
            t.kind = TextInputEvent::Kind(line.Integer(parts[0], 0, int(TextInputEvent::Kind::Submit)));
            t.text = line.Decode64(parts[1]);
            in.text.push_back(std::move(t));
            break;
        }
        default: line.Fail("\"" + token + "\" is not an input event");
        }
    }
    // Set on every frame, whether or not it had an "s" token, so an unchanged stick carries over
    // from the frame before.
    in.stick = stick;
    return frame;
}

}  // namespace

std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << kMagic << ' ' << kFormat << "\n";
    out << "version " << Text64(version) << "\n";
    out << "seed " << seed << "\n";
    // The map iterates in name order, so equal facts give equal text and an equal checksum.
    for (const auto& [name, value] : facts) out << "fact " << Text64(name) << ' ' << Text64(value) << "\n";
    Vec2 stick{};
    for (const Frame& frame : frames) WriteFrame(out, frame, stick);
    out << "frames " << frames.size() << "\n";
    std::string text = out.str();
    // The hash covers everything up to and including the line break before the checksum line, the
    // same range FromText cuts out.
    return text + kChecksum + Sha256Hex(text) + "\n";
}

InputRecording InputRecording::FromText(const std::string& text, const std::string& expectedVersion) {
    // Checked before the checksum, so a foreign file is called not a replay instead of damaged.
    if (text.rfind(kMagic, 0) != 0) throw RecordingError("it is not a Cat Arena replay");
    // The last occurrence is taken, and it must start a line, so a match inside another record is
    // not accepted as the checksum.
    const size_t sum = text.rfind(kChecksum);
    if (sum == std::string::npos || (sum > 0 && text[sum - 1] != '\n'))
        throw RecordingError("it is damaged: its checksum is missing (cut short?)");
    // Line ends after the checksum are ignored. A changed line end anywhere before it alters the
    // hash and is refused.
    std::string stated = text.substr(sum + std::char_traits<char>::length(kChecksum));
    while (!stated.empty() && (stated.back() == '\n' || stated.back() == '\r')) stated.pop_back();
    if (stated != Sha256Hex(std::string_view(text).substr(0, sum)))
        throw RecordingError("it is damaged: its checksum does not match its content");

    InputRecording recording;
    std::istringstream in(text.substr(0, sum));
    std::string raw;
    int number = 0;
    bool counted = false;
    Vec2 stick{};
    while (std::getline(in, raw)) {
        LineReader line(raw, ++number);
        const std::string kind = line.Word();
        if (number == 1) {
            // The format is settled on the first line, before any record whose meaning could
            // depend on it is read.
            const int format = line.Integer(line.Word(), 0, 1 << 20);
            if (format != kFormat)
                throw RecordingError("it is in replay format " + std::to_string(format) + "; this version plays format " +
                                     std::to_string(kFormat));
        } else if (kind == "version") {
            recording.version = line.Decode64(line.Word());
            // ToText writes the version ahead of the frames, so a recording from another version
            // is refused before its frames are parsed.
            if (!expectedVersion.empty() && recording.version != expectedVersion)
                throw RecordingError("it was recorded by version " + recording.version + " of the game; this is version " +
                                     expectedVersion + ", which plays its own recordings only");
        } else if (kind == "seed") {
            recording.seed = line.Integer(line.Word(), uint64_t{0}, UINT64_MAX);
        } else if (kind == "fact") {
            std::string name = line.Decode64(line.Word());
            recording.facts[name] = line.Decode64(line.Word());
        } else if (kind == "frame") {
            recording.frames.push_back(ReadFrame(line, stick));
        } else if (kind == "frames") {
            // Compares with the frames read so far, so this record has to follow them, as ToText
            // writes it.
            if (line.Integer(line.Word(), size_t{0}, SIZE_MAX) != recording.frames.size())
                line.Fail("the frame count does not match the frames");
            counted = true;
        } else {
            line.Fail("\"" + kind + "\" is not a replay record");
        }
    }
    if (!counted) throw RecordingError("it is damaged: the frame count is missing");
    return recording;
}

void InputRecording::Save(const std::filesystem::path& file) const {
    // The temporary file sits in the same directory, so the rename stays on one file system. A
    // failed write leaves an earlier recording under the final name untouched.
    const std::filesystem::path temporary = file.string() + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToText();
        // Closing flushes the buffer, so an error such as a full disk shows up in the stream state
        // tested next.
        out.close();
        if (!out) throw RecordingError("the replay cannot be written to " + temporary.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw RecordingError("the replay cannot be written to " + file.string());
    }
}

InputRecording InputRecording::Load(const std::filesystem::path& file, const std::string& expectedVersion) {
    std::ifstream in(file, std::ios::binary);
    // On some platforms a directory opens without an error, hence the separate test.
    if (!in || std::filesystem::is_directory(file)) throw RecordingError("the replay " + file.string() + " cannot be read");
    std::ostringstream text;
    // An empty file adds nothing to the text, and FromText then refuses it for lacking the magic
    // word.
    text << in.rdbuf();
    try {
        return FromText(text.str(), expectedVersion);
    } catch (const RecordingError& e) {
        // Adds the file's path to the reason given by FromText, keeping the exception type.
        throw RecordingError("the replay " + file.string() + " cannot be played: " + e.what());
    }
}

}  // namespace engine
