/*
 * Keeps records in memory as one column per field and moves a cursor over them in record order or
 * sorted by index fields. Opening reads the file or starts empty from the field definitions;
 * setValue() collects checked values in a buffer, which post() moves into the columns, and closing
 * writes back what changed. The current record is m_row, its number in the columns; m_cursor is
 * its place in m_order and is derived again whenever the order is rebuilt. Moving, locating,
 * saving and closing first settle a pending edit through postPending(). A mirror of the file plus
 * per-row flags let a save rewrite just the changed records.
 */
#include "storage/RecordTable.h"

#include "platform/Clock.h"
#include "storage/FieldText.h"
#include "storage/PictureCodec.h"
#include "storage/RecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace
{

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void failRange(const FieldDef &field, const QString &number)
{
    throw RangeError(outOfRangeText(field, number));
}

// A whole number for an integer field, rounding fractions; none when the value is not a number.
std::optional<qint64> wholeNumber(const FieldDef &field, const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range is checked on the
        // rounded number, while the error shows the number as it was given.
        const double rounded = std::round(number);
        const auto [low, high] = integerRange(field.type);
        // For a 64-bit field double(high) itself rounds up to 2^63, so a value of exactly 2^63
        // would pass the second test; the third stops it before the cast to qint64, which would be
        // undefined.
        if (rounded < double(low) || rounded > double(high) || rounded >= 0x1p63)
            failRange(field, QString::number(number));
        return qint64(rounded);
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto [low, high] = integerRange(field.type);
    if (number < low || number > high)
        failRange(field, QString::number(number));
    return number;
}

} // namespace

// --- binding, opening and closing ----------------------------------------------------------------

void RecordTable::setFileName(const QString &path)
{
    // The mirror describes the file of the old name. Emptying it makes the next write to the new
    // name a complete one, since a mirror without a rowid name matches no file.
    if (path != m_fileName) {
        m_mirror = {};
        m_fileRowChanged.clear();
    }
    m_fileName = path;
}

void RecordTable::setFieldDefs(const Schema &schema)
{
    // Columns and buffer are addressed by field position, so the schema must stay fixed while
    // records are held.
    if (active())
        throw RecordTableError(
            QStringLiteral("The field definitions of the open table%1 cannot change.").arg(describedFile()));
    if (const QString problem = schemaProblem(schema); !problem.isEmpty())
        throw RecordTableError(QStringLiteral("Invalid field definitions: %1.").arg(problem));
    adoptSchema(schema);
}

void RecordTable::open()
{
    if (active())
        return;
    // An existing file brings its own schema, which replaces definitions set before. Without the
    // file the definitions start an empty table, and close() then creates the file even if no
    // record was added.
    if (!m_fileName.isEmpty() && QFileInfo::exists(m_fileName)) {
        readFile();
    } else {
        if (m_schema.isEmpty() && m_fileName.isEmpty())
            throw RecordTableError(QStringLiteral("The table has neither a file nor field definitions."));
        if (m_schema.isEmpty())
            throw RecordTableError(
                QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(shown(m_fileName)));
        install(m_schema, {}, 0);
    }
    // Set only after reading and installing succeeded: when either throws, the table stays
    // inactive.
    m_state = State::Browse;
    m_changed = false;
    goFirst();
}

void RecordTable::createDataSet()
{
    if (m_schema.isEmpty())
        throw RecordTableError(QStringLiteral("The table%1 has no field definitions.").arg(describedFile()));
    // Drops records, pending edits and the mirror, but keeps m_schema, which the next line needs.
    // Without the mirror a later save writes the whole file.
    release();
    install(m_schema, {}, 0);
    m_state = State::Browse;
    goFirst();
}

void RecordTable::close()
{
    if (!active())
        return;
    // The table ends up closed in either case. When posting or writing throws, the records are
    // released before the error goes on to the caller, so a caller who wants to retry must use
    // saveToFile() before closing.
    try {
        postPending();
        if (needsWriteBack())
            writeFile(m_fileName);
    } catch (...) {
        release();
        throw;
    }
    release();
}

