# Developer and CI entry points.  See README.md.
#
#   make deps    install missing Debian packages
#   make build   configure (when needed) and build every build tree
#   make run     build only the program and run it (on a private Xvfb when there is no $DISPLAY)
#   make package build the Debian package (.deb) of the program
#   make test    build, then run every build tree's tests
#   make bench   build the benchmarks (optimised) and print their table
#   make windows cross-compile the Windows build: build-windows/ruledchart.exe
#   make windows-package  the Windows installer: build-windows/ruledchart-<version>-x64.msi

SHELL := /bin/bash

# Debian packages, by purpose; each command installs the lists it needs and `make deps` all of them.
# Building and running the program, on a display or, without one, on a private Xvfb (screenshot with
# ImageMagick's import, close with wm_close): Qt's xcb and wayland platforms, the libX11/xcb headers of
# the display check and wm_close, rsvg-convert for the icon the program carries.
DEB_RUN := cmake ninja-build g++ pkg-config qt6-base-dev qt6-wayland libgl-dev libx11-dev libxcb1-dev \
	librsvg2-bin python3 fontconfig fonts-dejavu-core xvfb xauth xdotool x11-utils imagemagick
# The Linux test suite on top of that: the test frameworks, clang and its sanitizer and fuzzer
# run-times, memcheck, weston for the end-to-end tests on Wayland, xrdb to give the tests' X servers a
# desktop's resolution (Xft.dpi), and a private D-Bus session with the accessibility bus and Debian's
# AT-SPI client for the screen reader's view of the window.
DEB_TEST := libgtest-dev libgmock-dev clang-14 libclang-rt-14-dev valgrind weston x11-xserver-utils dbus \
	at-spi2-core python3-pyatspi
# Making, validating and running the Debian package: dpkg-shlibdeps (with file) and the validators.
DEB_PACKAGE := dpkg-dev file desktop-file-utils appstream lintian
# The Windows build: the mingw-w64 cross compiler, Wine to run its tests and Wine's raster fonts,
# icotool for the program's icon (wrestool reads resources back in the tests) and wixl for the installer.
DEB_WINDOWS := g++-mingw-w64-x86-64-posix wine wine64 fonts-wine icoutils wixl
# The benchmarks.
DEB_BENCH := libbenchmark-dev

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)
PYTHON := /usr/bin/python3
CTEST_JOBS ?= 2

# The build used by `make run`, and the first one `make test` tests.
MAIN_BUILD := build
MAIN_BUILD_ARGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRULEDCHART_WERROR=ON -DRULEDCHART_BENCH=OFF

# Installs whichever of the given packages are missing.
define install_missing
	@missing=""; \
	for pkg in $(1); do \
	  dpkg-query -W -f='$${Status}' "$$pkg" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$pkg"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

# Build trees: each `$(eval $(call build_tree,DIR,CMAKE ARGS,TEST ENVIRONMENT))`
# line adds one, built by `make build` and tested by `make test` (the arguments
# must not contain commas).  A tree configured with other options (by `make run`,
# without the tests) is configured again with these: see tools/configure-tree.
BUILD_TREES :=
define build_tree
BUILD_TREES += $(1)
.PHONY: configure.$(1) compile.$(1) ctest.$(1)
configure.$(1):
	tools/configure-tree $(1) $(2)
compile.$(1): configure.$(1)
	cmake --build $(1)
ctest.$(1): compile.$(1)
	$(3) ctest --test-dir $(1) --output-on-failure -j$(CTEST_JOBS)
endef

# Sanitizer settings for every test process, the real program's included: leaks are checked at exit,
# with suppressions only for what lies inside Qt, fontconfig and the X libraries.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The trees other than the plain one compile the test programs' own sources without optimisation
# (cmake/TestPrograms.cmake): under the sanitizers and the cross compiler, optimising GoogleTest's
# expanded code was most of the build.  The code under test keeps each tree's flags, and the plain
# tree compiles the test sources optimised, so that its warnings still see them that way.
UNOPTIMISED_TESTS := -DRULEDCHART_TEST_CODE_FLAGS=-O0
CLANG := -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

# The plain build (GCC), with warnings as errors: unit, widget and end-to-end tests (and valgrind).
$(eval $(call build_tree,$(MAIN_BUILD),$(MAIN_BUILD_ARGS) -DRULEDCHART_TESTS=ON))
# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite, end-to-end tests included.
# Built with clang, the sanitizers' own compiler, which builds this tree in about a third of GCC's
# time; its warnings (as errors) check the whole suite a second way.
$(eval $(call build_tree,build-asan,-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) -DRULEDCHART_WERROR=ON -DRULEDCHART_SANITIZE=ON $(UNOPTIMISED_TESTS),$(SANITIZER_ENV)))
# libFuzzer (clang): the form description reader and the drawing program, a bounded run each.
$(eval $(call build_tree,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) -DRULEDCHART_FUZZ=ON -DRULEDCHART_TESTS=OFF,$(SANITIZER_ENV)))

