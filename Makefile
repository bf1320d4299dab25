# make           builds the game alone: build/crib (Release)
# make play      builds the game and starts it
# make test      checks the packages the tests need (scripts/need-packages), builds every
#                target in build/, build-asan/ and build-tsan/, and runs every test
# make deb       builds the Debian package, build-deb/crib_VERSION_ARCH.deb (CPack)
# make format    formats the C++ sources with clang-format (scripts/check-format checks them)
# make fuzz      builds the fuzz targets with clang++ and libFuzzer (build-fuzz/key-stream-fuzz,
#                and the readers of the saved games: journal-fuzz, results-fuzz)
# make fuzz-run  runs it for FUZZ_SECONDS from the seed corpus in fuzz/corpus
#
# WERROR=ON makes warnings errors (.ci/run sets it); JOBS is the number of build jobs.
BUILD  ?= build
ASAN   ?= build-asan
TSAN   ?= build-tsan
FUZZ   ?= build-fuzz
DEB    ?= build-deb
FUZZ_SECONDS ?= 60
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE  ?= cmake
WERROR ?= OFF
CLANG_FORMAT ?= clang-format

CONFIGURE = $(CMAKE) -DCRIB_WERROR=$(WERROR)

.PHONY: all play everything sanitize tsan test deb format fuzz fuzz-run clean

all:
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS) --target crib

play: all
	@./$(BUILD)/crib

# Every target of the Release build: the game, the tests and the benchmark programs (the sound
# test runs tone-measure).
everything:
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

# The sanitizer build: everything again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(CONFIGURE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRIB_SANITIZE=ON >/dev/null
	@$(CMAKE) --build $(ASAN) -j $(JOBS)

# The tone port's audio thread under ThreadSanitizer: only the host and the tone tests.
tsan:
	@$(CONFIGURE) -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRIB_TSAN=ON >/dev/null
	@$(CMAKE) --build $(TSAN) -j $(JOBS)

# The whole suite in build/, the tone tests under ThreadSanitizer, then the whole suite again
# on the sanitized build: the end-to-end tests then run the sanitized binary (faketime's library
# is preloaded before the sanitizer's runtime, which verify_asan_link_order=0 allows). The
# packages are checked first, so that a missing one stops the run before anything is built.
test:
	@scripts/need-packages
	@$(MAKE) --no-print-directory everything tsan sanitize
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp \
	  ctest --test-dir $(TSAN) --output-on-failure --no-tests=error -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) --output-on-failure --no-tests=error -j $(JOBS)

# The Debian package: the game alone, built with all of Debian's hardening flags
# (dpkg-buildflags), installed under /usr as a Debian game is, and packed by CPack with the
# dependencies dpkg-shlibdeps finds. The packages it needs are checked first.
deb:
	@scripts/need-packages deb
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  $(CONFIGURE) -S . -B $(DEB) -DCMAKE_BUILD_TYPE=Release -DCRIB_TESTS=OFF -DCRIB_DEBIAN=ON \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@$(CMAKE) --build $(DEB) -j $(JOBS) --target crib crib-gzipped
	@cd $(DEB) && cpack -G DEB >/dev/null
	@ls $(DEB)/*.deb

format:
	@find src tests bench fuzz -name '*.cpp' -o -name '*.hpp' | sort | xargs $(CLANG_FORMAT) -i

# The fuzz target, built by clang++ with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (Debian: clang). Not part of make test.
fuzz:
	@$(CONFIGURE) -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCRIB_FUZZ=ON -DCRIB_TESTS=OFF >/dev/null
	@$(CMAKE) --build $(FUZZ) -j $(JOBS) --target key-stream-fuzz journal-fuzz results-fuzz

# New inputs go to $(FUZZ)/corpus, findings to $(FUZZ)/; the seed corpus is only read.
fuzz-run: fuzz
	@mkdir -p $(FUZZ)/corpus
	./$(FUZZ)/key-stream-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=20 \
	  -artifact_prefix=$(FUZZ)/ $(FUZZ)/corpus fuzz/corpus

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ) $(DEB)
