# Thin wrapper over CMake presets: `make run` starts the program, `make test` runs every test.
# Each target first installs the Debian packages it needs (scripts/install-deps.sh).
WERROR := $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: all run test test-unit test-asan fuzz-short fuzz bench package package-check clean

all:
	scripts/install-deps.sh build
	cmake --preset default -DQUORVEL_WERROR=$(WERROR)
	cmake --build --preset default -j $(JOBS)

run: all
	scripts/install-deps.sh run
	build/app/quorvel

test: test-unit test-asan fuzz-short

test-unit: all
	ctest --preset default -j $(JOBS)

test-asan:
	scripts/install-deps.sh sanitize
	cmake --preset asan -DQUORVEL_WERROR=$(WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz-short:
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SECONDS)

fuzz:
	scripts/install-deps.sh sanitize
	cmake --preset fuzz -DQUORVEL_WERROR=$(WERROR)
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzz.sh $(FUZZ_SECONDS)

bench:
	scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	scripts/run-bench.sh

package:
	scripts/install-deps.sh package
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	rm -f build-package/quorvel_*.deb
	cd build-package && cpack

package-check: package
	scripts/check-package.sh

clean:
	rm -rf build build-asan build-fuzz build-bench build-package
