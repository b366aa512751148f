#pragma once

// Positions of the fields of an outline record (the binding order of OutlineSchema::fields()).
namespace OutlineFieldPos {

enum : int {
    ID = 0,
    Name = 1,
    FullPath = 2,
    UrlPath = 3,
    ParentFldrID = 4,
    ParentRecNo = 5,
    Description = 6,
    Comments = 7,
    Photo = 8,
    Type = 9,
    Level = 10,
    Index = 11,
    Index1 = 12,   // Index1 to Index12 follow one another
    DateCreated = 24,
};

} // namespace OutlineFieldPos
