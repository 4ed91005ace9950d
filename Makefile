# ClockOut: `make play` runs the game, `make test` runs every test, `make bench` the benchmarks,
# `make soak` kills the bot-played game 1,000 times at random, `make sweep` checks the save at every
# write point of a long run; `make install` installs (PREFIX, default /usr/local; DESTDIR for staging).
# `make fuzz` runs the fuzz targets (FUZZ_SECONDS each, all at once), `make asan` the whole suite
# under ASan and UBSan. `make deb` builds the Debian package into build-deb/ and checks it with
# lintian; `make screenshots` draws the software centre's screenshots into docs/screenshots/.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: play test bench build deps clean install soak sweep fuzz asan deb screenshots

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

DEB_DIR ?= build-deb
deb:
	@bash scripts/deps.sh deb
	bash scripts/deb.sh $(DEB_DIR) $(JOBS)

screenshots: build
	bash scripts/screenshots.sh $(BUILD_DIR)

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= csv big_number stored_value replay date_time scene_values save_file

fuzz:
	@bash scripts/deps.sh fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCO_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

ASAN_DIR ?= build-asan
# Leaks are checked everywhere but in the video driver's own libraries (tests/lsan.supp).
# With no session bus, D-Bus (opened by SDL's video start) forks to launch one; under ASan that fork
# of a threaded process can hang in the allocator. A bus address that fails at once avoids the fork.
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/clockout-asan-bus

asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCO_SANITIZE=ON
	$(ASAN_ENV) cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(ASAN_ENV) SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) -E '^X11WindowTest'
	@# The GL window tests load Mesa's driver, which is unloaded at exit: what it keeps for the
	@# process shows as an unknown module that no suppression can name. Memory errors still stop them.
	cd $(ASAN_DIR) && $(ASAN_ENV) ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1 \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) -R '^X11WindowTest'
	@# The suite draws off-screen; the real window on a virtual X display, a few seconds, too.
	tmp=$$(mktemp -d) && XDG_STATE_HOME=$$tmp XDG_DATA_HOME=$$tmp $(ASAN_ENV) SDL_AUDIODRIVER=dummy \
	  xvfb-run -a ./$(ASAN_DIR)/clockout --seconds 3 --save-dir $$tmp/save; rc=$$?; rm -rf $$tmp; exit $$rc

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(ASAN_DIR) $(DEB_DIR)