// Exchanges the complete state, so positions, columns, order and mirror keep belonging together. A
// member added to the table needs its swap here too.
void RecordTable::swap(RecordTable &other) noexcept
{
    std::swap(m_fileName, other.m_fileName);
    std::swap(m_schema, other.m_schema);
    std::swap(m_positions, other.m_positions);
    std::swap(m_columns, other.m_columns);
    std::swap(m_count, other.m_count);
    std::swap(m_indexFields, other.m_indexFields);
    std::swap(m_order, other.m_order);
    std::swap(m_orderValid, other.m_orderValid);
    std::swap(m_cursor, other.m_cursor);
    std::swap(m_row, other.m_row);
    std::swap(m_eof, other.m_eof);
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_bufferModified, other.m_bufferModified);
    std::swap(m_state, other.m_state);
    std::swap(m_changed, other.m_changed);
    std::swap(m_indexFieldNames, other.m_indexFieldNames);
    std::swap(m_mirror, other.m_mirror);
    std::swap(m_fileRowChanged, other.m_fileRowChanged);
}

void RecordTable::discard()
{
    release();
}

bool RecordTable::needsWriteBack() const
{
    // A missing file counts as unsaved even when no record changed, so a newly defined empty table
    // still gets its file.
    return !m_fileName.isEmpty() && (m_changed || !QFileInfo::exists(m_fileName));
}

// Leaves the file name, the schema and the index field names in place, so the table can be opened
// again. The order counts as valid because an empty order is right for zero records.
void RecordTable::release()
{
    m_columns.clear();
    m_count = 0;
    m_order.clear();
    m_orderValid = true;
    m_cursor = -1;
    m_row = -1;
    m_eof = true;
    m_buffer.clear();
    m_bufferModified = false;
    m_state = State::Inactive;
    m_changed = false;
    m_mirror = {};
    m_fileRowChanged.clear();
}

void RecordTable::adoptSchema(const Schema &schema)
{
    m_schema = schema;
    // The name lookup must be rebuilt together with the schema, or names would lead to positions
    // of the former fields.
    m_positions.clear();
    for (int i = 0; i < int(schema.size()); ++i)
        m_positions.insert(schema[i].name, i);
}

// Takes over a schema and its records (empty columns when none are given).
void RecordTable::install(const Schema &schema, std::vector<RecordColumn> columns, int count,
                          RecordFile::Mirror mirror)
{
    m_mirror = std::move(mirror);
    // One flag per record that stands in the file. A table without a mirror has no flags, and its
    // records count as not yet written.
    m_fileRowChanged.assign(m_mirror.rowIds.size(), false);
    adoptSchema(schema);
    if (columns.empty()) {
        for (const FieldDef &field : schema)
            columns.emplace_back(field.type);
    }
    m_columns = std::move(columns);
    m_count = count;
    m_row = -1;
    // The index names may have been set before the fields were known. If one of them does not
    // exist here, the whole index is dropped and the table runs in record order.
    m_indexFields = resolveIndex(m_indexFieldNames, false);
    if (m_indexFields.empty())
        m_indexFieldNames.clear();
    invalidateOrder();
}

// --- reading and writing the file --------------------------------------------------------------

void RecordTable::saveToFile()
{
    if (m_fileName.isEmpty())
        throw RecordTableError(QStringLiteral("The table has no file to be written to."));
    saveToFile(m_fileName);
}

void RecordTable::saveToFile(const QString &path)
{
    requireActive();
    postPending();
    // A write that throws skips the next lines, so the table still counts as changed.
    writeFile(path);
    // Saving a copy under another path leaves the table's own file behind, so the changes remain
    // to be written there.
    if (isOwnFile(path))
        m_changed = false;
}

bool RecordTable::isOwnFile(const QString &path) const
{
    // Relative and absolute spellings of one path compare equal. Symbolic links are not resolved:
    // a path through a link counts as another file.
    return !m_fileName.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(m_fileName).absoluteFilePath();
}

void RecordTable::failWritesAfterRecords(int records)
{
    RecordFile::failWritesAfterRecords(records);
}

QString RecordTable::temporaryFileName(const QString &path)
{
    return RecordFile::temporaryFileName(path);
}

