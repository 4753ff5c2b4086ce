# What a newcomer needs: `make play` to play, `make test` to run the whole test suite.
# Both install missing system packages first.

JOBS ?= $(shell nproc)

.PHONY: play test asan bench deps format clean

deps:
	@scripts/install-deps

play: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	scripts/play

test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target precinct_bench
	build/precinct_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
