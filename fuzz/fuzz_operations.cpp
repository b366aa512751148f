// Any bytes as a long sequence of changes to an outline document, checked after every step
// (see OperationRunner). A broken promise aborts with the steps that led to it, so libFuzzer
// keeps the input; kept inputs are replayed by tst_operations on every test run.
#include "FuzzSupport.h"
#include "OperationRunner.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

OperationRunner *runner = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.qpa.*=false");
    FuzzSupport::silenceQtMessages();
    new QGuiApplication(*argc, *argv);
    runner = new OperationRunner(FuzzSupport::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString problem = runner->run(data, size);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
