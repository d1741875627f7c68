# The two set-up commands: `make run` plays, `make test` tests.
JOBS ?= $(shell nproc)
CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: run test deps build-release build-test bench art media-check e2e clean

run: build-release
	cd build/release/game && ./voskara

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

deps:
	@bash tools/install-deps.sh

build-release: deps
	cmake -S . -B build/release $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DVSK_TESTS=OFF -DVSK_BENCHMARKS=OFF
	cmake --build build/release -j $(JOBS)

build-test: deps
	cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVSK_SANITIZE=ON -DVSK_BENCHMARKS=OFF
	cmake --build build/test -j $(JOBS)

# Benchmarks on a release build (developer use; not part of CI).
bench: deps
	cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DVSK_TESTS=OFF -DVSK_BENCHMARKS=ON
	cmake --build build/bench -j $(JOBS)

# Regenerates the committed art from tools/art/sources (developer use).
art:
	@bash tools/install-deps.sh
	/usr/bin/python3 tools/art/generate.py

# Regenerates the committed sounds, music and videos and compares them byte
# for byte (developer use: needs vorbis-tools and the ffmpeg tool, which CI
# does not install).
media-check:
	python3 tools/media/make_effects.py --check data/sound
	python3 tools/media/make_music.py --check data/Music
	python3 tools/media/make_video.py --check .

# The scripted runs in a real X window on the release build: the main road
# and a PBEM exchange under a private Xvfb, clicked through with xdotool;
# screenshots, dumps and logs land in out/e2e/, the timings are printed.
e2e: build-release
	@bash tools/install-deps.sh --e2e
	@status=0; for run in main_road pbem; do \
	  echo "== $$run"; \
	  /usr/bin/python3 tools/e2e/$$run.py --game-dir build/release/game --out out/e2e/$$(echo $$run | tr _ -) || status=1; \
	done; exit $$status

clean:
	rm -rf build
