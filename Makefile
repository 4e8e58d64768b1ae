# The commands of the README, and the benchmarks. Each first installs the
# Debian packages that it needs and that are missing: the sets named in SETS
# (packaging/install-build-deps.sh). Only make test builds the test suite.
.PHONY: run test package bench deps build test-asan fuzz fuzz-build windows web web-serve screenshots

SETS = run
test test-asan fuzz fuzz-build: SETS = test
package: SETS = package
bench: SETS = bench windows
windows: SETS = windows
web web-serve: SETS = web
screenshots: SETS = test screenshots
TESTS = OFF
test screenshots: TESTS = ON

ARGS ?=
# Seconds each fuzz target runs: `make fuzz` searches long, `make test` briefly.
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 20
FUZZ_TARGETS = parse_decimal fixed_digits span_readers dispatch
# Where make web-serve serves the site.
PORT ?= 8000

run: build
	./build/tempolift $(ARGS)

test: build windows web
	ctest --preset default
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)

# build/tempolift_<version>_<arch>.deb, checked by lintian.
package: build
	cmake --build --preset default --target package
	lintian --fail-on error,warning build/tempolift_*.deb

# build-mingw/tempolift-<version>-win64.zip and -setup.exe: the 64-bit Windows
# program with its window. Qt for Windows is built once per machine, a long
# build, into a cache outside the clone (packaging/build-qt-windows.sh),
# which shows its progress.
windows: deps
	qt=$$(./packaging/build-qt-windows.sh) && TEMPOLIFT_WINDOWS_QT=$$qt cmake --workflow --preset mingw

# build-web/site/: the web page, static files for any static host, with the
# core compiled to WebAssembly by Debian's emscripten.
web: deps
	cmake --preset web
	cmake --build --preset web

# The site on http://127.0.0.1:$(PORT)/ until Ctrl+C.
web-serve: web
	python3 web/serve.py build-web/site $(PORT)

# A Release build of its own in build-bench/, then one table of ratios; the
# web page's rows come from make web's site in headless Chromium, the Windows
# program's from make windows's build under wine.
bench: deps web windows
	cmake --preset bench
	cmake --build --preset bench
	cmake --build build-mingw --target bare_window
	./bench/run_benchmarks.sh build-bench build-web/site build-mingw

build: deps
	cmake --preset default -DTEMPOLIFT_BUILD_TESTS=$(TESTS)
	cmake --build --preset default

deps:
	./packaging/install-build-deps.sh $(SETS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the web page's core against the sanitized native build too, the browser
# aside); a sanitizer report aborts the test that caused it.
test-asan: deps web
	cmake --preset asan
	cmake --build --preset asan -j2
	ctest --preset asan

fuzz: fuzz-build
	./tests/fuzz/run.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j2

# Pictures of the real window for the README, into docs/: Xvfb, keys typed
# with xdotool, the window tool of the tests.
screenshots: build
	./tests/display/screenshots.sh build/tempolift build/tests/x11_window_tool docs
