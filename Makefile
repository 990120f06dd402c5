# The two everyday commands are `make run` and `make test`; both install what
# is missing first. Each build tree has its configure line in
# CMakePresets.json: build/ (the program and its tests), build-asan/ (the core
# under AddressSanitizer and UBSan), build-fuzz/ (clang, libFuzzer),
# build-bench/ (optimised, with Google Benchmark).

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300

.PHONY: all deps test-deps bench-deps build run package test test-main test-leaks test-asan test-fuzz bench bench-startup fuzz pictures clean

all: build

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps test

bench-deps:
	@scripts/install-deps bench

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	build/ui/tpm

# The Debian package, build/tpm_VERSION_ARCH.deb.
package: build
	cd build && cpack -G DEB

# The main tests run last, so that their summary closes the output.
test: test-asan test-fuzz test-leaks test-main

test-main: test-deps build
	ctest --preset default -j $(JOBS)

# The window tests once more under valgrind: any definite leak fails them.
test-leaks: test-deps build
	QT_QPA_PLATFORM=offscreen valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite \
	  --show-leak-kinds=definite --error-exitcode=1 \
	  build/ui/ui_tests --gtest_brief=1

# The core and the companion tool once more, under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report stops the test.
test-asan: test-deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

build-fuzz/fuzz/number_text_fuzzer: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# A short run over the committed seed corpus; new inputs go to a scratch folder.
test-fuzz: build-fuzz/fuzz/number_text_fuzzer
	fuzz/run build-fuzz/fuzz/number_text_fuzzer 20

fuzz: build-fuzz/fuzz/number_text_fuzzer
	fuzz/run build-fuzz/fuzz/number_text_fuzzer $(FUZZ_SECONDS)

bench: bench-deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	build-bench/bench/tpm_bench

# Redraws the program's pictures and the README's window pictures.
pictures: build
	QT_QPA_PLATFORM=offscreen build/tools/make_pictures/make_pictures ui/resources packaging/icons
	tools/render-windows
	tools/render-handout

# Start-up time and peak memory of tpm beside a bare Qt window, under Xvfb.
bench-startup: bench-deps build
	bench/startup/run build

clean:
	rm -rf build build-asan build-fuzz build-bench
