# The two set-up commands: `make run` plays, `make test` tests.
JOBS ?= $(shell nproc)
CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: run test check-alone deps build-release build-test bench art media-check e2e idle-share round-times clean soak soak-run tsan history install deb fresh-check

run: build-release
	cd build/release/game && ./voskara

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

# Every source of the libraries and test programs compiled on its own, syntax
# only, so that a file compiling only inside its unity batch fails here (CI
# runs it after `make test`; cmake/VskHelpers.cmake, VSK_CHECK_ALONE).
check-alone: build-test
	cmake --build build/test -j $(JOBS) --target check_alone

deps:
	@bash tools/install-deps.sh

build-release: deps
	cmake -S . -B build/release $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DVSK_TESTS=OFF -DVSK_BENCHMARKS=OFF
	cmake --build build/release -j $(JOBS)

# The test build also compiles the benchmark programs (not run: `make bench`
# times them on a release build), so a change that breaks one fails here.
build-test: deps
	cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVSK_SANITIZE=ON -DVSK_BENCHMARKS=ON \
	  -DVSK_CHECK_ALONE=ON
	cmake --build build/test -j $(JOBS)

# Installs the release build under PREFIX (default /usr/local; DESTDIR is
# honoured): the program in games/, its data in share/games/voskara/, the
# menu entry, icons, AppStream page, manual page and copyright under share/
# (README.md, "Install"). The program finds its data relative to itself.
PREFIX ?= /usr/local
install: build-release
	cmake -S . -B build/release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build build/release -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release

# The Debian package of the release build, prefix /usr:
# build/release/deb/voskara_<version>_<arch>.deb, then lintian on it.
deb: build-release
	cmake -S . -B build/release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	cmake --build build/release -j $(JOBS) --target deb
	lintian --info build/release/deb/voskara_*.deb

# Benchmarks on a release build (developer use; not part of CI), then the
# whole program's start as a player meets it (median of 10, offscreen).
bench: deps
	cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DVSK_TESTS=OFF -DVSK_BENCHMARKS=ON
	cmake --build build/bench -j $(JOBS)
	bash tools/start-time.sh build/bench/game 10

# The computer opponent's soak (developer use, about 15 minutes): on the test
# build's vsk-sim, 500 impulses of consecutive games from successive seeds
# with a reload every 25 impulses, then 100 impulses with Germany watched by a
# human player and a reload every 10, every computer turn on the real worker
# thread. The autosaves go to build/soak-home. Each game's line shows how it
# ended and the process's memory; a watchdog ends a run that stops moving.
SOAK_SIM ?= build/test/tools/vsk-sim/vsk-sim
SOAK_HOME ?= $(CURDIR)/build/soak-home
soak: deps
	cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVSK_SANITIZE=ON -DVSK_BENCHMARKS=ON
	cmake --build build/test -j $(JOBS) --target vsk-sim
	$(MAKE) soak-run

soak-run:
	XDG_DATA_HOME=$(SOAK_HOME) $(SOAK_SIM) --threaded --consecutive --impulses 500 --reload-every 25
	XDG_DATA_HOME=$(SOAK_HOME) $(SOAK_SIM) --threaded --human Germany --impulses 100 --reload-every 10

# The thread checks (developer use): a ThreadSanitizer build in build/tsan of
# the programs in TSAN_TARGETS, their tests whose names match TSAN_TESTS, then
# the soak above on its vsk-sim. A thread test joins by adding its program to
# TSAN_TARGETS and naming its suite so that TSAN_TESTS matches it: the
# worker's (AiWorker), the soak's (AiSoak), and any suite whose name ends in
# "Threads" (for instance the HUD panels' PanelThreads and the GUI's
# GuiThreads). halt_on_error makes the first report fail the run.
# tests/tsan.supp suppresses third-party code only (docs/CONVENTIONS.md,
# "Threads").
TSAN_TARGETS ?= vsk_ai_tests vsk_dialogs_tests vsk_gui_tests vsk-sim
TSAN_TESTS ?= ^(AiWorker|AiSoak|[A-Za-z]*Threads)\.
TSAN_ENV = TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp"
tsan: deps
	cmake -S . -B build/tsan $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
	  -DVSK_TSAN=ON -DVSK_BENCHMARKS=OFF
	cmake --build build/tsan -j $(JOBS) --target $(TSAN_TARGETS)
	cd build/tsan && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900 -R '$(TSAN_TESTS)'
	$(TSAN_ENV) $(MAKE) soak-run SOAK_SIM=build/tsan/tools/vsk-sim/vsk-sim SOAK_HOME=$(CURDIR)/build/tsan/soak-home

