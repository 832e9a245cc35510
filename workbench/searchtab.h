#pragma once
// The Search tab (`TabSheet6`). So far it offers the stored sites in `search`;
// the search check itself is still to come.
#include "workbenchtab.h"

class SearchTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit SearchTab(QWidget *parent = nullptr);

    void connectHandlers() override;

    // `search` offers the stored site URLs, sorted; its text stays.
    void refreshSites();

public slots:
    void TabSheet6Enter();   // the focus enters the tab
};
