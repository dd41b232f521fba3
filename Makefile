# The two everyday commands: `make run` and `make test`; `make bench` runs the benchmarks,
# `make fuzz` the libFuzzer targets.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build run test soak bench fuzz clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program: the first menu should not wait for the whole test suite to build.
run: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvanix
	./$(BUILD_DIR)/torvanix

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The randomized tests at their full sample counts (millions of operands per operation).
soak: build
	TORVANIX_SOAK=1 ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 3600

# The Google Benchmark programs, optimised, in their own build directory.
BENCH_DIR ?= build-bench
# Interleaved repetitions keep a noisy machine from favouring one side of a pair.
BENCH_FLAGS ?= --benchmark_enable_random_interleaving=true --benchmark_repetitions=10 \
               --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
bench:
	cmake -S . -B $(BENCH_DIR) -DTORVANIX_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target float_ops_bench timed_loops_bench soft_ops_bench \
	  soft_primitives_bench units_bench
	./$(BENCH_DIR)/float_ops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/timed_loops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/soft_ops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/soft_primitives_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/units_bench $(BENCH_FLAGS)

# The libFuzzer targets, built with clang and the sanitizers in their own build directory, each
# run for FUZZ_SECONDS; FUZZ_WORKERS above 1 runs each in fork mode with that many processes.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
FUZZ_TARGETS ?= numeric_entry number_text line_editor
fuzz:
	cmake -S . -B $(FUZZ_DIR) -DTORVANIX_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzzer)
	fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_WORKERS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR)
