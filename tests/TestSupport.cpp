#include "TestSupport.h"

#include <QDir>

TempRoot::TempRoot() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TempRoot::~TempRoot()
{
    QDir::setCurrent(m_previous);
}
