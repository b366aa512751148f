#pragma once

class TOutline1;
class QString;

// Builds a real outline through the main window as a user would (names, descriptions,
// comments, photos and links, four levels deep), saves it to a file and opens it again.
namespace DemoOutline {
void build(TOutline1 &window, const QString &file);
// An outline twelve levels deep: every level with a photo and comments of one, three or many
// lines, and names that need more than one line of the name column.
void buildDeep(TOutline1 &window, const QString &file);
}
