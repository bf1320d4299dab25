// libFuzzer target: the input is the key stream of one whole game (see key_stream.hpp for
// how it is read); anything the watch finds wrong, and any fault the sanitizers see, stops
// the fuzzer with the input that caused it.
#include <cstdio>

#include "key_stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto r = crib::test::playKeyStream(data, size);
    if (!r.problem.empty()) {
        std::fprintf(stderr, "key_stream_fuzz: %s\n", r.problem.c_str());
        __builtin_trap();
    }
    return 0;
}
