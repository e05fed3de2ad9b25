# Two commands set Velquin up on a fresh Debian machine:
#   make run    installs what is missing, builds (Release) and starts the program
#   make test   installs what is missing, builds with sanitizers and runs every test
# make bench runs the benchmarks on a Release build, on the offscreen platform and on an Xvfb
# of its own, with a loopback PostgreSQL server of its own for the server cases (both stopped
# afterwards; BENCH_ARGS go to the benchmark program); make install installs the program and
# make uninstall removes it again.
# make fuzz builds the fuzz targets with clang (build/fuzz) and runs them all, JOBS at a time,
# each for FUZZ_SECONDS (0: until stopped); FUZZ_TARGETS picks some, e.g. FUZZ_TARGETS=plan_document.

JOBS ?= $(shell nproc)
BENCH_ARGS ?=
PREFIX ?= /usr/local
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= $(shell ls fuzz/targets | sed -n 's/Fuzz\.cpp$$//p' | sed -E 's/([a-z])([A-Z])/\1_\2/g' | tr A-Z a-z)

.PHONY: run test bench fuzz deps build-release build-test install uninstall format clean

deps:
	@bash scripts/install-deps.sh

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELQUIN_TESTS=ON

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELQUIN_SANITIZE=ON -DVELQUIN_WERROR=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"

build-release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target velquin -j $(JOBS)

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build-release
	$(RELEASE_DIR)/bin/velquin

# Installs the Release program for every account under $(PREFIX) (sudo make install), or
# for one user with make install PREFIX=~/.local. A Release program newer than every source
# (after make run, say) is installed as it is: no package is installed and nothing is built,
# so sudo make install makes no file of the build as root. An older one is built again first,
# but not by root in a build folder of another account. Without a Release build, one is made
# first as make build-release makes it.
install:
	@if [ ! -f $(RELEASE_DIR)/build.ninja ] || [ ! -x $(RELEASE_DIR)/bin/velquin ]; then \
	  $(MAKE) build-release; \
	elif find src CMakeLists.txt -type f -newer $(RELEASE_DIR)/bin/velquin | grep -q .; then \
	  if [ "$$(id -u)" -eq 0 ] && [ "$$(stat -c %u $(RELEASE_DIR))" -ne 0 ]; then \
	    echo "$(RELEASE_DIR) is not up to date: run make build-release as its owner, then install."; \
	    exit 1; \
	  fi; \
	  cmake --build $(RELEASE_DIR) --target velquin -j $(JOBS); \
	fi
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# Removes what the last make install installed (its install_manifest.txt).
uninstall:
	bash scripts/uninstall.sh $(RELEASE_DIR)

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target velquin_bench -j $(JOBS)
	bash scripts/run-bench.sh $(RELEASE_DIR)/bin/velquin_bench $(BENCH_ARGS)

fuzz: deps
	cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I{} bash scripts/run-fuzzer.sh $(FUZZ_DIR) {} $(FUZZ_SECONDS)

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
