# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# make install: the program where its user owns it; PREFIX=/opt/Mexolar (as root) for everybody,
# with the book for the users of GROUP.
PREFIX ?= $(HOME)/.local/opt/Mexolar
GROUP ?= users

.PHONY: run test build deps bench fuzz clean install

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/Bin/Mexolar

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Root installing from a build made by its owner installs that build without touching it.
install:
	@if [ "$$(id -u)" -ne 0 ] || [ ! -x $(BUILD)/Bin/Mexolar ]; then $(MAKE) --no-print-directory build; fi
	@MEXOLAR_GROUP=$(GROUP) cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	@bash scripts/run-bench $(BUILD)

fuzz:
	@bash scripts/install-deps --fuzz
	@bash scripts/run-fuzz

clean:
	@rm -rf $(BUILD)
