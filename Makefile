# ClockOut: `make play` runs the game, `make test` runs every test, `make bench` the benchmarks,
# `make soak` kills the bot-played game 1,000 times at random, `make sweep` checks the save at every
# write point of a long run; `make install` installs (PREFIX, default /usr/local; DESTDIR for staging).
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: play test bench build deps clean install soak sweep

deps:
	@bash scripts/deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/clockout $(ARGS)

test: build
	cd $(BUILD_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

# The engine's micro-benchmarks, then the window's frame cost against a minimal SDL2 program.
bench: build
	./$(BUILD_DIR)/clockout_bench
	bash bench/frame_cost.sh $(BUILD_DIR)

# 1,000 kill -9 of the bot-played game on one save per job, checked after each (KILLS, SOAK_JOBS).
KILLS ?= 1000
SOAK_JOBS ?= 14
soak: build
	./$(BUILD_DIR)/clockout_soak kills --kills $(KILLS) --jobs $(SOAK_JOBS) --binary ./$(BUILD_DIR)/clockout

# The save as a kill would leave it before every disk write of three long bot sittings.
SWEEP_SECONDS ?= 600
sweep: build
	./$(BUILD_DIR)/clockout_soak sweep --seconds $(SWEEP_SECONDS)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR)
