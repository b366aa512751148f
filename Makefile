# The two commands: `make run` and `make test`. Both install missing packages first.
BUILD ?= build
ROOT ?= $(HOME)/Vantrel
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 600

.PHONY: deps configure build run test tsan bench reliability fuzz clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	@./scripts/prepare-root.sh "$(ROOT)"
	cd "$(ROOT)" && "$(CURDIR)/$(BUILD)/vantrel"

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The save, recovery and operation tests under the thread sanitizer, in a build of their own.
TSAN_BUILD ?= build-tsan
TSAN_TESTS ?= tst_save|tst_recovery|tst_operations|tst_document|tst_editor
tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TSAN=ON -DVANTREL_BENCH=OFF -DVANTREL_SHOTS=OFF >/dev/null
	@cmake --build $(TSAN_BUILD)
	cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -R '$(TSAN_TESTS)'

bench: build
	QT_QPA_PLATFORM=offscreen "$(BUILD)/bench/vantrel_bench"

# The recovery kill test uses a recovery interval of RECOVERY_SECONDS (the program's own is 30 s).
RECOVERY_ROUNDS ?= 30
RECOVERY_SECONDS ?= 3
reliability: build
	QT_QPA_PLATFORM=offscreen "$(BUILD)/reliability/vantrel_save_kill" 200
	QT_QPA_PLATFORM=offscreen "$(BUILD)/reliability/vantrel_recovery_kill" $(RECOVERY_ROUNDS) $(RECOVERY_SECONDS)

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run.sh

clean:
	rm -rf $(BUILD)
