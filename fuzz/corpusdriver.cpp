// Runs a fuzz target over every file of the folders (or files) given, so
// that a past failure stays an ordinary test failure in a normal build.
//   fuzz_corpora NAME CORPUS_DIR|FILE...

#include "fuzzcheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace aquivo::fuzz {
namespace {

// A function-local static is built on its first call, so an addTarget made while other files'
// statics are being initialised still finds the map ready.
std::map<std::string, TargetEntry> &targets()
{
    static std::map<std::string, TargetEntry> byName;
    return byName;
}

} // namespace

bool addTarget(const char *name, TargetEntry entry)
{
    // emplace keeps the first entry under a repeated name and reports false, and fail then stops
    // the run.
    if (!targets().emplace(name, entry).second)
        fail("each fuzz target has a name of its own", __FILE__, __LINE__);
    return true;
}

} // namespace aquivo::fuzz

int main(int argc, char **argv)
{
    const auto &targets = aquivo::fuzz::targets();
    // With no name, or with an unknown one, the usage line lists every registered name in the
    // map's sorted order.
    const auto target = argc > 1 ? targets.find(argv[1]) : targets.end();
    if (target == targets.end()) {
        std::fprintf(stderr, "usage: %s NAME CORPUS_DIR|FILE...\nNAME is one of:", argv[0]);
        for (const auto &[name, entry] : targets)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path arg(argv[i]);
        std::error_code error;
        // The error_code forms report a missing path as neither kind instead of throwing. A folder
        // is read one level deep, and only its regular files are taken.
        if (fs::is_directory(arg, error)) {
            for (const fs::directory_entry &entry : fs::directory_iterator(arg))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (fs::is_regular_file(arg, error)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 2;
        }
    }
    // An empty corpus would pass without testing anything.
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s %s CORPUS_DIR|FILE... (no inputs found)\n", argv[0], argv[1]);
        return 2;
    }
    // Directory order is unspecified, so sorting makes every run feed the inputs in the same
    // order.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The name is printed before the target runs, so an input that stops the run is the last
        // one named.
        std::fprintf(stderr, "%s (%zu bytes)\n", path.c_str(), bytes.size());
        target->second(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs ran\n", inputs.size());
    return 0;
}
