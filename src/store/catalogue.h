// The catalogue file: the whole configuration tree (the root dataset and its nested datasets, at every
// depth) in one SQLite file.
//
//   CatalogueFile file(root);          root: a root ds::Dataset; its details() are followed recursively
//   file.Load(path)                    reads the file into the tree, all or nothing: on any failure the
//                                      tree and the file stay as they were; the root goes to its first
//                                      record and every detail follows
//   file.Save(path)                    posts the pending edit of every dataset (CheckBrowseMode), then
//                                      writes the tree to a new file beside `path` and renames it over
//                                      `path`: a crash or a failure never leaves half a catalogue
//   file.CreateNew(path)               empties the tree and writes it to `path`, which must not exist
//                                      (an existing file is never replaced)
//   file.CreateNewIn(directory, &path) the same under a new-catalogue name "LT560DBTemp" + n + ".cds"
//                                      that no file in `directory` has
//
// The file holds one table per dataset (named as the dataset), one record per row: its number, the
// number of its master row, its position among the rows of that master row and its stored values (one
// blob, field after field; the layout is in catalogue.cpp); a structure table (datasets, masters, link
// fields, fields, kinds, sizes, order) that must match the tree exactly when the file is opened, so a
// file of another structure is refused; and a digest of every row, so a cut or damaged file is refused
// too. Files are created owner-only (0600). Every failure comes back as a CatalogueResult with a
// message; nothing is raised.
#pragma once

#include "dataset/dataset.h"

#include <QString>
#include <QStringList>

#include <functional>

enum class CatalogueFailure {
    None,
    NotFound,       // load: no such file
    NotACatalogue,  // load: unreadable, not an SQLite file, or not a catalogue of this program
    OtherStructure, // load: a catalogue whose datasets or fields differ from the tree
    Damaged,        // load: the catalogue's contents are inconsistent (truncated, edited by hand)
    AlreadyExists,  // create: the target name is taken
    WriteFailed,    // save/create: the file could not be written or put in place
    InvalidTree,    // save/load: the tree cannot be stored (duplicate or reserved names)
};

struct CatalogueResult
{
    CatalogueFailure failure = CatalogueFailure::None;
    QString error;          // what went wrong, for the log and the error box; empty on success
    QStringList postErrors; // Save: pending edits that could not be posted; the file was written anyway
    bool ok() const { return failure == CatalogueFailure::None; }
    explicit operator bool() const { return ok(); }
};

class CatalogueFile
{
  public:
    explicit CatalogueFile(ds::Dataset &root);

    CatalogueResult Load(const QString &path);
    CatalogueResult Save(const QString &path);
    CatalogueResult CreateNew(const QString &path);
    CatalogueResult CreateNewIn(const QString &directory, QString *path);

    // Posts or cancels the pending edit of every dataset of the tree (details before their master).
    // Each failure is caught, the others still run; the messages come back.
    static QStringList PostPendingEdits(ds::Dataset &root);

    // "LT560DBTemp" + n + ".cds" in `directory`, n drawn at random among 0..99 with no file of that name;
    // when all hundred exist, the lowest free number from 100 on. Empty when `directory` is empty.
    static QString NewCatalogueName(const QString &directory);
    static QString NewCatalogueFileName(int number); // "LT560DBTemp" + n + ".cds"

    // Test seam: runs once the new file is complete and flushed, before it is put in place of the
    // target. Returning false abandons the save as a failed write (the new file is removed).
    std::function<bool(const QString &temporaryPath)> beforeReplace;

  private:
    CatalogueResult write(const QString &path, bool replaceExisting);

    ds::Dataset &m_root;
};
