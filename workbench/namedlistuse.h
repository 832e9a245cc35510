#pragma once
// How one kind of named list (engine lists, batch lists) meets the user in
// the save and load dialogs: captions, object names, help topics, messages,
// and the store (whose kind decides which names are refused).
#include "namedlists.h"

#include <QString>

struct NamedListUse
{
    explicit NamedListUse(const NamedListStore &listStore) : store(listStore) {}

    NamedListStore store;
    QString saveCaption;
    QString saveLabel;
    QString saveBoxName;  // objectName of the save dialog's name box
    int saveHelp = 0;
    QString loadCaption;
    QString loadLabel;
    QString loadBoxName;
    int loadHelp = 0;
    int loadButtonsHelp = 0;  // OK and Cancel of the load dialog; 0: as the dialog
    int deleteHelp = 0;       // "Delete"
    bool doubleClickIsOk = false;
    // A load with an empty name: closes quietly, or with the open error of
    // the file that name would be.
    bool emptyNameIsOpenError = false;
    // A load of a name with no list: "no such list" and closes, or the open
    // error of its file.
    bool missingIsNoSuchList = false;
    QString noSuchList;      // a name with no list (load, delete)
    QString chooseToDelete;  // Delete with an empty name

    static NamedListUse engineLists(const QString &sitesDir);
    static NamedListUse batchLists(const QString &sitesDir);
};
