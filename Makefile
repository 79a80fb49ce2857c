# The one entry point: `make run` and `make test` set up everything on a fresh Debian machine.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# `make install` puts everything under PREFIX, below DESTDIR when that is set.
PREFIX ?= /usr/local
DESTDIR ?=
# CMake's own messages are kept to warnings and errors; those always show.
CMAKE_QUIET = --log-level=WARNING
# The sanitizer build of the test suite, and the libFuzzer build of the fuzz targets.
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_CC ?= clang-14
FUZZ_CXX ?= clang++-14
FUZZ_CMAKE_FLAGS = -DJOINTRIX_BUILD_FUZZ=ON -DJOINTRIX_BUILD_TESTS=OFF -DJOINTRIX_BUILD_BENCH=OFF
# Seconds per fuzz target: `make fuzz`, and the short run of `make test`. JOBS targets run side
# by side, each on a core of its own for the whole time.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
# ON fails the build on a compiler warning. The stages of `make test` set it, for the build
# folder and the sanitizer one; any other target leaves a folder's setting as it is (OFF in a
# new folder), so that a build, an install or the consumer stage's install after the tests
# does not compile everything again with other flags.
WERROR ?=
# Qt Designer, from qt6-tools-dev-tools, for `make designer`.
DESIGNER ?= /usr/lib/qt6/bin/designer

# Every build folder is a Ninja one: Ninja builds just what a target needs, and with --quiet
# prints only what the compilers say (warnings, errors), not a line per file. A folder set up
# before for another generator is set up anew. $(call configure-in,DIR,FLAGS[,ENV]) configures
# DIR, printing one line and then only CMake's warnings and errors.
NINJA_QUIET = -- --quiet
define configure-in
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt; then \
	  echo "configure: $(1) was set up for another generator, setting it up for Ninja"; \
	  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
	fi
	@echo "configure: $(1)"
	@out=$$($(3) cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  $(if $(WERROR),-DJOINTRIX_WARNINGS_AS_ERRORS=$(WERROR)) $(CMAKE_QUIET) $(2) 2>&1) \
	  || { printf '%s\n' "$$out"; exit 1; }; \
	  [ -z "$$out" ] || printf '%s\n' "$$out" | grep -v -E '^-- (Configuring done|Generating done|Build files have been written)' || true
endef

LSAN_SUPPRESSIONS = $(CURDIR)/tests/sanitizer/lsan.supp
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	LSAN_OPTIONS=suppressions=$(LSAN_SUPPRESSIONS):print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
FUZZ_ENV = LSAN_OPTIONS=suppressions=$(LSAN_SUPPRESSIONS):print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every stage of `make test`, in order; each is a target of its own.
TEST_STAGES = test-unit test-consumer test-asan fuzz-smoke memcheck lint

.PHONY: all deps configure build run install package test bench format clean designer
.PHONY: test-unit test-consumer test-asan fuzz-build fuzz fuzz-smoke memcheck lint

all: build

deps:
	@scripts/install-deps

configure: deps
	$(call configure-in,$(BUILD_DIR),$(CMAKE_FLAGS))

build: configure
	@echo "build: everything in $(BUILD_DIR)"
	@cmake --build $(BUILD_DIR) -j $(JOBS) $(NINJA_QUIET)

# The host program with the calculator inside it; without a display it runs offscreen, presses
# Calculate, prints the report and saves a picture of the window. Only the host and the module
# it loads are built; the tests, benchmarks and tools wait for `make build` or `make test`.
run: configure
	@echo "build: jointrix-host and its module"
	@cmake --build $(BUILD_DIR) --target jointrix-host -j $(JOBS) $(NINJA_QUIET)
	@echo "run: $(BUILD_DIR)/bin/jointrix-host"
	@$(BUILD_DIR)/bin/jointrix-host

# Programs, module, libraries, header, CMake package, jointrix.pc, Designer plugin, sample
# skin, docs, man pages, desktop entry and icon, in the GNUInstallDirs layout.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package $(BUILD_DIR)/jointrix_<version>_amd64.deb, of the same files under /usr.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The form description in Qt Designer, with the build's plugin for the form's own classes on
# Designer's plugin path (docs/window.md says how to edit the form and what to check).
designer: configure
	@scripts/install-deps designer
	@cmake --build $(BUILD_DIR) --target jointrix_designer -j $(JOBS) $(NINJA_QUIET)
	@QT_PLUGIN_PATH=$(CURDIR)/$(BUILD_DIR)/lib$${QT_PLUGIN_PATH:+:$$QT_PLUGIN_PATH} \
	  $(DESIGNER) $(CURDIR)/src/ui/TFRM_JOINTRIX.ui

test-unit test-consumer test-asan memcheck lint: WERROR = ON

test:
	@set -e; for stage in $(TEST_STAGES); do \
	  start=$$(date +%s); \
	  $(MAKE) --no-print-directory $$stage; \
	  echo "make test: $$stage passed in $$(( $$(date +%s) - start )) s"; \
	done

test-unit: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Installed into a staging folder: a host built with find_package and one built with
# pkg-config run from there, and the Debian package holds every installed file.
test-consumer: build
	@scripts/test-consumer $(BUILD_DIR)

