#pragma once

#include <QStringList>
#include <optional>

// The help text and its topics. A topic is a range of lines of the help text, both ends
// included; neighbouring topics share the empty line between them.
namespace HelpTopics {

constexpr int TopicCount = 8;

struct LineRange
{
    int first;
    int last;
};

// The lines of the help text, numbered from 0.
QStringList helpText();

// The texts of the contents list, one per topic, in topic order.
QStringList contentsItems();

// The line range of topic 1 to TopicCount; nothing for any other number.
std::optional<LineRange> topicRange(int topic);

// The lines of a topic taken from the given help text; empty for an unknown topic.
QStringList topicLines(const QStringList &text, int topic);

// The topic that fits the window help was asked from: the import window (2), the print
// window (3), the options window (4), otherwise the general topic (1). When several flags
// are set, options wins over print and print over import.
int contextTopic(bool fromImport, bool fromPrint, bool fromOptions);

// The topic shown for a position in the contents list: position 0 shows topic 1, and so on;
// any position outside the list shows topic 1.
int topicForContentsIndex(int index);

} // namespace HelpTopics
