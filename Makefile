# The two everyday commands: `make run` and `make test`; `make bench` runs the benchmarks.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build run test bench clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/torvanix

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The Google Benchmark programs, optimised, in their own build directory.
BENCH_DIR ?= build-bench
# Interleaved repetitions keep a noisy machine from favouring one side of a pair.
BENCH_FLAGS ?= --benchmark_enable_random_interleaving=true --benchmark_repetitions=10 \
               --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
bench:
	cmake -S . -B $(BENCH_DIR) -DTORVANIX_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target float_ops_bench timed_loops_bench
	./$(BENCH_DIR)/float_ops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/timed_loops_bench $(BENCH_FLAGS)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)
