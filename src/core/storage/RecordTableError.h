#pragma once

#include <QString>
#include <stdexcept>

// An error of a record table or its file; the message names the file (or field) and the reason.
class RecordTableError : public std::runtime_error
{
public:
    explicit RecordTableError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A value outside a 16-bit field's range (-32768 to 32767); names the field.
class RangeError : public RecordTableError
{
public:
    using RecordTableError::RecordTableError;
};
