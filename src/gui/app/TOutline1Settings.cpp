// Reading the settings files into the settings, with their style applied.
#include "app/TOutline1.h"

#include "platform/Dialogs.h"
#include "platform/StyleFile.h"

#include <QFileInfo>

void TOutline1::applyStyle()
{
    // The two parts are joined without a separator, so STYLE_PATH has to end in one. With no name,
    // or no file there, the current style stays.
    const QString style = m_settings.STYLE_PATH + m_settings.STYLE_NAME;
    if (!m_settings.STYLE_NAME.isEmpty() && QFileInfo(style).isFile())
        StyleFile::apply(style);
}

void TOutline1::reportSettingsError(const QString &message)
{
    // Keyed by the whole text: the same failure met again stays silent, a different one still
    // shows.
    if (m_reportedSettingsErrors.contains(message))
        return;
    m_reportedSettingsErrors.insert(message);
    Dialogs::instance().warning(this, message + QStringLiteral(" The settings it holds are not used."));
}

void TOutline1::ReadOptionsFile()
{
    try {
        m_settings.ReadOptionsFile();
    } catch (const std::exception &error) {
        reportSettingsError(QString::fromUtf8(error.what()));
    }
    // Outside the try, so it runs even after a failed read, with whatever m_settings then holds.
    applyStyle();
}

void TOutline1::OpenDataFileOptn(const QString &WrkPath)
{
    try {
        if (m_settings.OpenDataFileOptn(WrkPath))
            applyStyle();
    } catch (const std::exception &error) {
        reportSettingsError(QString::fromUtf8(error.what()));
    }
}