# The whole test suite again, built with AddressSanitizer (LeakSanitizer on) and
# UndefinedBehaviorSanitizer, and the command-line calculator run under them. The benchmarks
# and the tools run nowhere in that build, so it leaves them out.
test-asan: deps
	$(call configure-in,$(ASAN_DIR),-DJOINTRIX_SANITIZE=ON -DJOINTRIX_BUILD_BENCH=OFF -DJOINTRIX_BUILD_TOOLS=OFF $(CMAKE_FLAGS))
	@cmake --build $(ASAN_DIR) -j $(JOBS) $(NINJA_QUIET)
	@cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)
	@$(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(CURDIR)/$(ASAN_DIR)/runtime \
	  $(ASAN_DIR)/bin/jointrix-calc --format html >/dev/null

fuzz-build: deps
	$(call configure-in,$(FUZZ_DIR),$(FUZZ_CMAKE_FLAGS),CC=$(FUZZ_CC) CXX=$(FUZZ_CXX))
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers $(NINJA_QUIET)

fuzz: fuzz-build
	@$(FUZZ_ENV) scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

fuzz-smoke: fuzz-build
	@$(FUZZ_ENV) scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS) $(JOBS)

# The calculation under valgrind, once complete and once failing (exit 1, the error line):
# any memory error or definite leak fails (valgrind's own exit code 99).
MEMCHECK = valgrind --tool=memcheck --quiet --error-exitcode=99 --leak-check=full \
	--show-leak-kinds=definite --errors-for-leak-kinds=definite \
	--suppressions=$(CURDIR)/tests/sanitizer/valgrind.supp
MEMCHECK_CALC_RUNS = "--form double --grade 2" "--format html --form lap --unchecked --hf 1e20"
# The module's show and free cycle in jointrix-host, once shown and freed at once and once
# through the run without a display (show, Calculate, picture, free). The host and the module
# bring their own operator new and delete, both over the shared memory manager and so over
# malloc: valgrind is told to leave them in place (nouserintercepts) and checks the malloc and
# free underneath, instead of swapping its own operator new into the host only and then
# taking every block that crosses between host, Qt and module for a mismatched free.
MEMCHECK_HOST = $(MEMCHECK) --soname-synonyms=somalloc=nouserintercepts
MEMCHECK_HOST_RUNS = "--quit-after-show" "--screenshot $(CURDIR)/$(BUILD_DIR)/memcheck/jointrix.png"
# The runs are independent, and valgrind runs a program on one core: all of them start at once,
# and the target fails when any of them does.
memcheck: build
	@mkdir -p $(BUILD_DIR)/memcheck
	@pids=; \
	for args in $(MEMCHECK_CALC_RUNS); do \
	  ( rc=0; \
	    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD_DIR)/runtime \
	      $(MEMCHECK) $(BUILD_DIR)/bin/jointrix-calc $$args >/dev/null || rc=$$?; \
	    if [ $$rc -gt 1 ]; then echo "memcheck: jointrix-calc $$args: exit $$rc"; exit 1; fi ) & \
	  pids="$$pids $$!"; \
	done; \
	for args in $(MEMCHECK_HOST_RUNS); do \
	  ( rc=0; \
	    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
	      XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD_DIR)/runtime \
	      $(MEMCHECK_HOST) $(BUILD_DIR)/bin/jointrix-host $$args >/dev/null || rc=$$?; \
	    if [ $$rc -ne 0 ]; then echo "memcheck: jointrix-host $$args: exit $$rc"; exit 1; fi ) & \
	  pids="$$pids $$!"; \
	done; \
	failed=0; for pid in $$pids; do wait $$pid || failed=1; done; exit $$failed

# The include check (every include in src/ points down the layers, scripts/check-includes);
# clang-format over every committed source; clang-tidy (.clang-tidy) over the product's code
# (src, apps, tools), with the compile commands of the normal build. scripts/run-tidy checks the
# sources of one library in one run, which spares matching the checks against the same Qt
# headers once per file, and reports what a run per file would. Tests and benchmarks are
# held to the compiler's warnings: clang-tidy's parse of the test framework would be most of
# the cost of the whole lint. Headers count from the source tree only: the code that moc
# writes into the build folder (a test's .moc, included by its .cpp) is not ours to fix.
lint: build
	@scripts/check-includes
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
	@scripts/run-tidy $(BUILD_DIR) $(JOBS) >$(BUILD_DIR)/clang-tidy.log 2>&1 \
	  || { grep -E -A3 'warning:|error:' $(BUILD_DIR)/clang-tidy.log; exit 1; }

# Benchmarks are built when Google Benchmark is installed; `make bench` asks for them. The script
# runs jointrix-bench and then the module's cold start and memory, says met or missed for every
# target and sums them up on its last line.
bench: deps
	$(call configure-in,$(BUILD_DIR),-DJOINTRIX_BUILD_BENCH=ON $(CMAKE_FLAGS))
	@cmake --build $(BUILD_DIR) -j $(JOBS) $(NINJA_QUIET)
	@tools/bench-module.py --build $(BUILD_DIR)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
