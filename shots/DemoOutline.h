#pragma once

class TOutline1;
class QString;

// Builds a real outline through the main window as a user would (names, descriptions,
// comments, photos and links, four levels deep), saves it to a file and opens it again.
namespace DemoOutline {
void build(TOutline1 &window, const QString &file);
}
