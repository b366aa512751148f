#include "platform/AppIcon.h"

// The pictures are compiled into the windows' static library, whose resources a program must
// register itself (the linker keeps no unreferenced initialiser). Outside any namespace, as the
// macro requires.
static void registerResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace AppIcon {

QIcon icon()
{
    registerResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/vantrel.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace AppIcon