# The history report (developer use): the all-computer campaign on seeds
# HISTORY_SEEDS on the release build, JOBS games at once, against the
# milestones of the real war in tools/history/milestones.csv. Writes the
# report (report.md: how each game ended, when each country fell, the
# milestones table), the cities each country held per impulse (cities.csv)
# and their plot (cities.png) into out/history/.
HISTORY_SEEDS ?= 1-10
HISTORY_OUT ?= $(CURDIR)/out/history
history: build-release
	cd build/release/game && ../tools/vsk-history/vsk-history --seeds $(HISTORY_SEEDS) --jobs $(JOBS) \
	  --milestones $(CURDIR)/tools/history/milestones.csv --out $(HISTORY_OUT)
	/usr/bin/python3 tools/history/plot.py $(HISTORY_OUT)/cities.csv $(HISTORY_OUT)/cities.png
	@echo "history: $(HISTORY_OUT)/report.md, $(HISTORY_OUT)/cities.png"

# Regenerates the committed art from tools/art/sources (developer use).
art:
	@bash tools/install-deps.sh
	/usr/bin/python3 tools/art/generate.py

# Regenerates the committed sounds, music and videos and compares them byte
# for byte (developer use: needs vorbis-tools and the ffmpeg tool, which CI
# does not install; `bash tools/install-deps.sh --generators` installs it).
media-check:
	python3 tools/media/make_effects.py --check data/sound
	python3 tools/media/make_music.py --check data/Music
	python3 tools/media/make_video.py --check .

# The scripted runs in a real X window on the release build: the main road,
# a PBEM exchange and a finished game saved and loaded again under a private
# Xvfb, clicked through with xdotool, and
# the desktop run under Openbox (the first start at 1024 x 768, 1366 x 768 and
# 1920 x 1080, the window's icon, the edge scroll with the pointer off the
# window, a window too large for the screen made smaller, the end of the
# window manager's full screen), a war declared on a human Soviet Union
# told before his next turn's first click, the battle reports of a human
# Netherlands in April 1940 counting down and closing by themselves, and a
# human Poland that falls between its turns in a game of two players of one
# screen told so under its player's cover, Poland and Denmark on one screen
# (each finds his own diplomacy panel, a cover answered while the computer
# plays holds until the turn, Poland's fall is told once, in one box), and a
# human Poland's own attack below 1:1 warned on the attack panel, its report
# staying while the pointer rests on it, and a human Germany's overrun whose
# box gives the panel's odds and the attackers' loss; screenshots, dumps and logs land in
# out/e2e/, the timings are printed.
e2e: build-release
	@bash tools/install-deps.sh --e2e
	@status=0; for run in main_road pbem game_over desktop air_clicks war_notice report_delay lost_country one_screen own_report; do \
	  echo "== $$run"; \
	  /usr/bin/python3 tools/e2e/$$run.py --game-dir build/release/game --out out/e2e/$$(echo $$run | tr _ -) || status=1; \
	done; exit $$status

# The share of a core the game takes while the player does nothing, on the
# main menu and the idle map in a real X window (developer use).
idle-share: build-release
	@bash tools/install-deps.sh --e2e
	/usr/bin/python3 tools/e2e/idle_share.py --game-dir build/release/game --out out/e2e/idle-share

# Where a round's wall time goes in a real X window at computer delays 0
# (developer use): three rounds of Sweden from September 1939, then three of
# Germany at war from the game vsk-sim saves in May 1944 (seed 4: seed 1's
# Germany is out of the war by August 1943).
ROUND_TIMES_SAVE = out/e2e/round-times/saved-game
round-times: build-release
	@bash tools/install-deps.sh --e2e
	rm -rf out/e2e/round-times && mkdir -p $(ROUND_TIMES_SAVE)
	cd build/release/game && ../tools/vsk-sim/vsk-sim --seed 4 --impulses 176 --reload-every 175 \
	  --save $(CURDIR)/$(ROUND_TIMES_SAVE)/germany-1944 > /dev/null
	/usr/bin/python3 tools/e2e/round_times.py --game-dir build/release/game --country Sweden \
	  --out out/e2e/round-times/sweden-1939
	/usr/bin/python3 tools/e2e/round_times.py --game-dir build/release/game --country Germany \
	  --save $(ROUND_TIMES_SAVE)/germany-1944 --out out/e2e/round-times/germany-1944

# The README's set-up on a fresh Debian 12 (developer use, root, 30-60
# minutes; not part of CI): a bookworm system made with debootstrap from the
# mirror apt uses, HEAD cloned into it, `make run` until the main menu is up
# under Xvfb, then `make test` whole (tools/fresh-check.sh; FRESH_DIR, KEEP).
fresh-check:
	@bash tools/install-deps.sh --fresh-check
	JOBS=$(JOBS) bash tools/fresh-check.sh

clean:
	rm -rf build
