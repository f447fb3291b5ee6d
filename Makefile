# Developer and CI entry points.  See README.md.
#
#   make deps    install missing Debian packages
#   make build   configure (when needed) and build every build tree
#   make run     run the program (on a private Xvfb when there is no $DISPLAY)
#   make test    build, then run every build tree's tests
#   make bench   build the benchmarks (optimised) and print their table

SHELL := /bin/bash

# Debian packages the build, the tests and `make run` need.  Add new ones here.
DEB_PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick \
	libx11-dev python3 fonts-dejavu-core x11-utils clang-14 libclang-rt-14-dev

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)
PYTHON := /usr/bin/python3
CTEST_JOBS ?= 2

# The build used by `make run`.
MAIN_BUILD := build

# Build trees: each `$(eval $(call build_tree,DIR,CMAKE ARGS))` line adds one,
# built by `make build` and tested by `make test` (CMAKE ARGS must not contain
# commas).  A sanitizer tree would be, for example:
#   $(eval $(call build_tree,build-asan,-DCMAKE_BUILD_TYPE=Debug -DRULEDCHART_SANITIZE=ON))
BUILD_TREES :=
define build_tree
BUILD_TREES += $(1)
$(1)/build.ninja:
	cmake -S . -B $(1) -G Ninja $(2)
.PHONY: compile.$(1) ctest.$(1)
compile.$(1): $(1)/build.ninja
	cmake --build $(1)
ctest.$(1): compile.$(1)
	ctest --test-dir $(1) --output-on-failure -j$(CTEST_JOBS)
endef

$(eval $(call build_tree,build,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRULEDCHART_WERROR=ON))

# Steps run one after another, in the order given; cmake, ninja and ctest
# do the parallel work.
.NOTPARALLEL:
.PHONY: deps build run test bench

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

run: deps compile.$(MAIN_BUILD)
	@if [ -n "$$DISPLAY" ]; then \
	  exec ./$(MAIN_BUILD)/ruledchart; \
	else \
	  exec $(PYTHON) tests/e2e/run_headless.py --exe $(MAIN_BUILD)/ruledchart \
	    --wm-close $(MAIN_BUILD)/tests/e2e/wm_close \
	    --screenshot $(MAIN_BUILD)/run-headless/ruledchart-window.png; \
	fi

test: deps build $(addprefix ctest.,$(BUILD_TREES))

# Benchmarks build optimised, without the tests, in a tree of their own.
BENCH_BUILD := build-bench
bench: deps
	@test -f $(BENCH_BUILD)/build.ninja || cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRULEDCHART_TESTS=OFF
	cmake --build $(BENCH_BUILD)
	$(PYTHON) bench/run_benchmarks.py --build $(BENCH_BUILD)
