#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

// Where a record of an outline table stands in the tree that loading the table builds.
struct RecordPlace
{
    qint64 id = 0;                 // the ID field; null sorts first
    bool hasId = false;
    int level = 0;                 // the Level field, 0 when empty
    std::array<int, 12> path{};    // Index1 to Index12, -1 where empty
};

namespace ReportOrder {

// The positions (into `places`) of the records in outline order, as the tree shows them after
// a load: the records are placed in ID order, one of level 2 to 12 as the last sub-item of the
// item its position path names, any other (or one whose parent is not there) at the top level;
// then the tree is read from the top, each item followed by its sub-items. Linear in the
// number of records, besides the sort by ID.
std::vector<int> outlineOrder(const std::vector<RecordPlace> &places);

} // namespace ReportOrder
