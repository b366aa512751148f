/*
 * Holds the help as one numbered list of lines and cuts topics out of it with a table of line
 * ranges. A topic number can come from the window that asked for help or from a position in the
 * contents list; topicLines then looks its range up through topicRange and copies those lines from
 * the text it is given. Topics count from 1, while the range table, the contents list and the text
 * lines count from 0. No state is kept between calls, and only order and line numbers tie the
 * text, the ranges and the contents list together.
 */
#include "help/HelpTopics.h"

#include <array>

namespace HelpTopics {

namespace {

// Entry n belongs to topic n + 1, and its numbers are positions in the list that helpText()
// returns. A line added to or removed from that text shifts every range behind it: one more line
// in the printing paragraph turns {42, 46} into {42, 47} and the next entry into {47, 58}, and so
// on to the end. The last range ends at 96, the index of the last line. The compiler rejects more
// than TopicCount entries but fills missing ones with {0, 0}, which would show just the title
// line.
constexpr std::array<LineRange, TopicCount> kTopicRanges{
    {{0, 28}, {28, 42}, {42, 46}, {46, 57}, {57, 61}, {61, 72}, {72, 84}, {84, 96}}};

} // namespace

// Builds the whole list anew on each call, so a caller that needs several topics can fetch it once
// and pass it to topicLines repeatedly. Each QString() is an empty line that counts in the
// numbering. The ones at 28, 42, 46, 57, 61, 72 and 84 are the borders that two topics share;
// those at 1, 11, 19 and 36 merely separate paragraphs within a topic.
QStringList helpText()
{
    return {
        // 0: title
        QStringLiteral("       Vantrel Organizer"),
        QString(),
        // 2-10: welcome
        QStringLiteral("Vantrel Organizer keeps to-do lists, inventories, notes,"),
        QStringLiteral("addresses, web sites, photos and documents as an outline."),
        QStringLiteral("Type an item's name in the name box of the left panel,"),
        QStringLiteral("a short description under \"Enter Description:\" and any"),
        QStringLiteral("notes under \"Enter Comments:\". The button beside the"),
        QStringLiteral("picture box picks a photo for the item, and \"Use Icon 1\""),
        QStringLiteral("or \"Use Icon 2\" picks its icon. \"Add Item\" adds the item"),
        QStringLiteral("to the outline; \"Save\" then stores the outline under a"),
        QStringLiteral("name of your choice in the Files folder."),
        QString(),
        // 12-18: adding under an item, new outlines, saving
        QStringLiteral("To add an item under another item, select that item in"),
        QStringLiteral("the outline first, then type the new item and click"),
        QStringLiteral("\"Add Item\". \"UnSelect\" lets you add at the top level again."),
        QStringLiteral("To start a new outline, save the one you are working on"),
        QStringLiteral("and click \"New\": the tree is emptied for the new outline."),
        QStringLiteral("Adding items or dragging them to another place always"),
        QStringLiteral("needs a \"Save\" to keep the change in the outline file."),
        QString(),
        // 20-27: loading, deleting, refreshing, printing, importing, nesting, dragging
        QStringLiteral("Choosing a title in the list at the top of the left panel"),
        QStringLiteral("loads that outline. \"Delete\" removes the selected item"),
        QStringLiteral("together with the items under it, and \"UnSelect\" clears"),
        QStringLiteral("the selection. \"Refresh\" reloads the outline as it was at"),
        QStringLiteral("the last \"Save\". \"Print\" prints the outline and \"Import\""),
        QStringLiteral("adds web sites and files. Items nest up to 12 levels deep."),
        QStringLiteral("Drag an item onto another item to make it that item's last"),
        QStringLiteral("sub-item, or onto empty space to move it to the top level."),
        QString(),
        // 29-35: the import window
        QStringLiteral("The \"Import\" window opens on your Favorites folder; its"),
        QStringLiteral("arrows, \"Up\", the folder field and the places go anywhere."),
        QStringLiteral("The file-type list shows only the files of one kind, and"),
        QStringLiteral("\"Hidden files\" (Ctrl+H) lists hidden files and folders too."),
        QStringLiteral("A double click opens an entry. Select entries and click"),
        QStringLiteral("\"Add Items\", or drop files here, to add them under the item"),
        QStringLiteral("selected in the main window. Escape closes the window."),
        QString(),
        // 37-41: opening items with Go
        QStringLiteral("\"Go\" displays the selected item's web page or file with"),
        QStringLiteral("the application that your system associates with it:"),
        QStringLiteral("a photo opens in the default photo viewer and a web page"),
        QStringLiteral("in the default browser. A double click on an item in the"),
        QStringLiteral("outline does the same."),
        QString(),
        // 43-45: printing
        QStringLiteral("\"Print\" prints the outline as the window shows it, unsaved"),
        QStringLiteral("changes included. Long names and descriptions wrap at a"),
        QStringLiteral("word; each page names the outline and says \"Page N of M\"."),
        QString(),
        // 47-56: the options window
        QStringLiteral("The \"Options\" window chooses a style on its first tab;"),
        QStringLiteral("the item icons, item height, font size, font colour and"),
        QStringLiteral("font name on the second; backup and restore of all your"),
        QStringLiteral("outline and settings files on the third. \"Save\" keeps the"),
        QStringLiteral("choices of the tab shown for the open outline; on the"),
        QStringLiteral("General tab it also keeps the outline to load at start-up."),
        QStringLiteral("\"Use these Options as Default for other Outlines.\""),
        QStringLiteral("keeps them for new outlines as well when it is ticked."),
        QStringLiteral("\"Cancel\" or the Escape key closes the window and keeps"),
        QStringLiteral("nothing that was changed since the last \"Save\"."),
        QString(),
        // 58-60: closing paragraph
        QStringLiteral("Vantrel Organizer was written in 2026 in C++ with Qt."),
        QStringLiteral("The \"Import\" button opens a folder, file and favorites"),
        QStringLiteral("tree viewer built on Qt's file-system model."),
        QString(),
        // 62-71: undo, find and rename
        QStringLiteral("\"Undo\" (Ctrl+Z) takes back the last change to the outline:"),
        QStringLiteral("an added, deleted, moved or renamed item, a new text,"),
        QStringLiteral("photo, icon or link. \"Redo\" (Ctrl+Y or Ctrl+Shift+Z)"),
        QStringLiteral("makes it again; both are also in the outline's menu of the"),
        QStringLiteral("right mouse button. Ctrl+F opens the find bar: it finds a"),
        QStringLiteral("word in the names, descriptions, comments and links, and"),
        QStringLiteral("F3 or Return goes to the next item found, Shift+F3 back."),
        QStringLiteral("To rename an item, select it and press F2, click it once"),
        QStringLiteral("more, or choose \"Rename\" in its menu; Return keeps the"),
        QStringLiteral("new name and Escape the old one. Undo takes it back too."),
        QString(),
        // 73-83: import and export of outline files
        QStringLiteral("\"Import Outline File\" (Ctrl+Shift+I) reads an OPML"),
        QStringLiteral("outline, a Markdown list or a browser bookmarks file into"),
        QStringLiteral("the outline, under the selected item; dropping such a file"),
        QStringLiteral("on the outline does the same. \"Export Outline\" (Ctrl+E)"),
        QStringLiteral("writes the outline as OPML, Markdown, a web page, a browser"),
        QStringLiteral("bookmarks file or the printed report as PDF; the type of"),
        QStringLiteral("file chosen in the dialog or the name's ending says which."),
        QStringLiteral("Both are in the outline's menu of the right mouse button."),
        QStringLiteral("Without the window, \"vantrel --export Plans.cds Plans.opml\""),
        QStringLiteral("and \"vantrel --import list.md New.cds\" do the same in a"),
        QStringLiteral("terminal (see \"vantrel --help\"); exports say what they drop."),
        QString(),
        // 85-97: the recovery copy, the lock and backups
        QStringLiteral("While an outline has unsaved changes, a recovery copy of"),
        QStringLiteral("it is kept in the \".recovery\" folder beside \"Files\"."),
        QStringLiteral("When the program was not closed properly, the next start"),
        QStringLiteral("offers to recover those changes; the outline then needs a"),
        QStringLiteral("\"Save\" to keep them. Only one Vantrel Organizer works in a"),
        QStringLiteral("folder at a time (the lock file \".vantrel.lock\"): starting"),
        QStringLiteral("it again brings the one working to the front. The third tab of"),
        QStringLiteral("\"Options\" backs up every outline file and both settings"),
        QStringLiteral("files, and on a tick your icons and styles, into a folder"),
        QStringLiteral("outside the program's own. Unsaved changes are not in a"),
        QStringLiteral("backup: \"Save\" first. Restore copies them back and never"),
        QStringLiteral("replaces a good file with a damaged one."),
    };
}

QStringList contentsItems()
{
    return {
        QStringLiteral("Create and Edit Vantrel Organizer"),
        QStringLiteral("Import Web Sites and File addresses"),
        QStringLiteral("Print Outlines"),
        QStringLiteral("Vantrel Organizer Options"),
        QStringLiteral("About Vantrel Organizer"),
        QStringLiteral("Undo, Find and Rename"),
        QStringLiteral("Import and Export Outline Files"),
        QStringLiteral("Recovery Copy, Lock and Backup"),
    };
}

std::optional<LineRange> topicRange(int topic)
{
    // This check has to come before the lookup, because operator[] of std::array does not check
    // its index: topic 0 would be cast to a huge unsigned number, and topic 9 would read past the
    // eighth range.
    if (topic < 1 || topic > TopicCount)
        return std::nullopt;
    return kTopicRanges[std::size_t(topic - 1)];
}

// Takes the text as a parameter instead of calling helpText(), so it works on any list, but the
// ranges fit only one with the same line numbering.
QStringList topicLines(const QStringList &text, int topic)
{
    const std::optional<LineRange> range = topicRange(topic);
    if (!range)
        return {};
    QStringList lines;
    // The upper end is included, so topic 3 gives five lines, 42 to 46, with the empty border line
    // at both ends. The size test covers a text shorter than the table expects: with 44 lines the
    // same topic gives just 42 and 43, and a topic that starts behind the end gives an empty list.
    for (int i = range->first; i <= range->last && i < text.size(); ++i)
        lines.append(text.at(i));
    return lines;
}

int contextTopic(bool fromImport, bool fromPrint, bool fromOptions)
{
    int topic = 1;
    // These tests are deliberately not an else-if chain: each one that holds overwrites the topic
    // set before, so their order is the order of precedence. With import and print both set, topic
    // becomes 2 and then 3.
    if (fromImport)
        topic = 2;
    if (fromPrint)
        topic = 3;
    if (fromOptions)
        topic = 4;
    return topic;
}

int topicForContentsIndex(int index)
{
    // Covers the -1 that Qt's list widgets and combo boxes report when nothing is selected, as
    // well as positions past the end. The valid positions 0 to 7 map to topics 1 to 8, so the
    // result is accepted by topicRange in every case.
    if (index < 0 || index >= TopicCount)
        return 1;
    return index + 1;
}

} // namespace HelpTopics
