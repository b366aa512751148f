/*
 * Sends a link's URL to the recorder when one is set and to the desktop otherwise; a link that
 * gives an empty or invalid URL goes to neither.
 */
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

bool open(const QString &link)
{
    const QUrl url = urlForLink(link);
    if (url.isEmpty() || !url.isValid())
        return false;
    if (recorder()) {
        // True here says only that the recorder was called.
        recorder()(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void setRecorder(Recorder newRecorder)
{
    recorder() = std::move(newRecorder);
}

} // namespace LinkOpener
