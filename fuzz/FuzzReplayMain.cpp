// Runs a fuzz target without libFuzzer (GCC builds): every file of the corpus folders given, then
// mutations of them (bit flips, cut-offs, splices, repeated bytes) drawn from a fixed seed, until the
// time given with -max_total_time=S has passed. A crash or a sanitizer report fails the run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target this driver is linked with; C linkage has to match on both sides.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Works on its own copy of the input and returns it. Mutants never join the corpus, so each one is
// a single mutation away from a given file.
std::string Mutate(std::string input, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
    // An index below n, or 0 for n = 0, which avoids a modulo by zero. Callers pass size() + 1
    // when they want a position, so that the end counts too.
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    switch (rng() % 5) {
    case 0:
        // One to eight single-bit flips; an empty input has no byte to flip and stays as it is.
        for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n && !input.empty(); ++i)
            input[pick(input.size())] ^= static_cast<char>(1u << (rng() % 8));
        break;
    // The new length is 0 to the old size, so this only shortens or keeps the input.
    case 1: input.resize(pick(input.size() + 1)); break;
    case 2: {
        const std::string& other = corpus[pick(corpus.size())];
        // Joins a head of one input to a tail of another: "abcd" with at = 2 and "wxyz" with from
        // = 3 give "abz".
        const size_t at = pick(input.size() + 1), from = pick(other.size() + 1);
        input = input.substr(0, at) + other.substr(from);
        break;
    }
    case 3: {
        const size_t at = pick(input.size() + 1);
        input.insert(at, std::string(1 + rng() % 64, static_cast<char>(rng() % 256)));
        break;
    }
    default: {
        // Text that strains parsers: 2147483648 is one more than a 32-bit int holds, 1e309
        // overflows a double, and the bytes ff fe are not valid UTF-8.
        static const char* const kTokens[] = {"-1", "2147483648", "1e309", "nan", "\"", "{", "}", "[", "]", "<",
                                              ">", "&#0;", "\xff\xfe", "\0", ",", "\r\n", "99999999999999999999"};
        const size_t at = pick(input.size() + 1);
        input.insert(at, kTokens[pick(std::size(kTokens))]);
    }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    double maxSeconds = 0;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-max_total_time=", 0) == 0) {
            // 16 is the length of "-max_total_time=". Without the flag the limit stays 0 and
            // hardly anything beyond the corpus runs.
            maxSeconds = std::atof(arg.c_str() + 16);
            continue;
        }
        if (arg[0] == '-') continue;  // other libFuzzer flags mean nothing here
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // The error code overload returns false for a missing path instead of throwing. Folders
        // are read one level deep.
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) files.push_back(entry.path());
        } else {
            files.emplace_back(arg);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // One empty input keeps the modulo by corpus.size() below from dividing by zero.
    if (corpus.empty()) corpus.emplace_back();
    for (const std::string& input : corpus)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    std::mt19937_64 rng(20261223);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    long runs = static_cast<long>(corpus.size());
    while (std::chrono::steady_clock::now() < end) {
        const std::string input = Mutate(corpus[rng() % corpus.size()], corpus, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++runs;
    }
    std::printf("%ld inputs, no crash\n", runs);
    return 0;
}
