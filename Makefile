# A thin wrapper around CMake. `make run` and `make test` first install what
# is missing from Debian's archive (see tools/deps).
BUILD   ?= build
PREFIX  ?= /usr/local
DESTDIR ?=

.PHONY: all run test check install clean deps-run deps-test
.PHONY: uninstall deb deps-deb dist deps-dist

all: $(BUILD)/build.ninja
	cmake --build $(BUILD)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

deps-run:
	tools/deps run

deps-test:
	tools/deps test

deps-deb:
	tools/deps deb

run: deps-run
	$(MAKE) all
	$(BUILD)/fenk

test: deps-test
	$(MAKE) all
	ctest --test-dir $(BUILD) --output-on-failure -j2
	$(MAKE) test-sanitize test-fuzz

# The edit loop, a part of make test (the tests labelled check in
# tests/CMakeLists.txt): the unit tests, the binary's black-box and fault
# tests, the hook lint, and the hook table in one shell of each kind.
check: all
	ctest --test-dir $(BUILD) --output-on-failure -j2 -L '^check$$'

# The library, the unit tests and the binary's black-box tests again, built
# with AddressSanitizer and UndefinedBehaviorSanitizer in $(BUILD)-san: a
# report ends the process with status 1 and fails its test. Left out: the
# hooks and completions in each shell, their lint and the packaging, which
# add nothing here.
.PHONY: test-sanitize test-fuzz fuzz fuzz-build
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=1:print_stacktrace=1
test-sanitize:
	cmake -S . -B $(BUILD)-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENK_SANITIZE=ON
	cmake --build $(BUILD)-san
	$(SAN_ENV) ctest --test-dir $(BUILD)-san --output-on-failure -j2 \
	  -E '^(hook_in_|hook_tmux_in_|hook_lint_test|completion_test|install_test|deb_test|man_test|dist_|.*_arm64(\..*)?$$)'

# libFuzzer on the list reader, the trimming of the finder's output and the
# path cleaner (fuzz/), built with clang in $(BUILD)-fuzz: a few seconds each
# in `make test`, FUZZ_SECONDS each in `make fuzz`. Figures in
# $(BUILD)-fuzz/work/NAME/figures, new inputs in $(BUILD)-fuzz/work/NAME/corpus.
FUZZ_SECONDS ?= 60
fuzz-build:
	cmake -S fuzz -B $(BUILD)-fuzz -G Ninja
	cmake --build $(BUILD)-fuzz

test-fuzz: fuzz-build
	FUZZ_SECONDS=5 ctest --test-dir $(BUILD)-fuzz --output-on-failure -j2

fuzz: deps-test
	$(MAKE) fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(BUILD)-fuzz --output-on-failure -j2 \
	  --timeout $$(($(FUZZ_SECONDS) + 300))
	tail -n +1 $(BUILD)-fuzz/work/*/figures

# The binary, the man page, the license and changelog, and the completions
# for bash, zsh and fish, as CMake's install rules place them.
install: deps-run
	$(MAKE) all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what install placed (tests/install_test.sh checks that nothing stays).
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/fenk" "$(DESTDIR)$(PREFIX)/share/man/man1/fenk.1.gz" \
	  "$(DESTDIR)$(PREFIX)/share/doc/fenk/copyright" "$(DESTDIR)$(PREFIX)/share/doc/fenk/changelog.gz" \
	  "$(DESTDIR)$(PREFIX)/share/bash-completion/completions/fenk" \
	  "$(DESTDIR)$(PREFIX)/share/zsh/vendor-completions/_fenk" \
	  "$(DESTDIR)$(PREFIX)/share/fish/vendor_completions.d/fenk.fish"
	rmdir "$(DESTDIR)$(PREFIX)/share/doc/fenk" 2>/dev/null || true

# $(BUILD)/fenk_VERSION_amd64.deb
deb: deps-deb
	$(MAKE) all
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)

# $(BUILD)/dist/: the release for amd64 and arm64, each as an archive to
# unpack anywhere, a Debian package and an RPM package, and SHA256SUMS; the
# same bytes from every build of the same sources (pkg/dist.sh). The arm64
# binary is cross-compiled in $(BUILD)/arm64.
deps-dist:
	tools/deps dist

$(BUILD)/arm64/build.ninja:
	cmake -S . -B $(BUILD)/arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/pkg/aarch64.cmake

dist: deps-dist
	$(MAKE) $(BUILD)/build.ninja $(BUILD)/arm64/build.ninja
	cmake --build $(BUILD) --target fenk man release_docs
	cmake --build $(BUILD)/arm64
	pkg/dist.sh $(BUILD)/dist $(BUILD) $(BUILD)/arm64

clean:
	rm -rf $(BUILD) $(BUILD)-san $(BUILD)-fuzz
