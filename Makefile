# The two commands of the README:
#   make run    install what is missing, build, and run the main job
#   make test   install what is missing, build, and run every test (normal and sanitizer builds)
# Other targets: build, asan, fuzz, bench, managed, clean.

JOBS     ?= $(shell nproc)
BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
WERROR   ?= $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 30

.PHONY: run test setup setup-extras build asan fuzz bench managed clean

setup:
	@scripts/setup.sh

setup-extras:
	@scripts/setup.sh --with-extras

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABRIX_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-main.sh $(BUILD)

asan: setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTABRIX_SANITIZE=ON -DTABRIX_WERROR=$(WERROR)
	cmake --build $(ASAN) -j $(JOBS)

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

managed: setup-extras
	@if [ -x managed_export/run-tests.sh ]; then managed_export/run-tests.sh; fi

test: setup-extras build asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz
	$(MAKE) --no-print-directory managed

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
