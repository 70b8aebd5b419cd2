# A thin wrapper around CMake. `make run` and `make test` first install what
# is missing from Debian's archive (see tools/deps).
BUILD   ?= build
PREFIX  ?= /usr/local
DESTDIR ?=

.PHONY: all run test install clean deps-run deps-test

all: $(BUILD)/build.ninja
	cmake --build $(BUILD)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

deps-run:
	tools/deps run

deps-test:
	tools/deps test

run: deps-run
	$(MAKE) all
	$(BUILD)/fenk

test: deps-test
	$(MAKE) all
	ctest --test-dir $(BUILD) --output-on-failure -j2

install: all
	install -D -m 0755 $(BUILD)/fenk $(DESTDIR)$(PREFIX)/bin/fenk

clean:
	rm -rf $(BUILD)
