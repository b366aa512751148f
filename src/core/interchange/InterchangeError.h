#pragma once

#include <QString>
#include <stdexcept>

// A file that cannot be imported or exported: the message says why, in one sentence.
class InterchangeError : public std::runtime_error
{
public:
    explicit InterchangeError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
