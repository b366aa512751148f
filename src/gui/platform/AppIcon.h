#pragma once

#include <QIcon>

// The program's icon, in every size the icon theme ships, for its windows.
namespace AppIcon {
QIcon icon();
}
