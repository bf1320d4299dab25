# make        builds build/crib (Release)
# make play   builds and starts the game
# make test   builds and runs every test, then the unit tests again under the sanitizers
BUILD  ?= build
ASAN   ?= build-asan
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE  ?= cmake

.PHONY: all play test sanitize clean

all:
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

play: all
	@./$(BUILD)/crib

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer over the unit tests.
sanitize:
	@$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRIB_SANITIZE=ON >/dev/null
	@$(CMAKE) --build $(ASAN) -j $(JOBS) --target crib_tests

test: all sanitize
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -E '^e2e\.'

clean:
	rm -rf $(BUILD) $(ASAN)
