# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# make install: the program where its user owns it; PREFIX=/opt/Mexolar (as root) for everybody,
# with the book for the users of GROUP.
PREFIX ?= $(HOME)/.local/opt/Mexolar
GROUP ?= users

.PHONY: run test build deps bench fuzz clean install uninstall screenshots deb deb-check sanitize format-check format

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/Bin/Mexolar

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder.
# Leaks that the Firebird client and Qt keep to the end of a process are theirs and are
# suppressed (tests/sanitize/lsan.supp); any report of our own fails its test. The leak checker's
# tracer now and then crashes at exit beside the engine's threads, so a failed test runs once more.
SANITIZE_BUILD ?= build-sanitize
# intercept_tls_get_addr=0: g++ 12's leak checker misreads glibc's dynamic TLS blocks of the libraries the
# Firebird engine loads, and its tracer then crashes at exit ("Tracer caught signal 11").
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMEXOLAR_SANITIZE=ON -DMEXOLAR_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Root installing from a build made by its owner installs that build without touching it.
install:
	@if [ "$$(id -u)" -ne 0 ] || [ ! -x $(BUILD)/Bin/Mexolar ]; then $(MAKE) --no-print-directory build; fi
	@MEXOLAR_GROUP=$(GROUP) cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what the last make install from this build put (its manifest), never a book.
MANIFEST ?= $(BUILD)/install_manifest.txt
uninstall:
	@cmake -DMANIFEST="$(MANIFEST)" -P cmake/Uninstall.cmake

# The guide's pictures in docs/images, taken of the program itself on the sample book docs/amostra.sql.
screenshots: build
	@bash scripts/make-screenshots $(BUILD)

# The Debian package $(BUILD)/mexolar_<version>_amd64.deb (debian/), checked by lintian; deb-check
# (root) installs, runs, upgrades, removes and purges it, and leaves the machine as it was.
deb: deps
	@bash scripts/install-deps --deb
	@JOBS=$(JOBS) bash scripts/make-deb $(BUILD)

deb-check: build
	@bash scripts/install-deps --deb
	@JOBS=$(JOBS) bash scripts/deb-check $(BUILD)

# The house format (.clang-format, clang-format 14): CI fails on a file that does not obey it.
format-check: deps
	@bash scripts/check-format

format: deps
	@bash scripts/check-format --fix

bench: build
	@bash scripts/run-bench $(BUILD)

fuzz:
	@bash scripts/install-deps --fuzz
	@JOBS=$(JOBS) bash scripts/run-fuzz

clean:
	@rm -rf $(BUILD)
