// The operation fuzzer's sequences on every test run: each kept input (sequences that once
// broke a promise, and the seeds) and a few random ones are played on an outline document,
// which must keep every promise after every step (see fuzz/OperationRunner.h).
#include "OperationRunner.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class TestOperations : public QObject
{
    Q_OBJECT
private slots:
    void keptSequences_data();
    void keptSequences();
    void randomSequences();
};

void TestOperations::keptSequences_data()
{
    QTest::addColumn<QString>("file");
    const QString kept = QFINDTESTDATA("data/fuzz/operations");
    const QString seeds = QFINDTESTDATA("../fuzz/corpus/fuzz_operations");
    QVERIFY(!kept.isEmpty() && !seeds.isEmpty());
    for (const QString &folder : {kept, seeds}) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    }
}

void TestOperations::keptSequences()
{
    QFETCH(QString, file);
    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray bytes = input.readAll();
    QTemporaryDir folder;
    OperationRunner runner(folder.path());
    const QString problem = runner.run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(runner.steps().size() > 1);
}

void TestOperations::randomSequences()
{
    QTemporaryDir folder;
    OperationRunner runner(folder.path());
    QRandomGenerator random(20);
    for (int round = 0; round < 8; ++round) {
        QByteArray bytes(1500, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        const QString problem = runner.run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
