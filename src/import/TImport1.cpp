/*
 * Gives the import window its title and starting size.
 */
#include "import/TImport1.h"

TImport1 *Import1 = nullptr;

// Qt::Window keeps it a separate window even with a parent.
TImport1::TImport1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    if (!Import1)
        Import1 = this;
    setObjectName(QStringLiteral("Import1"));
    setWindowTitle(QStringLiteral("Import Folders and Files"));
    resize(537, 662);
}
