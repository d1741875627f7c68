# The two set-up commands: `make run` plays, `make test` tests.
JOBS ?= $(shell nproc)
CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: run test deps build-release build-test bench art media-check clean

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

clean:
	rm -rf build
