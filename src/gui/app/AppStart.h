#pragma once

#include <QString>
#include <memory>

class QLockFile;

// What the program makes sure of before it makes its windows: that it can work in its root
// folder, and that no other Vantrel works there. Every problem is told in a message; the outcome
// says whether to start, to start read-only (every write is then refused), or to end.
class AppStart
{
public:
    enum class Outcome { Start, StartReadOnly, End };

    AppStart();
    ~AppStart();   // releases the root folder for the next Vantrel
    AppStart(const AppStart &) = delete;
    AppStart &operator=(const AppStart &) = delete;

    Outcome run(const QString &root);

    static QString lockFileName(const QString &root); // "<root>/.vantrel.lock"

private:
    std::unique_ptr<QLockFile> m_lock;
};
