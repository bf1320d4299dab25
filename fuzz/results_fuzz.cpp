// libFuzzer target: the input is the text of a results file. Every line is read or skipped,
// never both; a result read is written back as a line that reads the same.
#include <cstdio>
#include <string>
#include <string_view>

#include "store/results.hpp"

namespace {

[[noreturn]] void problem(const char* what) {
    std::fprintf(stderr, "results_fuzz: %s\n", what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 0;
    for (std::size_t pos = 0; pos < text.size(); ++lines) {
        const std::size_t nl = text.find('\n', pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    std::size_t each = 0;
    const crib::store::ResultsScan scan =
        crib::store::scanResults(text, [&](const crib::store::ResultRecord& r) {
            ++each;
            const std::string line = crib::store::formatResult(r);
            if (line.empty()) problem("a result read cannot be written");
            const auto back = crib::store::parseResult(line);
            if (!back || !(*back == r)) problem("a result written reads back differently");
        });
    if (each != scan.read) problem("results counted and results handed over differ");
    if (scan.read + scan.skippedLines.size() > lines) problem("more results than lines");
    for (std::size_t i = 1; i < scan.skippedLines.size(); ++i)
        if (scan.skippedLines[i] <= scan.skippedLines[i - 1]) problem("skipped lines out of order");
    return 0;
}
