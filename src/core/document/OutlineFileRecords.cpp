/*
 * Ties a file name to its record numbers until release() and looks numbers up among them.
 */
#include "document/OutlineFileRecords.h"

#include <algorithm>

bool OutlineFileRecords::holds(int recNo) const
{
    // Needs the numbers given to bind() in ascending order.
    return std::binary_search(m_recNos.begin(), m_recNos.end(), recNo);
}

void OutlineFileRecords::bind(const QString &fileName, std::vector<int> recNos)
{
    m_active = true;
    m_fileName = fileName;
    m_recNos = std::move(recNos);
    m_recNos.shrink_to_fit();
}

void OutlineFileRecords::release()
{
    m_active = false;
    m_fileName.clear();
    m_recNos = {};
}
