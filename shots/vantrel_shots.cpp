// Renders the main window with a real outline to PNG files, with no display needed:
//   vantrel_shots styles <assets folder> <output folder>   one picture per style and contact-sheet.png
//   vantrel_shots readme <assets folder> <output file> [WxH] the README's screenshot (default 1150x750)
//   vantrel_shots rows <assets folder> <output folder>     an outline twelve levels deep at several
//                                                          item heights, fonts and window sizes
// The program works in a temporary root folder seeded from the assets folder.
#include "ContactSheet.h"
#include "DemoOutline.h"

#include "app/TOutline1.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StyleFile.h"
#include "settings/TSetOptions1.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files);
    while (files.hasNext()) {
        files.next();
        QFile::copy(files.filePath(), to + QLatin1Char('/') + files.fileName());
    }
}

QImage shoot(TOutline1 &window)
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return window.grab().toImage();
}

// The window as a user leaves it: the outline open, a photo item selected, the clock set.
void prepare(TOutline1 &window, const QString &root)
{
    window.show();
    DemoOutline::build(window, root + QStringLiteral("/Files/Holidays and projects.cds"));
    window.LoadOutlineTitles();
    window.CMBTITLE->setCurrentIndex(window.CMBTITLE->findText(QStringLiteral("Holidays and projects.cds")));
    window.TreeView1->select(window.TreeView1->outline()->topItem(0)->child(1));
    window.Timer1Timer();
}

int renderStyles(TOutline1 &window, const QString &stylesFolder, const QString &output)
{
    QDir().mkpath(output);
    QList<ContactSheet::Shot> shots;
    for (const QString &name : TSetOptions1::styleNames()) {
        if (!StyleFile::apply(stylesFolder + QLatin1Char('/') + name)) {
            QTextStream(stderr) << "no style file " << name << "\n";
            continue;
        }
        window.settings().STYLE_NAME = name;
        const QImage image = shoot(window);
        image.save(output + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
        shots.append({name, image});
    }
    const QString sheet = output + QStringLiteral("/contact-sheet.png");
    ContactSheet::compose(shots, 6, 380).save(sheet);
    QTextStream(stdout) << shots.size() << " styles rendered; contact sheet: " << sheet << "\n";
    return shots.isEmpty() ? 1 : 0;
}

// The deep outline at each item height and font size in two window sizes, and a contact sheet.
int renderRows(TOutline1 &window, const QString &root, const QString &output)
{
    const QString file = root + QStringLiteral("/Files/Deep.cds");
    DemoOutline::buildDeep(window, file);
    QDir().mkpath(output);
    struct Look { int height; int font; QSize size; };
    const QList<Look> looks = {{35, 12, {1150, 750}}, {35, 20, {1150, 750}}, {150, 20, {1150, 750}},
                               {70, 25, {800, 600}},  {35, 20, {800, 600}},  {250, 8, {1920, 1080}}};
    QList<ContactSheet::Shot> shots;
    for (const Look &look : looks) {
        window.resize(look.size);
        window.settings().TREEITEM_HEIGHT = look.height;
        window.settings().FONT_SIZE = look.font;
        window.OpenDataFile(file);
        // The deepest items are the ones that run out of room.
        OutlineModel *model = window.TreeView1->outline();
        const OutlineItem *deepest = model->topItem(model->rowCount() - 1);
        while (deepest->count() > 0)
            deepest = deepest->child(0);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        window.TreeView1->scrollTo(window.TreeView1->outline()->indexFromItem(deepest),
                                   QAbstractItemView::PositionAtBottom);
        const QString title = QStringLiteral("height %1 font %2 %3x%4")
                                  .arg(look.height).arg(look.font).arg(look.size.width()).arg(look.size.height());
        const QImage image = shoot(window);
        image.save(output + QLatin1Char('/') + QString(title).replace(QLatin1Char(' '), QLatin1Char('-')) +
                   QStringLiteral(".png"));
        shots.append({title, image.scaled(1150, 750, Qt::KeepAspectRatio, Qt::SmoothTransformation)});
    }
    ContactSheet::compose(shots, 2, 900).save(output + QStringLiteral("/contact-sheet.png"));
    QTextStream(stdout) << shots.size() << " pictures in " << output << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    VantrelApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 5 ||
        (args[1] != QLatin1String("styles") && args[1] != QLatin1String("readme") && args[1] != QLatin1String("rows"))) {
        QTextStream(stderr) << "usage: vantrel_shots styles|readme|rows <assets folder> <output> [WxH]\n";
        return 2;
    }
    const QString assets = QDir(args[2]).absolutePath();
    const QString output = QDir(args[3]).absolutePath();
    QTemporaryDir root;
    copyFolder(assets + QStringLiteral("/Bmps"), root.filePath(QStringLiteral("Bmps")));
    copyFolder(assets + QStringLiteral("/Styles"), root.filePath(QStringLiteral("Styles")));
    QDir::setCurrent(root.path());
    ScriptedDialogs dialogs;   // nothing asks, but nothing may wait for an answer either

    TOutline1 window;
    prepare(window, root.path());
    if (args[1] == QLatin1String("styles"))
        return renderStyles(window, root.filePath(QStringLiteral("Styles")), output);
    if (args[1] == QLatin1String("rows")) {
        StyleFile::apply(root.filePath(QStringLiteral("Styles/Air.Style")));
        return renderRows(window, root.path(), output);
    }

    StyleFile::apply(root.filePath(QStringLiteral("Styles/Air.Style")));
    const QStringList size = args.value(4, QStringLiteral("1150x750")).split(QLatin1Char('x'));
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    const bool saved = shoot(window).save(output);
    QTextStream(stdout) << (saved ? "screenshot: " : "could not write ") << output << "\n";
    return saved ? 0 : 1;
}
