#pragma once

#include "OutlineShadow.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

class ByteSource;
class OutlineDocument;
class OutlineItem;
class RecoveryCopy;

// Plays a fuzz input as a long sequence of the changes a user makes to an outline (add,
// delete, move, rename, each field, photo, icon, import, save, load, Refresh, New, undo, redo,
// print, a restore of the outline files from a backup) on an outline document, makes the same change to an OutlineShadow, and checks after every step
// that the document keeps its promises:
//   - it holds exactly the outline the shadow holds: nothing dropped, nothing changed that was
//     not asked for, every field and photo as set, each item its own record number;
//   - no item lies deeper than 12 levels, and no two items share a record number;
//   - the outline files change only when they are saved or restored: no edit, photo, Refresh,
//     print or restore writes the open outline's changes anywhere;
//   - a print reports every item of the outline as shown;
//   - its needs-save state and file are the shadow's; undo and redo step through the same changes,
//     and undoing everything gives back the outline as it was loaded;
//   - what a save writes loads back as the same outline: the recovery copy (written as a save
//     writes a file) restores to the same outline while there are unsaved changes, and is gone
//     otherwise, when the outline file loads back as the outline shown.
class OperationRunner
{
public:
    // Works in `folder`: the two outline files the steps save and load, pictures, the copy.
    explicit OperationRunner(const QString &folder);
    ~OperationRunner();

    // Runs one input from a fresh start; returns the first broken promise with the steps that
    // led to it, or "" when every step kept them.
    QString run(const uint8_t *data, size_t size);
    QStringList steps() const { return m_steps; }

private:
    void reset();
    void step(ByteSource &source);
    void addItems(ByteSource &source, int count);
    void changeField(ByteSource &source, int index, OutlineShadow::Field field);
    // Undoes or redoes one step in both; returns whether the document had one to take.
    bool undoOrRedo(bool undo);
    QString check();
    QString compareWithShadow() const;
    QString checkRoundTrip();
    QString checkFiles() const;
    void restoreFromBackup(int slot);
    void print();
    QString backupFolder(int slot) const;
    const OutlineItem *itemAt(int index) const;
    QString slotPath(int slot) const;
    void note(const QString &step) { m_steps << step; }

    QString m_folder;
    std::unique_ptr<OutlineDocument> m_document;
    std::unique_ptr<RecoveryCopy> m_copy;
    OutlineShadow m_shadow;
    OutlineShadow::Tree m_startTree;
    QByteArray m_startFile;
    QByteArray m_fileBytes[2]; // each outline file as its last save or restore left it
    QStringList m_steps;
    QStringList m_loadedContents; // the outline as the last load, New or Refresh left it
    QString m_problem; // found while a step ran
    int m_made = 0;
};
