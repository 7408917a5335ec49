# The two commands of the README:
#   make run    install what is missing, build, and run the main job
#   make test   install what is missing, build, and run every test (normal and sanitizer builds)
# Other targets: build, asan, fuzz, bench, managed, install (PREFIX, default /usr/local),
# package (a Debian package in $(BUILD)), clean.

JOBS     ?= $(shell nproc)
BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
WERROR   ?= $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 30
PREFIX   ?= /usr/local

.PHONY: run test setup setup-extras configure build build-run asan fuzz bench managed install \
        package clean

setup:
	@scripts/setup.sh

setup-extras:
	@scripts/setup.sh --with-extras

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABRIX_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs of the main job and the libraries they load, not the tests and benchmarks.
build-run: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

run: build-run
	@scripts/run-main.sh $(BUILD)

install: build-run
	cmake --install $(BUILD) --prefix $(abspath $(PREFIX))

package: build-run
	cd $(BUILD) && cpack -G DEB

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
