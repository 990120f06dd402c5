# The two everyday commands are `make run` and `make test`; both install what
# is missing first. Each build tree has its configure line in
# CMakePresets.json: build/ (the program and its tests), build-asan/ (the core
# under AddressSanitizer and UBSan), build-fuzz/ (clang, libFuzzer),
# build-bench/ and build-bench-soft/ (optimised, with Google Benchmark),
# build-soft/ (core and
# tpm-calc in SoftExtended), build-aarch64/ (core and tpm-calc for ARM64,
# tested under qemu), build-web/core/ (the core and tpm-calc in
# WebAssembly, for the web site build-web/site/).
# The trees that run the tests once more (build-asan/, build-soft/,
# build-aarch64/) are built without full debugging information (line tables
# only, for the sanitizers' reports), which compiles faster (bench/RESULTS.md);
# to step through a failure there, configure the tree with -g.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
DIFFERENTIAL_OPERATIONS ?= 30000000

.PHONY: all help deps test-deps bench-deps web-deps sheets-deps clean-root-deps configure build run package test test-main test-leaks \
  test-asan test-soft test-aarch64 test-fuzz test-web test-clean-root bench bench-startup bench-web fuzz differential \
  build-aarch64 teacher-sheets pictures pictures-web web serve-web clean

all: build

help:
	@echo "make run            build tpm and tpm-calc only, then start tpm"
	@echo "make test           every test: sanitizers, fuzzing, SoftExtended, ARM64 under qemu, leaks, web,"
	@echo "                    then all tests of build/"
	@echo "make test-clean-root make test in a new minimal Debian 12 root (mmdebstrap): what a new machine gets"
	@echo "make build          the program, its tests and tools in build/"
	@echo "make package        the Debian package build/tpm_VERSION_ARCH.deb"
	@echo "make web            the web site in build-web/site/"
	@echo "make serve-web      serve the web site on port 8080"
	@echo "make bench          the core's benchmarks, x87 and SoftExtended (build-bench/, build-bench-soft/)"
	@echo "make bench-startup  start-up time and memory of tpm under Xvfb"
	@echo "make bench-web      load time and size of the web site"
	@echo "make fuzz           each libFuzzer target for FUZZ_SECONDS (default 300)"
	@echo "make differential   SoftExtended against the x87 unit, DIFFERENTIAL_OPERATIONS (default 30 million)"
	@echo "make build-aarch64  the core and tpm-calc for ARM64 Linux in build-aarch64/"
	@echo "make teacher-sheets make cli/fixtures/teacher/ anew in LibreOffice Calc"
	@echo "make pictures       redraw the icon, emblem and the pictures of the windows and documents"
	@echo "make pictures-web   redraw the pictures of the web pages"
	@echo "make deps           install what building and running need"
	@echo "make test-deps      install that and the test tools"
	@echo "make clean          remove every build tree"
	@echo "make help           this list"

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps test

bench-deps:
	@scripts/install-deps bench

web-deps:
	@scripts/install-deps web

sheets-deps:
	@scripts/install-deps sheets

clean-root-deps:
	@scripts/install-deps clean-root

# build/ made by `make run` or `make package` has no tests and needs no test
# framework; `make build` and `make test` configure it with them.
configure: deps
	@[ -f build/CMakeCache.txt ] || cmake --preset run

build: test-deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Only the two programs: no test, benchmark or picture tool.
run: configure
	cmake --build --preset run -j $(JOBS)
	build/ui/tpm

# The Debian package, build/tpm_VERSION_ARCH.deb, from what it installs.
package: configure
	cmake --build --preset package -j $(JOBS)
	cd build && cpack -G DEB

# The main tests run last, so that their summary closes the output.
test: test-asan test-fuzz test-soft test-aarch64 test-leaks test-web test-main

# make test on a clean clone of the current commit, in a minimal Debian 12 root
# made for the run and removed after it: a package that the project uses but
# does not install shows here, as on a new machine. Not part of make test.
test-clean-root: clean-root-deps
	scripts/test-clean-root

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

# The core and tpm-calc once more, computing in SoftExtended instead of the
# x87 unit: every test, the differential test against the unit among them.
test-soft: test-deps
	cmake --preset soft
	cmake --build --preset soft -j $(JOBS)
	ctest --preset soft -j $(JOBS)

# The core and tpm-calc for ARM64 Linux, cross-built with Debian's
# g++-aarch64-linux-gnu into build-aarch64/ (build-aarch64/cli/tpm-calc).
build-aarch64: test-deps
	cmake --preset aarch64
	cmake --build --preset aarch64 -j $(JOBS)

