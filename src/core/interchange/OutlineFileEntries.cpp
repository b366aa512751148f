#include "interchange/OutlineFileEntries.h"

#include "interchange/EntryTreeBuilder.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineFiles.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace OutlineFileEntries {

namespace {

namespace F = OutlineFieldPos;
constexpr int MaxLevels = EntryTreeBuilder::MaxLevels;

// The entry that the record's position path names as its parent, or the root.
OutlineEntry &parentOf(const RecordTable &table, OutlineEntry &root)
{
    const QVariant levelValue = table.value(F::Level);
    const qint64 level = levelValue.isValid() ? levelValue.toLongLong() : 0;
    if (level < 2 || level > MaxLevels)
        return root;
    OutlineEntry *node = &root;
    for (int depth = 0; depth < level - 1; ++depth) {
        const QVariant position = table.value(F::Index1 + depth);
        const qint64 index = position.toLongLong();
        if (!position.isValid() || index < 0 || index >= qint64(node->children.size()))
            return root;
        node = &node->children[std::size_t(index)];
    }
    return *node;
}

class RecordAppender
{
public:
    RecordAppender(RecordTable &table, const QDateTime &now) : m_table(table), m_now(now) {}

    void appendChildren(const OutlineEntry &parent, int level)
    {
        for (std::size_t i = 0; i < parent.children.size(); ++i) {
            const OutlineEntry &entry = parent.children[i];
            m_path[level - 1] = int(i);
            m_names[level - 1] = entry.name;
            append(entry, level);
            if (level < MaxLevels)
                appendChildren(entry, level + 1);
        }
    }

private:
    static QVariant textOrNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

    void append(const OutlineEntry &entry, int level)
    {
        const int parentIndex = level >= 2 ? m_path[level - 2] : 0;   // the Index of the item it is under
        QStringList names;
        for (int depth = 0; depth < level; ++depth)
            names.append(m_names[depth]);
        m_table.append();
        m_table.setValue(F::Name, textOrNull(entry.name));
        m_table.setValue(F::FullPath, textOrNull(names.join(QLatin1Char('^'))));
        m_table.setValue(F::UrlPath, textOrNull(entry.link));
        m_table.setValue(F::ParentFldrID, parentIndex);
        m_table.setValue(F::ParentRecNo, ++m_recNo);
        m_table.setValue(F::Description, textOrNull(entry.description));
        m_table.setValue(F::Comments, textOrNull(entry.comments));
        m_table.setPictureBytes(QStringLiteral("Photo"), entry.photo);
        m_table.setValue(F::Type, QString::number(entry.iconType == OutlineEntry::DocumentIcon ? 2 : 1));
        m_table.setValue(F::Level, level);
        m_table.setValue(F::Index, m_path[level - 1]);
        for (int depth = 0; depth < level; ++depth)
            m_table.setValue(F::Index1 + depth, m_path[depth]);
        m_table.setValue(F::DateCreated, entry.created.isValid() ? entry.created : m_now);
        m_table.post();
    }

    RecordTable &m_table;
    QDateTime m_now;
    std::array<int, MaxLevels> m_path{};
    std::array<QString, MaxLevels> m_names;
    int m_recNo = 0;
};

} // namespace

ImportedOutline read(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": the file does not exist.")
                                   .arg(QDir::toNativeSeparators(path)));
    RecordTable table;
    OutlineFiles::read(path, table);
    table.setIndexFieldNames(QStringLiteral("ID"));
    ImportedOutline outline;
    outline.root.name = QFileInfo(path).completeBaseName();
    int iconType = OutlineEntry::FolderIcon;   // a record without a type keeps the one before it
    for (table.first(); !table.eof(); table.next()) {
        bool isNumber = false;
        const int type = table.text(F::Type).trimmed().toInt(&isNumber);
        if (isNumber)
            iconType = type == OutlineEntry::DocumentIcon ? OutlineEntry::DocumentIcon : OutlineEntry::FolderIcon;
        OutlineEntry entry;
        entry.name = table.text(F::Name);
        entry.description = table.text(F::Description);
        entry.comments = table.text(F::Comments);
        entry.link = table.text(F::UrlPath);
        entry.iconType = iconType;
        entry.created = table.value(F::DateCreated).toDateTime();
        entry.photo = table.value(F::Photo).toByteArray();
        parentOf(table, outline.root).children.push_back(std::move(entry));
    }
    table.discard();
    return outline;
}

void appendRecords(RecordTable &table, const OutlineEntry &root, const QDateTime &now)
{
    RecordAppender(table, now).appendChildren(root, 1);
}

void write(const QString &path, const OutlineEntry &root, const QDateTime &now)
{
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(path);
    table.createDataSet();
    try {
        appendRecords(table, root, now);
        table.saveToFile();
    } catch (...) {
        table.discard();
        throw;
    }
    table.discard();
}

} // namespace OutlineFileEntries
