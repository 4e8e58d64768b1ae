# The two commands of the README, and the benchmarks. All install what is
# missing first.
.PHONY: run test bench deps build

ARGS ?=

run: build
	./build/tempolift $(ARGS)

test: build
	ctest --preset default

# A Release build of its own in build-bench/, then one table of ratios.
bench: deps
	cmake --preset bench
	cmake --build --preset bench
	./bench/run_benchmarks.sh build-bench

build: deps
	cmake --preset default
	cmake --build --preset default

deps:
	./packaging/install-build-deps.sh
