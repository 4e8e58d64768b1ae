# The commands of the README. Each installs what is missing first.
.PHONY: run test package deps build

ARGS ?=

run: build
	./build/tempolift $(ARGS)

test: build
	ctest --preset default

# build/tempolift_<version>_<arch>.deb
package: build
	cmake --build --preset default --target package

build: deps
	cmake --preset default
	cmake --build --preset default

deps:
	./packaging/install-build-deps.sh
