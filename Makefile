# A thin wrapper around CMake. `make run`, `make test`, `make deb` and
# `make dist` first install what is missing from Debian's archive (see
# tools/deps); `make install` and `make all` install nothing, and build on
# any Linux with a C++ compiler, CMake, and Ninja or make.
BUILD   ?= build
PREFIX  ?= /usr/local
DESTDIR ?=

.PHONY: all run test check install clean deps-run deps-test
.PHONY: uninstall deb deps-deb dist deps-dist

# What the build needs: a missing tool stops make with one line that names it.
have = $(shell command -v $(1) 2>/dev/null)
CXX_NAMES = $(if $(filter environment command line,$(origin CXX)),$(firstword $(CXX)),c++ g++ clang++)
need_tools = $(if $(call have,cmake),,$(error no cmake on PATH: building fenk needs CMake)) \
  $(if $(strip $(foreach c,$(CXX_NAMES),$(call have,$(c)))),, \
    $(error no C++ compiler on PATH ($(CXX_NAMES)): building fenk needs one))
# Ninja where it is installed, else make.
GENERATOR = $(if $(call have,ninja),Ninja,Unix Makefiles)

all: $(BUILD)/CMakeCache.txt
	@:$(need_tools)
	cmake --build $(BUILD)

$(BUILD)/CMakeCache.txt:
	@:$(need_tools)
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release

deps-run:
	tools/deps run

deps-test:
	tools/deps test

deps-deb:
	tools/deps deb

run: deps-run
	$(MAKE) all
	$(BUILD)/fenk

# The unit tests too, which need GoogleTest (a build for make install leaves
# them out where it is missing).
test: deps-test
	$(MAKE) $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DFENK_UNIT_TESTS=ON >/dev/null
	$(MAKE) all
	@# The sanitizer and fuzz builds run at the lowest priority beside the
	@# tests, on what the tests leave of the processors (they wait on
	@# terminals and children a good part of the time); their output is shown
	@# when they fail.
	nice -n 19 $(MAKE) sanitize-build fuzz-build >$(BUILD)/side-builds.log 2>&1 & side=$$!; \
	  ctest --test-dir $(BUILD) --output-on-failure -j2; status=$$?; \
	  wait $$side || { cat $(BUILD)/side-builds.log; exit 1; }; exit $$status
	@# The fuzzers run for a set time each, beside the sanitizer build's
	@# tests, which leave a processor idle a good part of the time; each
	@# one's output is shown whole when it ends.
	$(MAKE) -j2 --output-sync=target test-sanitize test-fuzz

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
.PHONY: test-sanitize test-fuzz fuzz fuzz-build sanitize-build
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=1:print_stacktrace=1
sanitize-build:
	cmake -S . -B $(BUILD)-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENK_SANITIZE=ON \
	  -DFENK_UNIT_TESTS=ON
	cmake --build $(BUILD)-san

test-sanitize: sanitize-build
	$(SAN_ENV) ctest --test-dir $(BUILD)-san --output-on-failure -j2 \
	  -E '^(hook_in_|hook_tmux_in_|hook_scripts_in_|hook_lint_test|completion_test|install_test|deb_test|man_test|dist_|.*_arm64(\..*)?$$)'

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
# for bash, zsh and fish, as CMake's install rules place them under a prefix:
# staged in $(BUILD)/stage, then copied under PREFIX (and DESTDIR) by
# pkg/install.sh, as the release archive's install.sh does, with its manifest
# of what it placed and made. Only what is installed is built.
install: $(BUILD)/CMakeCache.txt
	@:$(need_tools)
	cmake --build $(BUILD) --target fenk man release_docs
	rm -rf $(BUILD)/stage
	DESTDIR= cmake --install $(BUILD) --prefix "$(abspath $(BUILD))/stage" >/dev/null
	cp pkg/install.sh $(BUILD)/stage/install.sh
	DESTDIR="$(DESTDIR)" $(BUILD)/stage/install.sh "$(PREFIX)"

# Removes what install placed, and the folders it made that are left empty,
# as the manifest lists them (tests/install_test.sh checks that nothing stays).
uninstall:
	DESTDIR="$(DESTDIR)" sh pkg/install.sh -u "$(PREFIX)"

# $(BUILD)/fenk_VERSION_amd64.deb, the same bytes as make dist's: the
# members' modes in the ar archive follow the umask, which pkg/dist.sh sets
# too, and their times the release date (pkg/prepack.cmake).
deb: deps-deb
	$(MAKE) all
	umask 022 && cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)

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
	$(MAKE) $(BUILD)/CMakeCache.txt $(BUILD)/arm64/build.ninja
	cmake --build $(BUILD) --target fenk man release_docs
	cmake --build $(BUILD)/arm64
	pkg/dist.sh $(BUILD)/dist $(BUILD) $(BUILD)/arm64

clean:
	rm -rf $(BUILD) $(BUILD)-san $(BUILD)-fuzz
