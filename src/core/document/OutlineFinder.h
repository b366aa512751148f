#pragma once

#include <QModelIndex>
#include <QObject>
#include <QString>
#include <vector>

class OutlineItem;
class OutlineModel;

// Finds the items of an outline whose name, description, comments or link contain a text,
// whatever the letter case and accents. The folded texts of all items are kept in one index in
// outline order, brought up to date the first time it is needed after the outline changed: built
// again after items were added, removed or moved, or with only the edited items folded again.
// A keystroke of a search scans that index and nothing else.
class OutlineFinder : public QObject
{
    Q_OBJECT
public:
    explicit OutlineFinder(OutlineModel *model, QObject *parent = nullptr);

    // The text as a search compares it: lower case, without accents, runs of white space as one
    // space, no control characters, no white space at either end.
    static QString fold(const QString &text);

    // Looks for query from now on (also after the outline changes); a blank query finds nothing.
    void find(const QString &query);
    // Brings the index up to date now, so that the next search does not wait for it.
    void prepare();
    void clear() { find(QString()); }
    QString query() const { return m_query; }

    // The matching items in outline order (each item before its sub-items).
    std::vector<const OutlineItem *> matches();
    int count();
    bool isMatch(const OutlineItem *item);
    // The 0-based place of item among the matches; -1 when it is not one.
    int matchNumber(const OutlineItem *item);
    // The first match after `from` in outline order (from nullptr: the first match), or with
    // backward the last one before it; past the end it wraps around. nullptr without matches.
    const OutlineItem *next(const OutlineItem *from, bool backward = false);

signals:
    // The outline changed: the matches are looked for again when next asked for.
    void outlineChanged();

private:
    void structureChanged();
    void itemsEdited(const QModelIndex &first, const QModelIndex &last);
    void update();
    void buildIndex();
    void refoldEdited();
    void match();
    int placeOf(const OutlineItem *item) const;

    OutlineModel *m_model;
    bool m_structureStale = true;
    bool m_matchesStale = true;
    QString m_query;
    QString m_needle;                      // the folded query
    QString m_text;                        // the folded texts of every item, one after the other
    std::vector<const OutlineItem *> m_items;    // in outline order
    std::vector<qsizetype> m_starts;       // where each item's texts start in m_text
    std::vector<const OutlineItem *> m_edited;   // since the index was brought up to date
    std::vector<int> m_matches;            // places in m_items, ascending
};
