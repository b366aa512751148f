#include "platform/StyleFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

// The spin box arrows the style sheets name are compiled into the windows' static library, whose
// resources a program must register itself. Outside any namespace, as the macro requires.
static void registerStylePictures()
{
    Q_INIT_RESOURCE(assets);
}

namespace {

QApplication *application()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

} // namespace

namespace StyleFile {

bool apply(const QString &path)
{
    QApplication *app = application();
    if (!app || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Setting a sheet restyles every widget; the same sheet again would only cost that time.
    const QString sheet = QString::fromUtf8(bytes);
    if (sheet != app->styleSheet()) {
        registerStylePictures();
        app->setStyleSheet(sheet);
    }
    return true;
}

QString current()
{
    const QApplication *app = application();
    return app ? app->styleSheet() : QString();
}

} // namespace StyleFile
