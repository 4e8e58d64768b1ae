# The two commands of the README. Both install what is missing first.
.PHONY: run test deps build

ARGS ?=

run: build
	./build/tempolift $(ARGS)

test: build
	ctest --preset default

build: deps
	cmake --preset default
	cmake --build --preset default

deps:
	./packaging/install-build-deps.sh
