/*
 * Builds the two NamedListUse setups, one for engine lists and one for batch lists. Each wraps the
 * matching NamedListStore for the given sites folder. It then fills in the captions, object names,
 * help topics, messages and load-behaviour flags that the save and load dialogs read from it.
 */
#include "namedlistuse.h"

NamedListUse NamedListUse::engineLists(const QString &sitesDir)
{
    NamedListUse u(NamedListStore::engineLists(sitesDir));
    u.saveCaption = QStringLiteral("Save Engine List");
    u.saveLabel = QStringLiteral("Enter a name for the engine list you wish to save:");
    u.saveBoxName = QStringLiteral("savelist");
    u.saveHelp = 1041;
    u.loadCaption = QStringLiteral("Load Engine List");
    u.loadLabel = QStringLiteral("Please select an engine list to load:");
    u.loadBoxName = QStringLiteral("loadlist");
    u.loadHelp = 1041;
    u.loadButtonsHelp = 1027;
    u.deleteHelp = 1027;
    // For engine lists, a double-click does not confirm a load, a load with an empty name closes
    // quietly, and a name with no list shows noSuchList instead of a file error.
    u.doubleClickIsOk = false;
    u.emptyNameIsOpenError = false;
    u.missingIsNoSuchList = true;
    u.noSuchList = QStringLiteral("There is no engine list by that name");
    u.chooseToDelete = QStringLiteral("Please select an engine list to delete.");
    return u;
}

NamedListUse NamedListUse::batchLists(const QString &sitesDir)
{
    NamedListUse u(NamedListStore::batchLists(sitesDir));
    u.saveCaption = QStringLiteral("Save Batch List");
    u.saveLabel = QStringLiteral("Please select a name for this batch list:");
    u.saveBoxName = QStringLiteral("profiles");
    u.saveHelp = 1042;
    u.loadCaption = QStringLiteral("Load Batch List");
    u.loadLabel = QStringLiteral("Please select a batch list to load:");
    u.loadBoxName = QStringLiteral("toloadlist");
    u.loadHelp = 1028;
    u.loadButtonsHelp = 0;
    u.deleteHelp = 1027;
    // Batch lists take the opposite choice on all three flags: a double-click confirms, and an
    // empty or missing name shows the open error of the file that name would be.
    u.doubleClickIsOk = true;
    u.emptyNameIsOpenError = true;
    u.missingIsNoSuchList = false;
    u.noSuchList = QStringLiteral("There is no batch list by that name");
    u.chooseToDelete = QStringLiteral("Please select a batch list to delete.");
    return u;
}