// A file that cannot be read throws before anything of the table changes.
void RecordTable::readFile()
{
    RecordFile::Contents contents = RecordFile::read(m_fileName);
    install(contents.schema, std::move(contents.columns), contents.count, std::move(contents.mirror));
}

void RecordTable::writeFile(const QString &path)
{
    // The mirror and the flags describe the table's own file and must not be touched by writing a
    // copy.
    if (!isOwnFile(path)) {
        RecordFile::write(path, m_schema, m_columns, m_count);
        return;
    }
    // With 100 records in the file, 103 in the table and row 5 flagged, record 5 is rewritten and
    // records 100 to 102 are appended. If the file was changed or replaced by someone else, its
    // stamp differs and the whole table is written.
    if (m_mirror.matches(path) && m_mirror.rowIds.size() <= size_t(m_count)) {
        RecordFile::writeChanges(path, m_schema, m_columns, m_count, changedFileRows(), m_mirror);
    } else {
        m_mirror = RecordFile::write(path, m_schema, m_columns, m_count);
    }
    // Reached only after a successful write. After a failed one the flags survive, so the next
    // attempt still includes those records. The new size also covers the records just appended.
    m_fileRowChanged.assign(m_mirror.rowIds.size(), false);
}

std::vector<int> RecordTable::changedFileRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < int(m_fileRowChanged.size()); ++row) {
        if (m_fileRowChanged[row])
            rows.push_back(row);
    }
    return rows;
}

// --- appending and editing -----------------------------------------------------------------

void RecordTable::append()
{
    requireActive();
    postPending();
    // One null per field. m_row stays on the former record, which is where cancel() returns to.
    m_buffer.assign(m_schema.size(), QVariant());
    m_bufferModified = false;
    m_state = State::Insert;
}

void RecordTable::edit()
{
    requireActive();
    // In Edit or Insert state the buffer may already hold values, so a second call must not reload
    // it.
    if (m_state != State::Browse)
        return;
    // With no current record there is nothing to edit, so setting a value in an empty table starts
    // a new record.
    if (m_row < 0) {
        append();
        return;
    }
    m_buffer = rowValues(m_row);
    m_bufferModified = false;
    m_state = State::Edit;
}

void RecordTable::post()
{
    requireActive();
    if (m_state == State::Insert) {
        // Runs before any column grows: if a number is out of range, the columns keep equal
        // lengths and the record stays pending. Unlike postPending(), a direct post() stores a new
        // record even if no value was set.
        assignAutoIncs();
        for (int i = 0; i < int(m_columns.size()); ++i)
            m_columns[i].append(m_buffer[i]);
        m_row = m_count++;
        // In record order the new record belongs at the end, so a valid order is simply extended.
        // With an index it may belong anywhere; the later rebuild finds its place from m_row.
        if (m_orderValid && m_indexFields.empty()) {
            m_order.push_back(m_row);
            m_cursor = m_row;
        } else {
            invalidateOrder();
        }
        m_changed = true;
    } else if (m_state == State::Edit && m_bufferModified) {
        // The order only needs rebuilding when a field it sorts by changed.
        bool orderChanged = false;
        // Must be compared before the columns are overwritten. Both sides are in stored form, with
        // date-times packed, so they compare directly.
        for (int position : m_indexFields)
            orderChanged = orderChanged || m_columns[position].storedValue(m_row) != m_buffer[position];
        for (int i = 0; i < int(m_columns.size()); ++i)
            m_columns[i].set(m_row, m_buffer[i]);
        if (orderChanged)
            invalidateOrder();
        // Rows past the flags were added since the last read or write of the file and will be
        // appended whole, so they need no flag.
        if (m_row < int(m_fileRowChanged.size()))
            m_fileRowChanged[m_row] = true;
        // An edit without a changed value comes past here: it just ends, without marking the table
        // as changed.
        m_changed = true;
    } else if (m_state != State::Edit) {
        return;
    }
    m_buffer.clear();
    m_bufferModified = false;
    m_state = State::Browse;
    m_eof = false;
}

void RecordTable::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_buffer.clear();
    m_bufferModified = false;
    m_state = State::Browse;
}

