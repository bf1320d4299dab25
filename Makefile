# make        builds build/crib (Release)
# make play   builds and starts the game
# make test   builds and runs every test, then all of them again under the sanitizers
# make fuzz   builds the fuzz target with clang++ and libFuzzer (build-fuzz/key-stream-fuzz)
# make fuzz-run  runs it for FUZZ_SECONDS from the seed corpus in fuzz/corpus
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE  ?= cmake

.PHONY: all play test sanitize fuzz fuzz-run clean

all:
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

play: all
	@./$(BUILD)/crib

# The sanitizer build: everything again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRIB_SANITIZE=ON >/dev/null
	@$(CMAKE) --build $(ASAN) -j $(JOBS)

# The whole suite twice, the second time on the sanitized build: the end-to-end tests then run
# the sanitized binary (faketime's library is preloaded before the sanitizer's runtime, which
# verify_asan_link_order=0 allows).
test: all sanitize
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) --output-on-failure --no-tests=error -j $(JOBS)

# The fuzz target, built by clang++ with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (Debian: clang). Not part of make test.
fuzz:
	@$(CMAKE) -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCRIB_FUZZ=ON -DCRIB_TESTS=OFF >/dev/null
	@$(CMAKE) --build $(FUZZ) -j $(JOBS) --target key-stream-fuzz

# New inputs go to $(FUZZ)/corpus, findings to $(FUZZ)/; the seed corpus is only read.
fuzz-run: fuzz
	@mkdir -p $(FUZZ)/corpus
	./$(FUZZ)/key-stream-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=20 \
	  -artifact_prefix=$(FUZZ)/ $(FUZZ)/corpus fuzz/corpus

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
