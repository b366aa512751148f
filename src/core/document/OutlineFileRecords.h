#pragma once

#include <QString>
#include <vector>

// The outline file as the document last read or wrote it: which file, and the numbers of the
// records it held then. The records themselves are not kept: the tree is the one copy of the
// outline, and a save writes it whole.
class OutlineFileRecords
{
public:
    // False before the first load or save, after New and after a recovery copy was shown.
    bool active() const { return m_active; }
    const QString &fileName() const { return m_fileName; }
    int recordCount() const { return int(m_recNos.size()); }
    // Whether the file held a record of that number.
    bool holds(int recNo) const;

    // recNos ascending.
    void bind(const QString &fileName, std::vector<int> recNos);
    void release();

private:
    bool m_active = false;
    QString m_fileName;
    std::vector<int> m_recNos;
};
