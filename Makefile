# make run  - install what is missing, build, start the program
# make test - install what is missing, build, run every test
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 15

.PHONY: run test build deps fuzz

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DHYX_SANITIZE=$(SANITIZE)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/hyx-tarnvel ]; then cd $(BUILD)/bin && ./hyx-tarnvel; \
	else echo "Built. The program's windows are not written yet: there is nothing to start."; fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} ctest --output-on-failure -j $(JOBS)

# make fuzz - build the readers' and the product database's fuzz targets with clang
# (libFuzzer) and run each for FUZZ_SECONDS seconds
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYX_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_project_file fuzz_water_file fuzz_profile_file fuzz_number \
		fuzz_product_database
	bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)