# The Windows build, cross-compiled with mingw-w64: Release, since debug information would make the
# statically linked .exe ten times bigger and nothing debugs it under Wine.  Its tests run under Wine,
# in a prefix of the tree's own and inside one Wine session that is warm before CTest starts (see
# tests/wine/wine-session).
WINDOWS_BUILD := build-windows
WINDOWS_BUILD_ARGS := --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DRULEDCHART_WERROR=ON $(UNOPTIMISED_TESTS)
$(eval $(call build_tree,$(WINDOWS_BUILD),$(WINDOWS_BUILD_ARGS) -DRULEDCHART_TESTS=ON,tests/wine/wine-session run $(WINDOWS_BUILD)/wine-prefix))

# Steps run one after another, in the order given; cmake, ninja and ctest
# do the parallel work.
.NOTPARALLEL:
.PHONY: deps deps.run deps.test deps.windows deps.package deps.bench build run test bench package windows \
	windows-package

deps:
	$(call install_missing,$(DEB_RUN) $(DEB_TEST) $(DEB_PACKAGE) $(DEB_WINDOWS) $(DEB_BENCH))
deps.run:
	$(call install_missing,$(DEB_RUN))
deps.test:
	$(call install_missing,$(DEB_RUN) $(DEB_TEST) $(DEB_PACKAGE) $(DEB_WINDOWS))
deps.windows:
	$(call install_missing,$(DEB_RUN) $(DEB_WINDOWS))
deps.package:
	$(call install_missing,$(DEB_RUN) $(DEB_PACKAGE))
deps.bench:
	$(call install_missing,$(DEB_RUN) $(DEB_BENCH))

build: deps.test $(addprefix compile.,$(BUILD_TREES))

# Only the program (and, with no display, the helper that closes its window) is built, in a tree
# configured without the tests when it is new; a tree `make test` configured is used as it is.
run: deps.run
	tools/configure-tree $(MAIN_BUILD) $(MAIN_BUILD_ARGS) -- -DRULEDCHART_TESTS=OFF
	cmake --build $(MAIN_BUILD) --target ruledchart $(if $(DISPLAY),,wm_close)
	@if [ -n "$$DISPLAY" ]; then \
	  exec ./$(MAIN_BUILD)/ruledchart; \
	else \
	  exec $(PYTHON) tests/e2e/run_headless.py --exe $(MAIN_BUILD)/ruledchart \
	    --wm-close $(MAIN_BUILD)/wm_close \
	    --screenshot $(MAIN_BUILD)/run-headless/ruledchart-window.png; \
	fi

test: deps.test wine-prefix.background build $(addprefix ctest.,$(BUILD_TREES))

# The Windows tests' Wine prefixes take some 13 s each to make, mostly waiting on Wine: they are made,
# one after the other, while the trees compile, and wine-session waits for them (tests/wine/wine-prefix
# holds a lock while it works).  The installer's test has a prefix of its own (tests/win32/CMakeLists.txt).
.PHONY: wine-prefix.background
wine-prefix.background:
	@mkdir -p $(WINDOWS_BUILD)
	@setsid sh -c 'tests/wine/wine-prefix $(WINDOWS_BUILD)/wine-prefix; \
	  tests/wine/wine-prefix $(WINDOWS_BUILD)/wine-prefix-install' </dev/null >$(WINDOWS_BUILD)/wine-prefix.log 2>&1 &

# The Debian package, made by CPack from the main build tree, which builds only what it installs.
package: deps.package
	tools/configure-tree $(MAIN_BUILD) $(MAIN_BUILD_ARGS) -- -DRULEDCHART_TESTS=OFF
	cmake --build $(MAIN_BUILD) --target ruledchart
	cd $(MAIN_BUILD) && cpack -G DEB
	@echo "Install it with: sudo apt install ./$$(ls -t $(MAIN_BUILD)/ruledchart_*.deb | head -n 1)"

windows: deps.windows compile.$(WINDOWS_BUILD)

# The Windows installer, made by wixl from the Windows tree, which builds only the program and the
# installer here (and is configured without the tests when it is new, as `make package` does).
windows-package: deps.windows
	tools/configure-tree $(WINDOWS_BUILD) $(WINDOWS_BUILD_ARGS) -- -DRULEDCHART_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) --target windows_package
	@echo "Installer: $$(ls -t $(WINDOWS_BUILD)/ruledchart-*-x64.msi | head -n 1)"

# Benchmarks build optimised, without the tests, in a tree of their own.
BENCH_BUILD := build-bench
bench: deps.bench
	tools/configure-tree $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DRULEDCHART_TESTS=OFF -DRULEDCHART_BENCH=ON
	cmake --build $(BENCH_BUILD)
	$(PYTHON) bench/run_benchmarks.py --build $(BENCH_BUILD)
