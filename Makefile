# The two everyday commands: `make play` and `make test`. Everything else is plain CMake.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build setup setup-test web play-web serve package bench clean

setup:
	@scripts/setup

# The tests also need emscripten, node and chromium.
setup-test:
	@scripts/setup test

# The configure's standard output is left out; what it says on standard error (a part that cannot
# be built here, and the packages it needs) stays in sight. Whether the score server is built is
# decided again at each configure, from what is installed then.
configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIM_TEST_EVERYTHING=$(1) >/dev/null

build: setup
	@$(call configure,OFF)
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play $(BUILD)

# Every part the README promises is tested: a configure that cannot build the tests of the
# window, the page or the score server with SQLite and PostgreSQL fails, naming what is missing.
test: setup-test
	@$(call configure,ON)
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The WebAssembly build with emscripten, in build-web/.
web: setup-test
	@emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-web -j $(JOBS)

# The site that `make web` puts together in build-web/site/, served on 127.0.0.1:$(PORT); any
# static web server serves it as well (scripts/serve_site adds the headers that let the page
# share memory with its worker).
PORT ?= 8080
play-web: web
	@echo "play-web: the game is at http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	@scripts/serve_site build-web/site $(PORT)

# The site of `make web` served by the score server, which keeps the day's boards in an SQLite file
# under $(BUILD)/ (docs/server.md).
serve: setup-test build web
	@test -x $(BUILD)/plim-server || { echo "serve: $(BUILD)/plim-server was not built (see the configure's message above)" >&2; exit 1; }
	@echo "serve: the game and its day's boards are at http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	@$(BUILD)/plim-server --listen 127.0.0.1:$(PORT) --site build-web/site --database sqlite:$(BUILD)/games.db

# A Debian package of the game, a release build installed under /usr (without the score server).
package: setup
	@cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DPLIM_TESTS=OFF -DPLIM_SERVER=OFF >/dev/null
	@cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB
	@ls build-package/*.deb

# The performance figures against their goals, from a release build: printed, and written to
# docs/performance.md. Needs some twenty minutes: whole games in a window under Xvfb among them, of
# this version and of the version before it (BEFORE, built once into build-before/), measured one
# after the other for their comparison, with a DOS emulator's busy loop (dosbox, nasm) between them,
# and the page in headless Chromium (the site of `make web`) beside a black canvas.
BEFORE ?= 40b2c36

bench: setup build-before/build/plim web
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPLIM_TESTS=OFF >/dev/null
	@cmake --build build-release -j $(JOBS)
	@cmake -DNPM=npm -DSOURCE=tests/web -DDESTINATION=build-web/web-tests -P tests/web/install_tools.cmake
	@python3 bench/bench.py build-release --before build-before/build --before-name $(BEFORE) \
		--site build-web/site --node-modules build-web/web-tests/node_modules

build-before/build/plim:
	rm -rf build-before/src && mkdir -p build-before/src
	git archive $(BEFORE) | tar -x -C build-before/src
	@cmake -S build-before/src -B build-before/build -DCMAKE_BUILD_TYPE=Release -DPLIM_TESTS=OFF >/dev/null
	@cmake --build build-before/build -j $(JOBS)

clean:
	rm -rf $(BUILD)
