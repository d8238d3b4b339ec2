# Thin wrapper over CMake presets: `make run` starts the program, `make test` runs every test.
# Each target first installs the Debian packages it needs (scripts/install-deps.sh).
WERROR := $(if $(CI),ON,OFF)
WEB_PORT ?= 8017
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: all run test test-unit test-asan fuzz-short fuzz bench soak package package-check web web-serve \
	test-web web-screenshots web-audit ginac-wasm clean

all:
	scripts/install-deps.sh build
	cmake --preset default -DQUORVEL_WERROR=$(WERROR)
	cmake --build --preset default -j $(JOBS)

run: all
	scripts/install-deps.sh run
	build/app/quorvel

test: test-unit test-asan fuzz-short test-web

test-unit: all
	scripts/install-deps.sh test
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

# The Release builds, bench and package, compile the engine and the command line with a
# profile of their own runs.
bench:
	scripts/install-deps.sh bench
	scripts/build-pgo.sh bench build-bench $(JOBS)
	scripts/run-bench.sh

# A long session at the window, offscreen, and its resident memory (README, "The window in a long session").
soak: all
	QT_QPA_PLATFORM=offscreen build/tests/ui/window_soak 2000 12

package:
	scripts/install-deps.sh package
	scripts/build-pgo.sh package build-package $(JOBS)
	rm -f build-package/quorvel_*.deb
	cd build-package && cpack

package-check: package
	scripts/check-package.sh

# The web page in build-web/site, served from 127.0.0.1 by web-serve.
web:
	scripts/install-deps.sh web
	QUORVEL_WERROR=$(WERROR) scripts/build-web.sh $(JOBS)

web-serve: web
	node web/serve.mjs build-web/site $(WEB_PORT)

test-web: all web
	scripts/install-deps.sh web-test
	QUORVEL_WERROR=$(WERROR) scripts/test-web.sh $(JOBS)

# The page's screenshots in docs/, as the README shows them.
web-screenshots: all web
	scripts/install-deps.sh web-test
	QUORVEL_SCREENSHOTS=$(CURDIR)/docs scripts/test-web.sh $(JOBS) -g screenshots

# Lighthouse's accessibility audit of the page, as a phone and as a desktop; not part of `make test`.
web-audit: web
	scripts/install-deps.sh web-test
	scripts/audit-web.sh

# CLN and GiNaC for WebAssembly, cached under ~/.cache/quorvel/ (`make web` builds them when missing).
ginac-wasm:
	scripts/install-deps.sh ginac-wasm
	scripts/build-ginac-wasm.sh $(JOBS)

clean:
	rm -rf build build-asan build-fuzz build-bench build-package build-web build-web-native
