#include "platform/LinkOpener.h"

#include "platform/LinkUrl.h"

#include <QDesktopServices>

namespace {

LinkOpener::Recorder &recorder()
{
    static LinkOpener::Recorder theRecorder;
    return theRecorder;
}

} // namespace

namespace LinkOpener {

QUrl urlForLink(const QString &link)
{
    return LinkUrl::forLink(link);
}

bool open(const QString &link, QString *why)
{
    QString reason = LinkUrl::problem(link);
    const QUrl url = urlForLink(link);
    bool opened = false;
    if (reason.isEmpty() && !url.isEmpty()) {
        if (recorder())
            recorder()(url);
        opened = recorder() || QDesktopServices::openUrl(url);
        if (!opened)
            reason = QStringLiteral("no application on this computer opens it");
    }
    if (why)
        *why = reason;
    return opened;
}

void setRecorder(Recorder newRecorder)
{
    recorder() = std::move(newRecorder);
}

} // namespace LinkOpener