void RecordTable::postPending()
{
    // A new record nobody wrote into is dropped, not stored as a blank record.
    if (m_state == State::Insert && !m_bufferModified)
        cancel();
    else if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void RecordTable::assignAutoIncs()
{
    for (int i = 0; i < int(m_schema.size()); ++i) {
        // A number the caller set is kept; only a null AutoInc field is numbered.
        if (m_schema[i].type != FieldType::AutoInc || m_buffer[i].isValid())
            continue;
        const qint64 next = m_columns[i].nextAutoInc();
        if (next > integerRange(FieldType::AutoInc).second)
            failRange(m_schema[i], QString::number(next));
        m_buffer[i] = QVariant(next);
    }
}

RecordTable::Record RecordTable::rowValues(int row) const
{
    Record values;
    values.reserve(m_columns.size());
    for (const RecordColumn &column : m_columns)
        values.push_back(column.storedValue(row));
    return values;
}

// --- order and moving ------------------------------------------------------------------------

std::vector<int> RecordTable::resolveIndex(const QString &names, bool strict) const
{
    std::vector<int> positions;
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int position = fieldIndex(name.trimmed());
        if (position < 0) {
            // The name is known to be missing, so requireField() throws here with its usual
            // message. Without strict, one unknown name voids the whole list.
            if (strict)
                requireField(name.trimmed());
            return {};
        }
        positions.push_back(position);
    }
    return positions;
}

void RecordTable::setIndexFieldNames(const QString &names)
{
    // A closed table takes the names as they are; they are matched to the fields when it opens.
    const std::vector<int> positions = resolveIndex(names, active());
    m_indexFieldNames = names;
    if (positions != m_indexFields) {
        m_indexFields = positions;
        invalidateOrder();
    }
}

bool RecordTable::orderedByIntegerField(int position) const
{
    // With a second sort field, or another first one, a binary search on this field alone would
    // not fit. Date-times are left out because locate() converts the wanted value with
    // toLongLong(), which does not give their packed form.
    return m_indexFields.size() == 1 && m_indexFields[0] == position &&
           RecordColumn::storesNumbers(m_schema[position].type) && m_schema[position].type != FieldType::DateTime;
}

// Binary search in the current order, which sorts by this integer field (nulls first, then ascending).
int RecordTable::findInOrder(int position, qint64 number) const
{
    const RecordColumn &column = m_columns[position];
    // For null, 3, 3, 7 a search for 3 stops at place 1, the first of the equal records; a search
    // for 5 stops at the 7 and gives -1. The order must be current, so locate() calls
    // ensureOrder() first.
    const auto found = std::lower_bound(m_order.begin(), m_order.end(), number, [&column](int row, qint64 wanted) {
        return column.isNull(row) || column.number(row) < wanted;
    });
    if (found == m_order.end() || column.isNull(*found) || column.number(*found) != number)
        return -1;
    return int(found - m_order.begin());
}

void RecordTable::invalidateOrder()
{
    // Sorting waits until the order is next needed, so a run of appends or edits costs one sort
    // instead of one each.
    m_orderValid = false;
}

void RecordTable::ensureOrder() const
{
    if (m_orderValid)
        return;
    m_order.resize(m_count);
    std::iota(m_order.begin(), m_order.end(), 0);
    if (!m_indexFields.empty()) {
        // Stable, so records equal in the index fields stay in record order. Values 5, 2, 2 give
        // the order 1, 2, 0.
        std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            for (int position : m_indexFields) {
                if (const int result = m_columns[position].compare(a, b))
                    return result < 0;
            }
            return false;
        });
    }
    // m_row is what survives a rebuild; the cursor follows it. In the order 1, 2, 0 a current
    // record 0 has cursor 2.
    m_cursor = m_row < 0 ? -1 : int(std::find(m_order.begin(), m_order.end(), m_row) - m_order.begin());
    m_orderValid = true;
}

void RecordTable::goFirst()
{
    // Settles no pending edit itself; first() does that before calling it, and a table just opened
    // has none.
    ensureOrder();
    m_cursor = m_count > 0 ? 0 : -1;
    m_row = m_count > 0 ? m_order[0] : -1;
    m_eof = m_count == 0;
}

