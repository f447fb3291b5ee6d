# Developer and CI entry points.  See README.md.
#
#   make deps    install missing Debian packages
#   make build   configure (when needed) and build every build tree
#   make run     build only the program and run it (on a private Xvfb when there is no $DISPLAY)
#   make package build the Debian package (.deb) of the program
#   make test    build, then run every build tree's tests
#   make bench   build the benchmarks (optimised) and print their table
#   make windows cross-compile the Windows build: build-windows/ruledchart.exe

SHELL := /bin/bash

# Debian packages the build, the tests and `make run` need.  Add new ones here.
DEB_PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick \
	libx11-dev python3 fonts-dejavu-core x11-utils clang-14 libclang-rt-14-dev valgrind
# The end-to-end tests on Wayland: a private weston compositor and Qt's wayland platform.
DEB_PACKAGES += weston qt6-wayland
# Making, validating and running the Debian package: dpkg-shlibdeps (with file), the icon's renderer
# and the validators.
DEB_PACKAGES += librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian
# The Windows build: the mingw-w64 cross compiler, Wine to run its tests and Wine's raster fonts.
DEB_PACKAGES += g++-mingw-w64-x86-64-posix wine wine64 fonts-wine

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)
PYTHON := /usr/bin/python3
CTEST_JOBS ?= 2

# The build used by `make run`.
MAIN_BUILD := build

# Build trees: each `$(eval $(call build_tree,DIR,CMAKE ARGS,TEST ENVIRONMENT))`
# line adds one, built by `make build` and tested by `make test` (the arguments
# must not contain commas).
BUILD_TREES :=
define build_tree
BUILD_TREES += $(1)
$(1)/build.ninja:
	cmake -S . -B $(1) -G Ninja $(2)
.PHONY: compile.$(1) ctest.$(1)
compile.$(1): $(1)/build.ninja
	cmake --build $(1)
ctest.$(1): compile.$(1)
	$(3) ctest --test-dir $(1) --output-on-failure -j$(CTEST_JOBS)
endef

# Sanitizer settings for every test process, the real program's included: leaks are checked at exit,
# with suppressions only for what lies inside Qt, fontconfig and the X libraries.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The plain build, with warnings as errors: unit, widget and end-to-end tests (and valgrind).
$(eval $(call build_tree,build,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRULEDCHART_WERROR=ON))
# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite, end-to-end tests included.
$(eval $(call build_tree,build-asan,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRULEDCHART_WERROR=ON -DRULEDCHART_SANITIZE=ON -DRULEDCHART_BENCH=OFF,$(SANITIZER_ENV)))
# libFuzzer (clang): the form description reader and the drawing program, a bounded run each.
$(eval $(call build_tree,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DRULEDCHART_FUZZ=ON -DRULEDCHART_TESTS=OFF -DRULEDCHART_BENCH=OFF,$(SANITIZER_ENV)))

# The Windows build, cross-compiled with mingw-w64: Release, since debug information would make the
# statically linked .exe ten times bigger and nothing debugs it under Wine.  Its tests run under Wine,
# in a prefix of the tree's own and inside one Wine session that is warm before CTest starts (see
# tests/wine/wine-session).
WINDOWS_BUILD := build-windows
$(eval $(call build_tree,$(WINDOWS_BUILD),--toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DRULEDCHART_WERROR=ON,tests/wine/wine-session run $(WINDOWS_BUILD)/wine-prefix))

# Steps run one after another, in the order given; cmake, ninja and ctest
# do the parallel work.
.NOTPARALLEL:
.PHONY: deps build run test bench package windows

deps:
	@missing=""; \
	for pkg in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' "$$pkg" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$pkg"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

build: $(addprefix compile.,$(BUILD_TREES))

# Only the program (and, with no display, the helper that closes its window) is built: the tests
# and benchmarks wait for `make build` or `make test`.
run: deps $(MAIN_BUILD)/build.ninja
	cmake --build $(MAIN_BUILD) --target ruledchart $(if $(DISPLAY),,wm_close)
	@if [ -n "$$DISPLAY" ]; then \
	  exec ./$(MAIN_BUILD)/ruledchart; \
	else \
	  exec $(PYTHON) tests/e2e/run_headless.py --exe $(MAIN_BUILD)/ruledchart \
	    --wm-close $(MAIN_BUILD)/tests/e2e/wm_close \
	    --screenshot $(MAIN_BUILD)/run-headless/ruledchart-window.png; \
	fi

test: deps build $(addprefix ctest.,$(BUILD_TREES))

# The Debian package, made by CPack from the main build tree, which builds only what it installs.
package: deps $(MAIN_BUILD)/build.ninja
	cmake --build $(MAIN_BUILD) --target ruledchart
	cd $(MAIN_BUILD) && cpack -G DEB
	@echo "Install it with: sudo apt install ./$$(ls -t $(MAIN_BUILD)/ruledchart_*.deb | head -n 1)"

windows: deps compile.$(WINDOWS_BUILD)

# Benchmarks build optimised, without the tests, in a tree of their own.
BENCH_BUILD := build-bench
bench: deps
	@test -f $(BENCH_BUILD)/build.ninja || cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRULEDCHART_TESTS=OFF
	cmake --build $(BENCH_BUILD)
	$(PYTHON) bench/run_benchmarks.py --build $(BENCH_BUILD)
