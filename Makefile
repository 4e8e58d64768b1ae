# The commands of the README, and the benchmarks. All install what is
# missing first.
.PHONY: run test package bench deps build

ARGS ?=

run: build
	./build/tempolift $(ARGS)

test: build
	ctest --preset default

# build/tempolift_<version>_<arch>.deb
package: build
	cmake --build --preset default --target package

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