void RecordTable::first()
{
    requireActive();
    postPending();
    goFirst();
}

void RecordTable::next()
{
    requireActive();
    // Posting may move the record when a sort field was edited, and the step goes on from its new
    // place: in 1, 2, 3, changing 2 to 9 gives 1, 3, 9, and next() then reports the end.
    postPending();
    ensureOrder();
    if (m_cursor >= 0 && m_cursor + 1 < m_count) {
        ++m_cursor;
        m_row = m_order[m_cursor];
        m_eof = false;
    } else {
        // The last record stays current, so its values can still be read at the end.
        m_eof = true;
    }
}

bool RecordTable::eof() const
{
    // A closed table is at its end, so a loop over it stops at once.
    return !active() || m_eof;
}

bool RecordTable::locate(const QString &field, const QVariant &value)
{
    requireActive();
    // Posted first so that the values just entered can be found too. A search that finds nothing
    // leaves the current record as it is.
    postPending();
    const int position = requireField(field);
    ensureOrder();
    const int found = orderedByIntegerField(position) && !value.isNull()
                          ? findInOrder(position, value.toLongLong())
                          : m_columns[position].find(m_order, value.isNull() ? QVariant() : value);
    if (found < 0)
        return false;
    m_cursor = found;
    m_row = m_order[found];
    m_eof = false;
    return true;
}

int RecordTable::recordCount() const
{
    return active() ? m_count : 0;
}

int RecordTable::recNo() const
{
    if (!active() || m_state == State::Insert || m_row < 0)
        return 0;
    // After a change m_cursor may be out of date until the order is rebuilt. The result counts
    // from 1 in the current order, and 0 means no stored record is current.
    ensureOrder();
    return m_cursor + 1;
}

// Gives the record's number in record order, from 1, whatever the index, so it need not equal
// recNo(). The cursor does not move, and values still in the buffer are not searched.
int RecordTable::findText(const QString &field, const QString &text) const
{
    requireActive();
    const int position = requireField(field);
    const RecordColumn &column = m_columns[position];
    if (RecordColumn::storesTexts(column.type()))
        return column.findUtf8(text.toUtf8()) + 1;
    for (int row = 0; row < m_count; ++row) {
        // Compares the text form, so the number 7 is found by "7" but not by "07".
        if (!column.isNull(row) && valueText(position, column.value(row)) == text)
            return row + 1;
    }
    return 0;
}

// --- fields ----------------------------------------------------------------------------------

