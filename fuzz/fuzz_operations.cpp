// Any bytes as a long sequence of changes to an outline document, checked after every step
// (see OperationRunner). A broken promise aborts with the steps that led to it, so libFuzzer
// keeps the input; kept inputs are replayed by tst_operations on every test run.
#include "FuzzSupport.h"
#include "OperationRunner.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

OperationRunner *runner = nullptr;
qint64 inputs = 0;
qint64 steps = 0;

// The run's own figures, for the file that VANTREL_FUZZ_STATS names (libFuzzer counts inputs,
// not the steps each one plays).
void writeStats()
{
    const QString path = qEnvironmentVariable("VANTREL_FUZZ_STATS");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write("inputs " + QByteArray::number(inputs) + "\nsteps " + QByteArray::number(steps) + "\n");
}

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
    ++inputs;
    steps += runner->steps().size();
    if (inputs % 20 == 0)
        writeStats();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
