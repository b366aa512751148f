// Named pipes, devices, sockets and folders offered where the program reads a file: each is
// refused with a message that names it and says what it is, and nothing waits on it.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsSchemas.h"
#include "storage/RecordTable.h"

#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Writes an options file holding one record in which just the start-up outline is set. The field
// definitions and the file name have to be in place before createDataSet(), and the table is
// closed before the window under test reads the file.
void writeProgramOptions(const QString &path, const QString &startOutline)
{
    RecordTable options;
    options.setFieldDefs(SettingsSchemas::programOptions());
    options.setFileName(path);
    options.createDataSet();
    options.append();
    options.setValue(QStringLiteral("StrtOutLine"), startOutline);
    options.post();
    options.close();
}

} // namespace

class TestSpecialFiles : public QObject
{
    Q_OBJECT
private slots:
    void refusedWithAMessage_data();
    void refusedWithAMessage();
};

void TestSpecialFiles::refusedWithAMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("reason");

    // Each pair gives the kind to create and the words the refusal has to contain; they differ for
    // "fifo", which the user must see as "named pipe".
    const QList<QPair<QString, QString>> kinds = {
        {"fifo", "named pipe"}, {"device", "device"}, {"socket", "socket"}, {"folder", "folder"}};
    // The test body compares these words literally to choose path and action, so a new use needs a
    // branch there too. Four uses times four kinds make 16 rows.
    for (const QString use : {"photo", "outline", "start-up outline", "program options"}) {
        for (const auto &[kind, reason] : kinds)
            QTest::addRow("%s as %s", qPrintable(kind), qPrintable(use)) << kind << use << reason;
    }
}

void TestSpecialFiles::refusedWithAMessage()
{
    QFETCH(QString, kind);
    QFETCH(QString, use);
    QFETCH(QString, reason);

    TempRoot root;
    ScriptedDialogs dialogs;
    QDir().mkpath(root.file("Files"));
    QString special;
    if (use == "start-up outline") {
        // An intact options file names the special file, so the refusal concerns the outline and
        // not the settings.
        special = root.file("Files/Special.cds");
        writeProgramOptions(root.file("Options.cds"), "Special.cds");
    } else if (use == "program options") {
        special = root.file("Options.cds");
    } else {
        special = root.file(use == "photo" ? "Special.png" : "Files/Special.cds");
    }
    // Must exist before the window is created: the two start-up uses click nothing, so their
    // refusal comes from creating or showing the window.
    makeSpecialFile(kind, special);

    TOutline1 window;
    window.FormShow();
    if (use == "photo") {
        dialogs.answerFile(special);
        window.OpnPicBtn->click();
        window.finishPhotoChoice();
        QVERIFY(window.panelPhoto().isEmpty());
    } else if (use == "outline") {
        dialogs.answerFile(special);
        window.OpenBtn->click();
    }
    const QStringList shown = dialogs.warnings();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QFileInfo(special).fileName()) && shown[0].contains(reason), qPrintable(shown[0]));
    // The start-up case is exempt: there the current file name may stay set, although no item was
    // loaded.
    QVERIFY(window.CURRFILE_NAME.isEmpty() || use == "start-up outline");
    QCOMPARE(window.TreeView1->outline()->Count(), 0);
}

QTEST_MAIN(TestSpecialFiles)
#include "tst_nonregularfiles.moc"
