#pragma once
// The Search tab (`TabSheet6`): `search` offers the stored sites, and "Check
// Site" opens the chosen engine's result page for its text in the browser
// (addresses: SearchCheck, common/).
#include "searchcheck.h"
#include "workbenchtab.h"

#include <optional>

class SearchTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit SearchTab(QWidget *parent = nullptr);

    void connectHandlers() override;

    // `search` offers the stored site URLs, sorted; its text stays.
    void refreshSites();

    // The engine whose radio button is checked; none before start-up chose one.
    std::optional<SearchCheck::Engine> chosenEngine() const;
    // The first engine (`isradio`) is chosen.
    void chooseFirstEngine();

public slots:
    void TabSheet6Enter();  // the focus enters the tab
    void BitBtn11Click();   // "Check Site"
};