# Their tests, the core's and tpm-calc's end to end, under qemu-aarch64.
test-aarch64: build-aarch64
	ctest --preset aarch64 -j $(JOBS)

build-fuzz/fuzz/number_text_fuzzer: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# Short runs over the committed seed corpora; new inputs go to a scratch folder.
# Each fuzzer runs on one core: the number texts' and the records' side by
# side, then SoftExtended's, then grading's.
test-fuzz: build-fuzz/fuzz/number_text_fuzzer
	fuzz/run build-fuzz/fuzz/number_text_fuzzer 20 & numbers=$$!; \
	  fuzz/run build-fuzz/fuzz/records_fuzzer 20 fuzz/records_corpus; records=$$?; \
	  wait $$numbers && [ $$records -eq 0 ]
	fuzz/run build-fuzz/fuzz/soft_extended_fuzzer 10 fuzz/soft_extended_corpus 21
	fuzz/run build-fuzz/fuzz/grading_fuzzer 20 fuzz/grading_corpus 16384

fuzz: build-fuzz/fuzz/number_text_fuzzer
	fuzz/run build-fuzz/fuzz/number_text_fuzzer $(FUZZ_SECONDS)
	fuzz/run build-fuzz/fuzz/soft_extended_fuzzer $(FUZZ_SECONDS) fuzz/soft_extended_corpus 21
	fuzz/run build-fuzz/fuzz/records_fuzzer $(FUZZ_SECONDS) fuzz/records_corpus
	fuzz/run build-fuzz/fuzz/grading_fuzzer $(FUZZ_SECONDS) fuzz/grading_corpus 16384

# SoftExtended against the x87 unit on DIFFERENTIAL_OPERATIONS operands (make
# test compares 3 million); any seed through DIFFERENTIAL_SEED.
differential: build
	TPM_DIFFERENTIAL_OPERATIONS=$(DIFFERENTIAL_OPERATIONS) TPM_DIFFERENTIAL_SEED=$(DIFFERENTIAL_SEED) \
	  build/calc/x87_reference_tests --gtest_filter=SoftExtendedDifferential.*

# The figures of the x87 build, then the core's figures once more computed in
# SoftExtended (build-bench-soft/).
bench: bench-deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	cmake --preset bench-soft
	cmake --build --preset bench-soft -j $(JOBS)
	build-bench/bench/tpm_bench
	build-bench-soft/bench/tpm_bench --benchmark_filter=/SoftExtended

# The shift tables of cli/fixtures/teacher/, saved by LibreOffice Calc as a
# Czech teacher saves them.
teacher-sheets: sheets-deps
	tools/make-teacher-sheets

# Redraws the program's pictures and the pictures of the windows (README.md)
# and of tpm-calc's documents (docs/ucitel.md).
pictures: build
	QT_QPA_PLATFORM=offscreen build/tools/make_pictures/make_pictures ui/resources packaging/icons
	tools/render-windows
	tools/render-handout

# Redraws the pictures of the web pages (docs/web.md, docs/ucitel.md).
pictures-web: web web/node_modules/.package-lock.json
	node web/tools/screenshots.mjs build-web/site docs

# Start-up time and peak memory of tpm beside a bare Qt window, under Xvfb.
bench-startup: bench-deps build
	bench/startup/run build

# The web site, build-web/site/: the core and tpm-calc compiled by emscripten (Debian's
# emscripten finds its JavaScript parser through NODE_PATH when Node.js is
# not Debian's), the panels generated from the window layouts, the font.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web: web-deps web/node_modules/.package-lock.json
	$(WEB_ENV) cmake --preset web
	$(WEB_ENV) cmake --build --preset web -j $(JOBS)
	node web/tools/build-site.mjs build-web/core/web/tpm-core.js build-web/site

# The browser tests' and benchmark's one npm package, as locked.
web/node_modules/.package-lock.json: web/package-lock.json
	cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund

# The site in Debian's Chromium, served on a loopback port; one test file at a
# time (Debian's Node.js 18 has no --test-concurrency). The teacher's page is
# compared with the native tpm-calc of build/.
test-web: test-deps build web web/node_modules/.package-lock.json
	cd web && status=0; for test in test/*.test.mjs; do node --test "$$test" || status=1; done; exit $$status

# Navigation to an interactive calculator, the site's size, one computation;
# the teacher's module's size and a key of 1,000 shifts.
bench-web: web web/node_modules/.package-lock.json
	node web/bench/load.mjs build-web/site

serve-web: web
	node web/tools/static-server.mjs build-web/site 8080

clean:
	rm -rf build build-asan build-soft build-aarch64 build-fuzz build-bench build-bench-soft build-web
