#pragma once

#include "document/PhotoFile.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <functional>

// Makes a chosen photo ready off the window's thread (PhotoFile::prepare) and hands it over when
// it is. Meanwhile the cursor shows that the program is busy and the user's input to the
// program's windows is held back, so nothing can change which item and record the photo is for;
// the windows still paint, and can be moved and resized.
class PhotoChoice : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(const QString &path, const PhotoFile::Prepared &photo)>;

    explicit PhotoChoice(QObject *parent = nullptr);
    ~PhotoChoice() override;

    // Starts preparing the file; `receiver` runs on this thread once it is ready (or has failed).
    void start(const QString &path, Receiver receiver);
    bool pending() const { return m_pending; }
    // Waits for the photo being prepared, if any, and hands it over now.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deliver();

    QFutureWatcher<PhotoFile::Prepared> m_watcher;
    QString m_path;
    Receiver m_receiver;
    bool m_pending = false;
};
