#include "help/HelpTopics.h"

#include <array>

namespace HelpTopics {

namespace {

constexpr std::array<LineRange, TopicCount> kTopicRanges{{{0, 28}, {28, 42}, {42, 46}, {46, 57}, {57, 60}}};

} // namespace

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
        QStringLiteral("The \"Import\" window opens on your Favorites folder. The"),
        QStringLiteral("arrows show the folders of all users and your Favorites;"),
        QStringLiteral("\"Up\", the folder field and the list of places go anywhere."),
        QStringLiteral("The file-type list shows only the files of one kind, such"),
        QStringLiteral("as pictures. A double click on a file may display it."),
        QStringLiteral("Select entries and click \"Add Items\", or drop files here,"),
        QStringLiteral("to add them under the item selected in the main window."),
        QString(),
        // 37-41: opening items with Go
        QStringLiteral("\"Go\" displays the selected item's web page or file with"),
        QStringLiteral("the application that your system associates with it:"),
        QStringLiteral("a photo opens in the default photo viewer and a web page"),
        QStringLiteral("in the default browser. A double click on an item in the"),
        QStringLiteral("outline does the same."),
        QString(),
        // 43-45: printing
        QStringLiteral("\"Print\" prints the current outline as it was last saved."),
        QStringLiteral("Only the first two lines of an item's comments and the"),
        QStringLiteral("first 35 characters of its description are printed."),
        QString(),
        // 47-56: the options window
        QStringLiteral("The \"Options\" window chooses a style on its first tab;"),
        QStringLiteral("the item icons, item height, font size, font colour and"),
        QStringLiteral("font name on the second; backup and restore of all your"),
        QStringLiteral("outline and settings files on the third. \"Save\" keeps the"),
        QStringLiteral("general options and the style for the open outline file."),
        QStringLiteral("Tick the box"),
        QStringLiteral("\"Use these Options as Default for other Outlines.\""),
        QStringLiteral("to keep them for new outlines as well; it must be ticked"),
        QStringLiteral("to store an outline to load at start-up. Leave it unticked"),
        QStringLiteral("when you set options for one outline only."),
        QString(),
        // 58-60: closing paragraph
        QStringLiteral("Vantrel Organizer was written in 2026 in C++ with Qt."),
        QStringLiteral("The \"Import\" button opens a folder, file and favorites"),
        QStringLiteral("tree viewer built on Qt's file-system model."),
        // 61-65: not part of any topic
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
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
    };
}

std::optional<LineRange> topicRange(int topic)
{
    if (topic < 1 || topic > TopicCount)
        return std::nullopt;
    return kTopicRanges[std::size_t(topic - 1)];
}

QStringList topicLines(const QStringList &text, int topic)
{
    const std::optional<LineRange> range = topicRange(topic);
    if (!range)
        return {};
    QStringList lines;
    for (int i = range->first; i <= range->last && i < text.size(); ++i)
        lines.append(text.at(i));
    return lines;
}

int contextTopic(bool fromImport, bool fromPrint, bool fromOptions)
{
    int topic = 1;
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
    if (index < 0 || index >= TopicCount)
        return 1;
    return index + 1;
}

} // namespace HelpTopics
