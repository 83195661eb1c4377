# Two commands set everything up: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

ASAN_BUILD ?= $(BUILD)-asan
CTEST = QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: run test test-sanitize bench deps configure build format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DSTUDIO_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/kelvra-studio

# The whole suite, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build
	cd $(BUILD) && $(CTEST)
	@$(MAKE) --no-print-directory test-sanitize

test-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DSTUDIO_SANITIZE=ON -DSTUDIO_BENCH=OFF -DSTUDIO_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 $(CTEST)

bench: build
	@scripts/run-bench $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
