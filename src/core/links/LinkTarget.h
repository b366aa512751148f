#pragma once

#include <QString>
#include <QUrl>

// What the check does with a link's text: ask a web server, look for a file, or leave it.
struct LinkTarget
{
    enum class Kind {
        None,    // no link
        Web,     // http or https: url
        File,    // a file: URL or a plain path: path (absolute)
        Other,   // mailto:, javascript:, ... : not followed
    };

    Kind kind = Kind::None;
    QUrl url;
    QString path;

    // As the link opens: a relative path is taken from baseFolder (the root folder), and a name
    // such as "www.example.com" with no such file there is a web address. Only a relative name
    // makes it look at a file.
    static LinkTarget of(const QString &link, const QString &baseFolder);
};
