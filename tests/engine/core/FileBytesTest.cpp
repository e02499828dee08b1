/*
 * Writes files of known bytes into a scratch folder and checks that FileBytes::Read returns them
 * exactly, or no value when there is no file to read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "support/ScratchFolder.h"

using engine::FileBytes;

namespace {
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(FileBytesTest, ReadsEveryByteOfFilesOfAnySize) {
    ScratchFolder folder;
    std::vector<uint8_t> large(3 * 1024 * 1024 + 17);
    // The second term shifts the pattern, which would otherwise repeat every 256 bytes and could
    // hide blocks read twice or swapped.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 31 + i / 977);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"zeros and high bytes", {0, 0, 255, 0, 13, 10, 26, 0x80}},
        {"several megabytes", large},
    };
    for (const auto& c : cases) {
        Write(folder / c.name, c.bytes);
        auto read = FileBytes::Read(folder / c.name);
        // An empty file must still give a value, an empty one, unlike the missing file in the next
        // test.
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(*read, c.bytes) << c.name;
    }
}

TEST(FileBytesTest, AMissingFileOrAFolderReadsAsNothing) {
    ScratchFolder folder;
    EXPECT_FALSE(FileBytes::Read(folder / "missing.bin").has_value());
    EXPECT_FALSE(FileBytes::Read(folder.Path()).has_value());
}