int RecordTable::fieldIndex(const QString &name) const
{
    // An exact name wins over one that differs in case; the slower scan runs only when there is no
    // exact match.
    const auto exact = m_positions.constFind(name);
    if (exact != m_positions.constEnd())
        return *exact;
    for (int i = 0; i < int(m_schema.size()); ++i) {
        if (m_schema[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RecordTable::requireField(const QString &field) const
{
    const int position = fieldIndex(field);
    if (position < 0)
        throw RecordTableError(QStringLiteral("Field \"%1\" not found in the table%2.").arg(field, describedFile()));
    return position;
}

void RecordTable::requirePosition(int position) const
{
    if (position < 0 || position >= int(m_schema.size()))
        throw RecordTableError(
            QStringLiteral("The table%1 has no field at position %2.").arg(describedFile()).arg(position));
}

void RecordTable::requireActive() const
{
    if (!active())
        throw RecordTableError(QStringLiteral("The table%1 is not open.").arg(describedFile()));
}

QString RecordTable::describedFile() const
{
    // Starts with a space so that messages read well both with a file name and without one.
    return m_fileName.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(shown(m_fileName));
}

// A closed table, or an open one without records, reads as empty.
QVariant RecordTable::value(int position) const
{
    requirePosition(position);
    // While editing, the pending values are seen instead of the stored ones. An AutoInc field left
    // null in a new record therefore stays null until post() numbers it.
    if (m_state == State::Edit || m_state == State::Insert)
        return RecordColumn::publicValue(m_schema[position].type, m_buffer[position]);
    if (!active() || m_row < 0)
        return QVariant();
    return m_columns[position].value(m_row);
}

QVariant RecordTable::value(const QString &field) const
{
    return value(requireField(field));
}

bool RecordTable::isNull(int position) const
{
    return !value(position).isValid();
}

bool RecordTable::isNull(const QString &field) const
{
    return isNull(requireField(field));
}

QString RecordTable::valueText(int position, const QVariant &value) const
{
    if (!value.isValid())
        return QString();
    switch (m_schema[position].type) {
    case FieldType::Blob:
        return QString();
    case FieldType::DateTime:
        return Clock::dateTimeText(value.toDateTime());
    case FieldType::String:
    case FieldType::Memo:
        return value.toString();
    default:
        return QString::number(value.toLongLong());
    }
}

QString RecordTable::text(int position) const
{
    return valueText(position, value(position));
}

QString RecordTable::text(const QString &field) const
{
    return text(requireField(field));
}

// The value as the field's column keeps it (date-times packed); throws when it does not fit. A null QString or
// QByteArray is the null state, as an invalid QVariant is.
QVariant RecordTable::checked(int position, const QVariant &value) const
{
    const FieldDef &field = m_schema[position];
    if (value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString text = value.toString();
        if (text.isNull())
            return QVariant();
        return field.type == FieldType::String ? FieldText::cut(text, field.size) : text;
    }
    case FieldType::Blob:
        // Leaving the switch by break leads to the error at the end for a value of the wrong kind;
        // numbers out of range have already thrown in wholeNumber().
        if (!value.canConvert<QByteArray>())
            break;
        if (const QByteArray bytes = value.toByteArray(); !bytes.isNull())
            return bytes;
        return QVariant();
    case FieldType::DateTime:
        if (const auto packed = RecordColumn::packDateTime(value.toDateTime()))
            return QVariant(*packed);
        break;
    default:
        if (const auto number = wholeNumber(field, value))
            return QVariant(*number);
        break;
    }
    throw RecordTableError(invalidValueText(field, value.toString()));
}

void RecordTable::setValue(int position, const QVariant &value)
{
    requireActive();
    requirePosition(position);
    // Checked before edit(), so a refused value neither starts an edit nor alters the buffer. The
    // stored form is what goes into the buffer.
    QVariant stored = checked(position, value);
    if (m_state == State::Browse)
        edit();
    m_buffer[position] = std::move(stored);
    // Set even when the new value equals the old one, so such a record is posted and written
    // again.
    m_bufferModified = true;
}

void RecordTable::setValue(const QString &field, const QVariant &value)
{
    setValue(requireField(field), value);
}

void RecordTable::clearValue(const QString &field)
{
    setValue(field, QVariant());
}

int RecordTable::requireBlobField(const QString &field) const
{
    const int position = requireField(field);
    if (m_schema[position].type != FieldType::Blob)
        throw RecordTableError(QStringLiteral("Field \"%1\" cannot hold a picture.").arg(field));
    return position;
}

void RecordTable::setPicture(const QString &field, const QImage &picture)
{
    const int position = requireBlobField(field);
    if (picture.isNull()) {
        setValue(position, QVariant());
        return;
    }
    const QByteArray png = PictureCodec::encodePng(picture);
    // An empty result means the encoding failed. Storing it would replace the former picture, so
    // this throws before the record is touched.
    if (png.isEmpty())
        throw RecordTableError(QStringLiteral("The picture for field \"%1\" cannot be stored as PNG.").arg(field));
    setValue(position, png);
}

void RecordTable::setPictureBytes(const QString &field, const QByteArray &png)
{
    const int position = requireBlobField(field);
    // The bytes are stored as given, without decoding them; whether they form an image shows only
    // in picture().
    setValue(position, png.isEmpty() ? QVariant() : QVariant(png));
}

QImage RecordTable::picture(const QString &field) const
{
    const QByteArray bytes = value(requireBlobField(field)).toByteArray();
    QImage image;
    // Bytes that cannot be decoded leave the image null, the same result as for an empty field.
    if (!bytes.isEmpty())
        image.loadFromData(bytes);
    return image;
}
