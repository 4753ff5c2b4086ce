# What a newcomer needs: `make play` to play, `make test` to run the whole test suite (and a short
# fuzz run of the console). Both install missing system packages first.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10

.PHONY: play test fuzz asan bench deps format clean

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
	$(MAKE) --no-print-directory fuzz

# A clang build of just the console fuzz target and what it links, then a bounded run.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz-console $(FUZZ_SECONDS)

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
