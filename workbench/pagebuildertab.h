#pragma once
// The Page Builder tab (`TabSheet4`): a keyword page built from the tab's own
// edits, which are refilled from the site record each time the tab is entered
// (title, keywords 1 to 16, description; the home page, the image and
// "Auto-Forward to Home Page" keep what they hold). The page itself is made
// by KeywordPage (common/).
#include "keywordpage.h"
#include "workbenchtab.h"

class QLineEdit;

class PageBuilderTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit PageBuilderTab(QWidget *parent = nullptr);

    void connectHandlers() override;

    // What the edits and the check box hold, and the reverse.
    KeywordPage::Fields fields() const;
    void setFields(const KeywordPage::Fields &fields);

public slots:
    void TabSheet4Enter();  // the focus enters the tab: refill from the site record
    void BitBtn7Click();    // "Generate"

private:
    QList<QLineEdit *> keyEdits() const;
};
